// The automation's click and slide, through the event system as a player's pointer.

#include "app/ui_script_hooks.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/automation/script.h"
#include "platform/automation/script_runner.h"
#include "platform/ui/ui_test_scene.h"

namespace vork::ui_test {
namespace {

// Lets a test press and slide in two ways: by calling the hook functions directly, or by running
// script lines that reach the same controls through a ScriptRunner.
class UiScriptHooksTest : public UiTest {
 protected:
  /// Runs script lines with the user interface's hooks; the exit status.
  int Run(const std::string& script) {
    std::istringstream in(script);
    auto commands = ParseScript(in, 1.0 / 60);
    EXPECT_TRUE(commands) << commands.error();
    // A script that does not parse gives -1, apart from the 0 and 2 the tests expect of a run.
    if (!commands) return -1;
    ScriptHooks hooks;
    // The runner advances frames through this hook, so a script's frames are the fixture's own
    // steps.
    hooks.step_frame = [this] { Step(); };
    AddUiScriptHooks(hooks);
    // Both streams start empty on each run, so a test can compare the output of its last script
    // alone.
    out_.str("");
    err_.str("");
    ScriptRunner runner(engine(), std::move(hooks), out_, err_);
    return runner.Run(commands.value());
  }

  std::ostringstream out_, err_;
};

TEST_F(UiScriptHooksTest, ClickPressesWhatIsOnTopAtTheControlsCentre) {
  int play = 0, cover = 0;
  Button& play_button = MakeButton("Play", {100, 100, 200, 80}, &play);
  EXPECT_TRUE(ClickThroughUi(play_button.object()).ok());
  EXPECT_EQ(play, 1);

  // A panel laid over the button takes the click, as it would take a player's.
  Button& panel = MakeButton("Panel", {150, 120, 400, 300}, &cover);
  // The result is still ok although the button is covered: it tells that the click was delivered,
  // not which control took it. The two counters show that.
  EXPECT_TRUE(ClickThroughUi(play_button.object()).ok());
  EXPECT_EQ(play, 1);
  EXPECT_EQ(cover, 1);
  panel.object().SetActive(false);

  // With the panel inactive the button is on top again, so the same click by script brings its
  // count from 1 to 2.
  EXPECT_EQ(Run("click Play\nframes 1\n"), 0) << err_.str();
  EXPECT_EQ(play, 2);
}

// One click must flip the box once: the script reads it back as on, and the listener has heard a
// single change. A click handled twice would end with the box off and two changes.
TEST_F(UiScriptHooksTest, ClickTogglesACheckBox) {
  CheckBox& check = MakeImage("ShowHp", {100, 100, 40, 40}).object().AddComponent<CheckBox>();
  int changes = 0;
  check.onValueChanged.AddListener([&](bool) { ++changes; });
  EXPECT_EQ(Run("click ShowHp\nget ShowHp.CheckBox.isOn\n"), 0) << err_.str();
  EXPECT_EQ(out_.str(), "get ShowHp.CheckBox.isOn => true\n");
  EXPECT_EQ(changes, 1);
}

// Each control is unfit in one way only, so each error names its own reason. Every case is tried
// twice: the direct call returns the error, and the script ends with status 2 and has the same
// text in its error output.
TEST_F(UiScriptHooksTest, ClickExplainsWhyAControlCannotBePressed) {
  int presses = 0;
  MakeImage("Picture", {0, 0, 10, 10});
  Button& off = MakeButton("Off", {100, 100, 50, 50}, &presses);
  off.interactable = false;
  Button& hidden = MakeButton("Hidden", {200, 100, 50, 50}, &presses);
  hidden.object().SetActive(false);
  Button& disabled = MakeButton("Disabled", {300, 100, 50, 50}, &presses);
  disabled.SetEnabled(false);
  struct Case {
    const char* object;
    const char* error;
  };
  const Case cases[] = {
      {"Picture", "object \"Picture\" has no button or check box"},
      {"Off", "button \"Off\" is not interactable"},
      {"Hidden", "button \"Hidden\" is not active"},
      {"Disabled", "button \"Disabled\" is switched off"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    // The search has to find inactive objects too, since "Hidden" is switched off and the result
    // is dereferenced unchecked.
    const Result<void> clicked = ClickThroughUi(*scene().FindAny(c.object));
    ASSERT_FALSE(clicked);
    EXPECT_EQ(clicked.error(), c.error);
    EXPECT_EQ(Run(std::string("click ") + c.object + "\n"), 2);
    EXPECT_NE(err_.str().find(c.error), std::string::npos) << err_.str();
  }
  // The three buttons share this counter, so zero shows that no refused click got through to any
  // of them.
  EXPECT_EQ(presses, 0);
}

// The values asked for are fitted to the slider: 4.4 becomes 4 because it takes whole numbers, and
// 25 becomes 10, its maximum. The listener therefore hears 4 and 10 and nothing else.
TEST_F(UiScriptHooksTest, SlideMovesASliderAsADragWould) {
  Slider& slider = MakeImage("DespawnSlider", {100, 100, 200, 20}).object().AddComponent<Slider>();
  slider.minValue = 0;
  slider.maxValue = 10;
  slider.wholeNumbers = true;
  std::vector<float> changes;
  slider.onValueChanged.AddListener([&](float value) { changes.push_back(value); });
  EXPECT_TRUE(SlideThroughUi(slider.object(), 4.4f).ok());
  EXPECT_TRUE(SlideThroughUi(slider.object(), 4).ok());  // the same value: no change action
  EXPECT_EQ(Run("slide DespawnSlider 25\nget DespawnSlider.Slider.value\n"), 0) << err_.str();
  EXPECT_EQ(out_.str(), "get DespawnSlider.Slider.value => 10\n");
  EXPECT_EQ(changes, (std::vector<float>{4, 10}));

  struct Refused {
    const char* object;
    float value;
    bool interactable;
    const char* error;
  };
  // The flag is set on the slider before each try. It is true in the NAN row, so that the number
  // itself is the reason for the refusal.
  const Refused refused[] = {
      {"DespawnSlider", 3, false, "slider \"DespawnSlider\" is not interactable"},
      {"DespawnSlider", NAN, true, "slider \"DespawnSlider\" takes numbers only"},
      {"Canvas", 3, true, "object \"Canvas\" has no slider"},
  };
  for (const Refused& c : refused) {
    SCOPED_TRACE(c.error);
    slider.interactable = c.interactable;
    const Result<void> slid = SlideThroughUi(*scene().FindAny(c.object), c.value);
    ASSERT_FALSE(slid);
    EXPECT_EQ(slid.error(), c.error);
  }
  // The refused slides, NAN among them, leave the value where the script put it.
  EXPECT_EQ(slider.value, 10);
}

}  // namespace
}  // namespace vork::ui_test
