// The consent package: its dialogs on a canvas of the scene, pressed as a player would through
// the event system, and the answers it keeps in the settings store.
#include "platform/consent/dialog_consent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/browser/browser.h"
#include "platform/consent/consent.h"
#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/check_box.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace vork {
namespace {

// Drives the consent and terms dialogs from Show to the closing tap and checks what each leaves
// behind. The fixture runs an engine with an in-memory store and a scene holding one game canvas;
// the package builds its dialog into that scene, and Press sends taps through the UI system. An
// answer travels from the toggle to the store only when the close button is pressed, and the wait
// returned by Show reports closed at the same moment. Tests step a frame before they expect a
// closed dialog's objects to be gone.
const char* const kLinks[] = {"https://ads.example/privacy", "https://engine.example/privacy",
                              "https://game.example/privacy"};

// The first string is the section's identifier, which ConsentKey turns into the stored key
// "GDPRConsent.Ads"; the next two are the title and text on screen, and true is the toggle's state
// while no answer is stored. Control names count from 0 in the order added, so kLinks[2] belongs
// to privacyLink2.
ConsentDialog AdsDialog() {
  ConsentDialog dialog;
  dialog.sections.push_back({"Ads", "Ads Personalization", "Adverts that suit you.", true});
  dialog.privacy_links = {{"Adverts", kLinks[0]}, {"Engine", kLinks[1]}, {"Game", kLinks[2]}};
  return dialog;
}

class DialogConsentTest : public ::testing::Test {
 protected:
  // The package is made for "DE", where the rules apply, and is used directly instead of being
  // installed; it gets the scene and the store with each call.
  DialogConsentTest() : engine_(std::make_unique<MemoryStore>(), 1), package_("DE") {
    ClearErrorLog();
    SetOpenedAddresses({});
    // A fixed size keeps the layout the same on each run, so that the tap at (20, 20) is sure to
    // fall beside the dialog box.
    engine_.input().SetScreenSize(1280, 720);
    // The builder runs again at each LoadNow(1), so a reload gives a new scene with the game's
    // canvas and no dialog.
    engine_.scenes().Register(1, "GameScene", [](Scene& scene) {
      scene.CreateObject("Canvas").AddComponent<Canvas>();  // the game's own screens
    });
    engine_.scenes().LoadNow(1);
  }
  // Holds for each test of the fixture: one that provokes an error line on purpose would have to
  // clear the log before it ends.
  void TearDown() override { EXPECT_EQ(ErrorLogLines(), std::vector<std::string>{}); }

  Scene& scene() { return engine_.scene(); }
  SettingsStore& store() { return engine_.store(); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_.Frame(1.0 / 60);
  }
  SceneObject* Find(const std::string& name) { return scene().Find(name); }
  std::string TextOf(const std::string& name) {
    SceneObject* object = Find(name);
    const Label* label = object ? object->GetComponent<Label>() : nullptr;
    // A missing object or label gives a text naming it, so the comparison fails readably instead
    // of crashing on null.
    return label ? label->text : "<no label " + name + ">";
  }
  /// A tap on the centre of the named control, as the automation's click does.
  void Press(const std::string& name) {
    SceneObject* object = Find(name);
    // A failed assertion leaves only Press; the calling test carries on.
    ASSERT_NE(object, nullptr) << name;
    UiRect& rect = RectOf(*object);
    // Tests press right after Show, before any frame has run, so the layout has to be brought up
    // to date before the control's box is read.
    scene().Service<UiSystem>().Layout();
    scene().Service<UiSystem>().events().Tap(rect.ScreenBox()->centre());
  }
  // The toggle must exist, since the result of Find is used unchecked; call it only while a dialog
  // is open.
  bool ToggleOn(std::size_t section = 0) {
    return Find("consentToggle" + std::to_string(section))->GetComponent<CheckBox>()->isOn;
  }

