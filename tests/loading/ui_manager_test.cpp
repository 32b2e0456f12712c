// The panel controller of the game scene and its advert settings, which send the player back
// to the loading screen to answer again.
#include "loading/ui_manager.h"

#include "loading/loading_fixture.h"

namespace vork::loading_test {
namespace {

class UIManagerTest : public LoadingTest {
 protected:
  void BuildGame(Scene& scene) override {
    SceneObject& panel = scene.CreateObject("panel");
    if (leave_out_panel_) return;
    scene.CreateObject("UIManager").AddComponent<UIManager>().Author(&panel);
  }
  void OpenGameScene() {
    engine().scenes().LoadNow(1);
    Step();
  }
  UIManager& manager() { return *scene().Find("UIManager")->GetComponent<UIManager>(); }
  // The panel has to be found while it is inactive too, or there would be nothing to read after
  // HideMenu.
  bool PanelShown() { return scene().FindAny("panel")->activeSelf(); }

  bool leave_out_panel_ = false;
};

TEST_F(UIManagerTest, ThePanelStartsHiddenAndOpensAndCloses) {
  OpenGameScene();
  EXPECT_FALSE(PanelShown());
  manager().ShowMenu();
  EXPECT_TRUE(PanelShown());
  // A second call must leave the panel open: ShowMenu is no toggle.
  manager().ShowMenu();
  EXPECT_TRUE(PanelShown());
  manager().HideMenu();
  EXPECT_FALSE(PanelShown());
}

// The game scene's consent dialog was answered; only the loading screen asks again.
TEST_F(UIManagerTest, TheAdvertSettingsClearTheAnswerAndTheLoadingScreenAsksAgain) {
  Write(store(), keys::kNpa, 0);
  Write(store(), keys::kConsentIsSet, 1);
  OpenGameScene();
  manager().OnUserClickAdsSettings();
  EXPECT_EQ(Read(store(), keys::kNpa), -1);
  EXPECT_EQ(SceneName(), "GameScene") << "the scene changes at the end of the frame";
  Step();
  EXPECT_EQ(SceneName(), "Loading");
  // The loading screen came in at the end of the last frame, so its first frame is still to come;
  // the question is due 60 frames after that one.
  Step(61);
  EXPECT_TRUE(PopupShown());
  Press("cancelButton");
  EXPECT_EQ(StepUntilGameScene(600), 60);
  EXPECT_EQ(Read(store(), keys::kNpa), 1);
  // Only the advert answer was cleared; the consent flag outlives the whole round trip.
  EXPECT_EQ(Read(store(), keys::kConsentIsSet), 1);
}

TEST_F(UIManagerTest, APanelLeftOutOfTheSceneIsLoggedAndNothingElseHappens) {
  leave_out_panel_ = true;
  OpenGameScene();
  scene().CreateObject("UIManager").AddComponent<UIManager>();
  expect_clean_log_ = false;
  // No frame has run since the manager was added, so adding it is enough to log the line.
  EXPECT_EQ(ErrorLogLines(), std::vector<std::string>{
                                 "UIManager: panelMenu is not set; there is no panel to show or "
                                 "hide"});
  // Logs a second line and carries on without a panel.
  manager().ShowMenu();
  EXPECT_EQ(ErrorLogLines().size(), 2u);
}

}  // namespace
}  // namespace vork::loading_test
