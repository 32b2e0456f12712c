// The loading screen: its question about personalised adverts, the wait and the hand-over to
// the game scene, pressed through its popup as a player would.
#include "loading/loading_fixture.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_rect.h"

namespace vork::loading_test {
namespace {

// The first frame starts the screen; its calls are due 1 and 2 seconds of game time later.
constexpr int kCheckFrame = 61;
constexpr int kGameFrame = 121;

TEST_F(LoadingTest, WithAnAnswerStoredTheGameSceneIsAskedForAfterTwoSeconds) {
  for (const int npa : {0, 1}) {
    SCOPED_TRACE(npa);
    Write(store(), keys::kNpa, npa);
    OpenLoadingScreen();
    Step(kGameFrame - 1);
    EXPECT_EQ(SceneName(), "Loading");
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(TimeScale(), 1);
    Step();
    EXPECT_EQ(SceneName(), "GameScene");
    EXPECT_EQ(Read(store(), keys::kNpa), npa);
  }
}

TEST_F(LoadingTest, WithoutAnAnswerThePopupAsksAfterOneSecondAndHoldsTheGame) {
  const struct {
    const char* what;
    int npa;  // stored before the screen opens; 99: nothing stored
    bool asks;
  } cases[] = {{"fresh install", 99, true},
               {"answer cleared", -1, true},
               {"personalised", 0, false},
               {"non-personalised", 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.npa != 99) Write(store(), keys::kNpa, c.npa);
    OpenLoadingScreen();
    Step(kCheckFrame - 1);
    EXPECT_FALSE(PopupShown());
    Step();
    EXPECT_EQ(PopupShown(), c.asks);
    EXPECT_EQ(TimeScale(), c.asks ? 0 : 1);
    Step(600);  // ten seconds
    EXPECT_EQ(SceneName(), c.asks ? "Loading" : "GameScene");
    engine().time().SetTimeScale(1);
    Write(store(), keys::kNpa, -1);  // the next case starts without an answer
  }
}

TEST_F(LoadingTest, AcceptOrDeclineStoresTheAnswerAndTheGameLoadsOneSecondLater) {
  const struct {
    const char* control;
    int npa;
  } cases[] = {{"acceptButton", 0}, {"cancelButton", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control);
    Write(store(), keys::kNpa, -1);
    OpenLoadingScreen();
    Step(kCheckFrame + 300);
    Press(c.control);
    EXPECT_EQ(Read(store(), keys::kNpa, -1), c.npa);
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(TimeScale(), 1);
    Step(59);
    EXPECT_EQ(SceneName(), "Loading");
    Step();
    EXPECT_EQ(SceneName(), "GameScene");
  }
}

TEST_F(LoadingTest, ThePrivacyPolicyOpensInTheBrowserAndTheScreenKeepsWaiting) {
  OpenLoadingScreen();
  Step(kCheckFrame);
  Press("privacyButton");
  EXPECT_EQ(OpenedAddresses(), std::vector<std::string>{"https://vork.example/privacy"});
  Step(600);
  EXPECT_TRUE(PopupShown());
  EXPECT_EQ(TimeScale(), 0);
  EXPECT_EQ(SceneName(), "Loading");
  EXPECT_EQ(store().GetInt("npa", 99), 99) << "no answer is stored by reading the policy";
  Press("acceptButton");
  EXPECT_EQ(StepUntilGameScene(600), 60);
}

// The advert settings can be pressed in the paused in-game menu; its time scale of 0 must not
// hold the loading screen's calls for ever.
TEST_F(LoadingTest, ReachedFromAPausedGameTheScreenStartsTimeAgain) {
  Write(store(), keys::kNpa, 0);
  OpenLoadingScreen();
  engine().time().SetTimeScale(0);
  EXPECT_EQ(StepUntilGameScene(600), kGameFrame);
}

TEST_F(LoadingTest, TheBarFillsWithTheWaitAndTheLoad) {
  Write(store(), keys::kNpa, 0);
  OpenLoadingScreen();
  SceneObject& fill = *scene().Find("loadingBarFill");
  // 640 units for the whole way, the first half over the two seconds' wait, counted from the
  // first frame.
  for (int frame = 30; frame < kGameFrame; frame += 30) {
    SCOPED_TRACE(frame);
    Step(30);
    const float waited = static_cast<float>(frame - 1) / 60;  // (s)
    EXPECT_NEAR(RectOf(fill).size().x, 640 * 0.5f * waited / 2, 0.5f);
  }
  Step();  // the game scene is asked for and swapped in
  EXPECT_EQ(SceneName(), "GameScene");
}

TEST_F(LoadingTest, TheBarStandsStillWhileThePopupAsks) {
  OpenLoadingScreen();
  Step(kCheckFrame);
  const float asked = loading().progress();
  Step(300);
  EXPECT_EQ(loading().progress(), asked);
  EXPECT_NEAR(asked, 0.25f, 0.01f);
}

// Hints move on with real time, also while the popup holds the game still.
TEST_F(LoadingTest, TheHintLineMovesOnWhileThePopupAsks) {
  OpenLoadingScreen();
  Step();
  Label& hint = *scene().Find("loadingHint")->GetComponent<Label>();
  const std::string first = hint.text;
  EXPECT_FALSE(first.empty());
  Step(kCheckFrame);
  ASSERT_TRUE(PopupShown());
  Step(5 * 60);
  EXPECT_NE(hint.text, first);
  EXPECT_EQ(scene().Find("loadingTitle")->GetComponent<Label>()->text, "VORK");
}

// On the desktop the game scene is built off the main thread and swapped in when ready.
TEST_F(LoadingTest, WithoutWaitingTheGameSceneComesInWhenItIsBuilt) {
  engine().scenes().SetWaitForBackgroundLoads(false);
  Write(store(), keys::kNpa, 1);
  OpenLoadingScreen();
  const int frames = StepUntilGameScene(kGameFrame + 600);
  EXPECT_GE(frames, kGameFrame);
  EXPECT_LT(frames, kGameFrame + 600);
  EXPECT_NE(scene().Find("Game"), nullptr);
}

TEST_F(LoadingTest, APopupLeftOutOfTheSceneIsLoggedAndTheScreenStillWaits) {
  OpenLoadingScreen();
  loading().Author(nullptr);
  expect_clean_log_ = false;
  Step(kCheckFrame);
  EXPECT_EQ(ErrorLogLines(), std::vector<std::string>{
                                 "Loading: GDPR_Popup is not set; the question cannot be shown"});
  EXPECT_EQ(TimeScale(), 0);
  loading().OnUserClickCancel();
  EXPECT_EQ(Read(store(), keys::kNpa), 1);
  EXPECT_EQ(StepUntilGameScene(600), 60);
}

}  // namespace
}  // namespace vork::loading_test