  Engine engine_;
  DialogConsent package_;
};

TEST_F(DialogConsentTest, TheRulesApplyByTheRegionItWasMadeFor) {
  EXPECT_TRUE(DialogConsent("DE").RulesApply());
  EXPECT_TRUE(DialogConsent("GB").RulesApply());
  EXPECT_FALSE(DialogConsent("US").RulesApply());
  EXPECT_FALSE(DialogConsent("").RulesApply());
  // Until the app installs one for the player, the package knows no region.
  EXPECT_FALSE(Consent().RulesApply());
}

TEST_F(DialogConsentTest, TheDialogShowsItsSectionAndLinksOverTheGame) {
  auto wait = package_.Show(scene(), AdsDialog());
  Step();
  SceneObject* canvas = Find("GDPRConsentCanvas(Clone)");
  ASSERT_NE(canvas, nullptr);
  // The higher order puts the dialog in front of the game's own canvas.
  EXPECT_GT(canvas->GetComponent<Canvas>()->sortingOrder,
            Find("Canvas")->GetComponent<Canvas>()->sortingOrder);
  EXPECT_EQ(TextOf("consentTitle0"), "Ads Personalization");
  EXPECT_EQ(TextOf("consentText0"), "Adverts that suit you.");
  EXPECT_TRUE(ToggleOn());
  EXPECT_EQ(TextOf("consentToggleState0"), "On");
  EXPECT_EQ(TextOf("privacyLink0 Caption"), "Adverts");
  EXPECT_EQ(TextOf("privacyLink1 Caption"), "Engine");
  EXPECT_EQ(TextOf("privacyLink2 Caption"), "Game");
  EXPECT_FALSE(wait->closed());
  // A press beside the box lands on the shade: nothing behind it, and the dialog stays.
  scene().Service<UiSystem>().events().Tap({20, 20});
  Step(3);
  EXPECT_FALSE(wait->closed());
  EXPECT_NE(Find("consentDialog"), nullptr);
}

TEST_F(DialogConsentTest, TheAnswerIsStoredWhenThePlayerClosesTheDialog) {
  const struct {
    const char* what;
    int presses_on_toggle;
    ConsentState answer;
    int stored;
  } cases[] = {{"left on", 0, ConsentState::kYes, 1},
               {"turned off", 1, ConsentState::kNo, 0},
               {"turned off and on again", 2, ConsentState::kYes, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share one store, and a dialog starts from the stored answer. Without this reset the
    // third row would start off, from the second row's 0, and its two presses would end at no
    // instead of yes.
    engine_.store().SetInt(ConsentKey("Ads"), -1);  // unanswered
    EXPECT_EQ(package_.StateOf(store(), "Ads"), ConsentState::kUnknown);
    auto wait = package_.Show(scene(), AdsDialog());
    // Each press flips the toggle, which starts on: one press ends off, two end on again.
    for (int i = 0; i < c.presses_on_toggle; ++i) Press("consentToggle0");
    Step();
    EXPECT_EQ(package_.StateOf(store(), "Ads"), ConsentState::kUnknown) << "stored before closing";
    Press("consentCloseButton");
    EXPECT_TRUE(wait->closed());
    EXPECT_EQ(package_.StateOf(store(), "Ads"), c.answer);
    // Reading with -1 as the default tells a stored 0 from a key that was never written.
    EXPECT_EQ(store().GetInt(ConsentKey("Ads"), -1), c.stored);
    Step();
    EXPECT_EQ(Find("consentDialog"), nullptr);
  }
}

// Only 0 and 1 count as answers. A missing key and a value such as 7 both read as unknown, so the
// player can be asked again.
TEST_F(DialogConsentTest, NoAnswerStoredReadsUnknownAndOtherValuesToo) {
  EXPECT_EQ(ConsentKey("Ads"), "GDPRConsent.Ads");
  EXPECT_EQ(package_.StateOf(store(), "Ads"), ConsentState::kUnknown);
  store().SetInt(ConsentKey("Ads"), 7);  // edited by hand
  EXPECT_EQ(package_.StateOf(store(), "Ads"), ConsentState::kUnknown);
  store().SetInt(ConsentKey("Ads"), 0);
  EXPECT_EQ(package_.StateOf(store(), "Ads"), ConsentState::kNo);
  EXPECT_EQ(package_.StateOf(store(), "Other"), ConsentState::kUnknown);
}

// Asked again, the player sees what they answered, not the section's first state.
TEST_F(DialogConsentTest, AskedAgainTheToggleStartsAsTheStoredAnswer) {
  auto first = package_.Show(scene(), AdsDialog());
  Press("consentToggle0");
  Press("consentCloseButton");
  Step();
  auto second = package_.Show(scene(), AdsDialog());
  Step();
  EXPECT_FALSE(ToggleOn());
  EXPECT_EQ(TextOf("consentToggleState0"), "Off");
  EXPECT_FALSE(second->closed());
  // On and off again: closing stores the state the toggle ends in, here no, and the caption
  // follows each press without waiting for a frame.
  Press("consentToggle0");
  EXPECT_EQ(TextOf("consentToggleState0"), "On");
  Press("consentToggle0");
  Press("consentCloseButton");
  EXPECT_EQ(package_.StateOf(store(), "Ads"), ConsentState::kNo);
}

// The links are pressed in the order 2, 0, so the list proves that each opens its own address and
// that they are kept in order of pressing. Following a link is no answer, so the store stays
// untouched.
TEST_F(DialogConsentTest, LinksOpenInTheBrowserAndTheDialogStays) {
  auto wait = package_.Show(scene(), AdsDialog());
  Press("privacyLink2");
  Press("privacyLink0");
  Step();
  EXPECT_EQ(OpenedAddresses(), (std::vector<std::string>{kLinks[2], kLinks[0]}));
  EXPECT_FALSE(wait->closed());
  EXPECT_NE(Find("consentDialog"), nullptr);
  EXPECT_EQ(package_.StateOf(store(), "Ads"), ConsentState::kUnknown);
}

// The question is still open when the dialog goes unanswered.
TEST_F(DialogConsentTest, ADialogGoneWithItsSceneLeavesTheWaitOpenAndNothingStored) {
  auto wait = package_.Show(scene(), AdsDialog());
  // Reloading destroys the dialog without its close button being pressed; the wait held by the
  // test stays readable and simply never closes.
  engine_.scenes().LoadNow(1);
  Step();
  EXPECT_FALSE(wait->closed());
  EXPECT_EQ(package_.StateOf(store(), "Ads"), ConsentState::kUnknown);
  EXPECT_EQ(Find("consentDialog"), nullptr);
}

TEST_F(DialogConsentTest, ADialogShownAgainReplacesTheOpenOne) {
  auto first = package_.Show(scene(), AdsDialog());
  auto second = package_.Show(scene(), AdsDialog());
  Step();
  EXPECT_EQ(scene().Service<UiSystem>().ScreenCanvases().size(), 2u);  // the game's, the package's
  int dialogs = 0;
  // Counts by name over all objects, because Find returns one object and could not show a leftover
  // second dialog.
  for (SceneObject* object : scene().Objects()) dialogs += object->name() == "consentDialog";
  EXPECT_EQ(dialogs, 1);
  Press("consentCloseButton");
  EXPECT_TRUE(second->closed());
  // The replaced dialog's wait stays open for good, so a caller must follow the wait from the
  // latest Show.
  EXPECT_FALSE(first->closed());
}

TEST_F(DialogConsentTest, TheTermsDialogCallsItsHandlerOnceWhenClosed) {
  int closed = 0;
  package_.Show(scene(),
                TermsOfServiceDialog{{"Terms of Service", "https://game.example/terms"},
                                     {"Privacy Policy", "https://game.example/privacy"}},
                [&closed] { ++closed; });
  Step();
  EXPECT_EQ(TextOf("termsLink Caption"), "Terms of Service");
  EXPECT_EQ(TextOf("termsPrivacyLink Caption"), "Privacy Policy");
  Press("termsLink");
  Press("termsPrivacyLink");
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(OpenedAddresses(), (std::vector<std::string>{"https://game.example/terms",
                                                         "https://game.example/privacy"}));
  scene().Service<UiSystem>().Layout();
  // Taken before the press, because the button can no longer be looked up by name once the dialog
  // has gone.
  const UiVector close = RectOf(*Find("termsCloseButton")).ScreenBox()->centre();
  Press("termsCloseButton");
  EXPECT_EQ(closed, 1);
  // The dialog is gone for the player at once: a second press in the frame finds nothing.
  scene().Service<UiSystem>().events().Tap(close);
  Step();
  EXPECT_EQ(Find("termsDialog"), nullptr);
  EXPECT_EQ(closed, 1);
  // The package's canvas outlives the dialog it carried.
  EXPECT_NE(Find("GDPRConsentCanvas(Clone)"), nullptr);
}

}  // namespace
}  // namespace vork
