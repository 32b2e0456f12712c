#pragma once

// Scene 0 as the game builds it, the loading screen, and a small stand-in for the game scene
// (scene 1, one object "Game") so that the hand-over can be seen without building the
// facility. A headless engine with a memory store; every Step() is one frame of 1/60 s, and a
// background load is swapped in at the end of the frame that asked for it, as in a headless run.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/loading/loading_scene.h"
#include "game_flow/store_keys.h"
#include "loading/loading.h"
#include "platform/browser/browser.h"
#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace vork::loading_test {

class LoadingTest : public ::testing::Test {
 protected:
  LoadingTest() : engine_(std::make_unique<MemoryStore>(), 1) {
    ClearErrorLog();
    SetOpenedAddresses({});
    engine_.input().SetScreenSize(1280, 720);
    engine_.scenes().Register(0, "Loading", BuildLoadingScene);
    engine_.scenes().Register(1, "GameScene", [this](Scene& scene) {
      scene.CreateObject("Game");
      BuildGame(scene);
    });
    engine_.scenes().SetWaitForBackgroundLoads(true);
  }
  void TearDown() override {
    if (expect_clean_log_) {
      EXPECT_EQ(ErrorLogLines(), std::vector<std::string>{});
    }
  }

  /// What the stand-in game scene holds besides "Game".
  virtual void BuildGame(Scene&) {}

  void OpenLoadingScreen() { engine_.scenes().LoadNow(0); }
  Engine& engine() { return engine_; }
  Scene& scene() { return engine_.scene(); }
  SettingsStore& store() { return engine_.store(); }
  std::string SceneName() { return engine_.scene().name(); }
  float TimeScale() const { return engine_.time().timeScale(); }
  Loading& loading() { return *scene().Find("Loading")->GetComponent<Loading>(); }
  bool PopupShown() {
    SceneObject* popup = scene().FindAny("gdprPopup");
    return popup && popup->ActiveInHierarchy();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_.Frame(1.0 / 60);
  }
  /// Steps until the game scene is current, at most `limit` frames; the frames stepped.
  int StepUntilGameScene(int limit) {
    int frames = 0;
    while (SceneName() != "GameScene" && frames < limit) {
      Step();
      ++frames;
    }
    return frames;
  }
  /// A tap on the centre of the named control, as the automation's click does.
  void Press(const std::string& name) {
    SceneObject* object = scene().Find(name);
    ASSERT_NE(object, nullptr) << name;
    UiSystem& ui = scene().Service<UiSystem>();
    ui.Layout();
    ui.events().Tap(RectOf(*object).ScreenBox()->centre());
  }

  bool expect_clean_log_ = true;

 private:
  Engine engine_;
};

}  // namespace vork::loading_test
