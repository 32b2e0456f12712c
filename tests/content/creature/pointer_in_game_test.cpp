// The game's own screens and the desktop mouse: the pointer is free on every menu, panel and
// dialog, and captured for looking around in play.
#include <gtest/gtest.h>

#include <memory>

#include "content/scenes.h"
#include "game_flow/main_script.h"
#include "platform/engine/engine.h"
#include "platform/rig/pointer_capture.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"

namespace vork {
namespace {

class PointerInGameTest : public ::testing::Test {
 protected:
  PointerInGameTest() : engine_(std::make_unique<MemoryStore>(), 1) {
    RegisterScenes(engine_.scenes());
    engine_.scenes().LoadNow(1);
  }

  // One frame of the desktop loop; whether the pointer is captured after it.
  bool Captured() {
    engine_.Frame(1.0 / 60);
    capture_.Update(engine_);
    return engine_.input().mouseCaptured();
  }
  MainScript& flow() { return *engine_.scene().Find("GameData")->GetComponent<MainScript>(); }

  Engine engine_;
  PointerCapture capture_;
};

TEST_F(PointerInGameTest, FreeOnTheScreensThatAskForItCapturedInPlay) {
  EXPECT_FALSE(Captured()) << "the start menu";
  flow().StartGame();
  EXPECT_FALSE(Captured()) << "the difficulty page";
  flow().PlayNormal();
  EXPECT_TRUE(Captured()) << "in play, with the HUD and the pause button showing";
  flow().ClickedSettingsIcon();
  EXPECT_FALSE(Captured()) << "the in-game menu";
  flow().OpenSettings();
  EXPECT_FALSE(Captured()) << "the settings panel";
  flow().ReturnFromSettingsIcon();
  EXPECT_TRUE(Captured()) << "back in play";
  flow().LevelEnded();
  EXPECT_FALSE(Captured()) << "the break, whose panel has the shop's button";
}

}  // namespace
}  // namespace vork
