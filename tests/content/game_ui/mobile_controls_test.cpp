// The touch controls as the game scene lays them out: two sticks under the thumbs and the
// attack button, shown on a touch screen only, steering the creature and its camera, and
// reached by the game flow through "MobileControls".
#include "content/game_ui/mobile_controls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "content/scenes.h"
#include "creature/third_person_movement.h"
#include "game_flow/main_script.h"
#include "joystick/kv_joystick.h"
#include "platform/engine/engine.h"
#include "platform/rig/orbit_rig.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace vork {
namespace {

class MobileControlsTest : public ::testing::Test {
 protected:
  explicit MobileControlsTest(bool touch = true) : engine_(std::make_unique<MemoryStore>(), 1) {
    engine_.input().SetScreenSize(1280, 720);
    engine_.input().SetTouchScreen(touch);
    RegisterScenes(engine_.scenes());
    engine_.scenes().LoadNow(engine_.scenes().IndexOf("GameScene"));
    Step();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_.Frame(1.0 / 60);
  }
  Scene& scene() { return engine_.scene(); }
  SceneObject& Named(const char* name) { return *scene().FindAny(name); }
  kv_Joystick& Stick(const char* name) { return *Named(name).GetComponent<kv_Joystick>(); }
  ThirdPersonMovement& Creature() {
    return *Named("T-Pose").parent()->GetComponent<ThirdPersonMovement>();
  }
  MainScript& Flow() { return *Named("GameData").GetComponent<MainScript>(); }
  UiBox Box(const char* name) {
    scene().Service<UiSystem>().Layout();
    return RectOf(Named(name)).ScreenBox().value_or(UiBox{});
  }
  /// The game flow's start of a run shows "MobileControls".
  void StartTheRun() {
    Flow().PlayEasy();
    Step();
  }

  Engine engine_;
};

class DesktopControlsTest : public MobileControlsTest {
 protected:
  DesktopControlsTest() : MobileControlsTest(false) {}
};

TEST_F(MobileControlsTest, TheSticksSteerTheCreatureAndItsCamera) {
  ThirdPersonMovement& creature = Creature();
  EXPECT_TRUE(creature.isMobile);
  EXPECT_EQ(creature.leftJoyStick.get(), &Named("moveStick"));
  EXPECT_EQ(creature.rightJoyStick.get(), &Named("lookStick"));
  kv_Joystick& move = Stick("moveStick");
  kv_Joystick& look = Stick("lookStick");
  EXPECT_FALSE(move.right);
  EXPECT_FALSE(move.toIt);
  EXPECT_TRUE(look.right);
  EXPECT_TRUE(look.toIt);
  EXPECT_EQ(look.lok.get(), creature.cam->GetComponent<OrbitRig>());
  EXPECT_EQ(look.attackB.get(), &Named("attackButton"));
  for (kv_Joystick* stick : {&move, &look}) {
    EXPECT_TRUE(stick->mobile);
    EXPECT_NE(stick->StickRect.get(), nullptr);
    EXPECT_NE(stick->CenterReference.get(), nullptr);
  }
  Button& attack = *Named("attackButton").GetComponent<Button>();
  const bool can_bite = creature.Type().FindOperation("Attack") != nullptr;
  EXPECT_EQ(attack.onClick.size(), can_bite ? 1u : 0u)
      << "bound to Attack once the creature has it";
}

// On a 1280×720 screen: the sticks low in their corners, each wholly in its own half, a full
// push 150 pixels out, and the attack button in the right half clear of the right stick.
TEST_F(MobileControlsTest, TheSticksSitUnderTheThumbs) {
  StartTheRun();
  const UiBox move = Box("moveStick");
  const UiBox look = Box("lookStick");
  const UiBox attack = Box("attackButton");
  EXPECT_GE(move.x, 0);
  EXPECT_LE(move.right(), 640);
  EXPECT_GE(look.x, 640);
  EXPECT_LE(look.right(), 1280);
  for (const UiBox& stick : {move, look}) {
    EXPECT_GE(stick.y, 0);
    EXPECT_LT(stick.centre().y, 720 / 3.0f) << "in the lower third";
  }
  EXPECT_GE(attack.x, 640);
  EXPECT_LE(attack.right(), 1280);
  EXPECT_LE(attack.top(), 720);
  const UiVector gap = attack.centre() - look.centre();
  EXPECT_GT(std::hypot(gap.x, gap.y), (look.width + attack.width) / 2) << "not over the stick";
  EXPECT_NEAR(Stick("moveStick").radio(), 150, 1e-3f);
  EXPECT_NEAR(Stick("lookStick").radio(), 150, 1e-3f);
}

TEST_F(MobileControlsTest, TheGameFlowClosesAndOpensTheSticksThroughMobileControls) {
  StartTheRun();
  EXPECT_TRUE(Named("moveStick").ActiveInHierarchy());
  engine_.input().FeedTouch(3, 640, 700, TouchPhase::kBegan);  // keeps closed sticks closed
  Step();
  Flow().ClickedSettingsIcon();
  EXPECT_TRUE(Stick("moveStick").closed);
  EXPECT_TRUE(Stick("lookStick").closed);
  EXPECT_FALSE(Named("attackButton").GetComponent<Button>()->interactable);
  Flow().ReturnFromSettingsIcon();
  EXPECT_FALSE(Stick("moveStick").closed);
  EXPECT_FALSE(Stick("lookStick").closed);
  EXPECT_TRUE(Named("attackButton").GetComponent<Button>()->interactable);
}

TEST_F(DesktopControlsTest, TheKeyboardPlayerSeesNoSticks) {
  StartTheRun();
  EXPECT_TRUE(Named("MobileControls").ActiveInHierarchy()) << "shown by the game flow";
  EXPECT_FALSE(Named("moveStick").ActiveInHierarchy());
  EXPECT_FALSE(Named("lookStick").ActiveInHierarchy());
  EXPECT_FALSE(Named("attackButton").ActiveInHierarchy());
  EXPECT_FALSE(Creature().isMobile);
  EXPECT_TRUE(Named("MobileControls").GetComponentsInChildren<kv_Joystick>().empty())
      << "the game flow finds no stick to open or close";
  // A touch screen that turns up during the run brings them in the next frame.
  engine_.input().SetTouchScreen(true);
  Step();
  EXPECT_TRUE(Named("moveStick").ActiveInHierarchy());
  EXPECT_TRUE(Named("attackButton").ActiveInHierarchy());
  EXPECT_TRUE(Creature().isMobile);
}

}  // namespace
}  // namespace vork
