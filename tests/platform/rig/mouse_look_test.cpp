// Mouse look on the desktop: in play the captured mouse turns the camera by its motion, as far
// round as it goes; while a menu is open the pointer is free and the camera keeps still.
#include <gtest/gtest.h>

#include "platform/math/smoothing.h"
#include "platform/rig/orbit_rig.h"
#include "platform/rig/pointer_capture.h"
#include "platform/ui/ui_test_scene.h"

namespace vork {
namespace {

class MouseLookTest : public ui_test::UiTest {
 protected:
  MouseLookTest() {
    scene().CreateObject("Target").SetPosition({10, 0, 10});
    SceneObject& camera = scene().CreateObject("Camera");
    rig_ = &camera.AddComponent<OrbitRig>();
    rig_->follow = scene().FindAny("Target");
    input().SetMousePointerVisible(false);  // as the creature's controller does in play
    Frame();
  }

  // One frame as the desktop loop runs it: the frame, then the pointer's capture.
  void Frame() {
    Step();
    capture_.Update(engine());
  }
  // Moves the mouse by (dx, dy) pixels a frame; the camera's turn about the target (degrees),
  // frame by frame, so that turns past a full circle add up.
  float Turn(int frames, float dx, float dy = 0) {
    float turned = 0;
    for (int i = 0; i < frames; ++i) {
      const float before = camera().eulerAngles().y;
      input().FeedMouseMotion(dx, dy);
      Frame();
      turned += DeltaAngle(before, camera().eulerAngles().y);
    }
    return turned;
  }
  SceneObject& camera() { return rig_->object(); }

  OrbitRig* rig_ = nullptr;
  PointerCapture capture_;
};

TEST_F(MouseLookTest, MouseMotionAloneTurnsTheCameraTwiceRound) {
  ASSERT_TRUE(input().mouseCaptured());
  const float start = rig_->xAxisValue;
  // 720 degrees at 0.15 degrees a pixel: 4800 pixels, 40 a frame for two seconds.
  const float turned = Turn(120, 720 / rig_->mouseSensitivity / 120);
  EXPECT_NEAR(turned, 720, 0.5f);
  EXPECT_NEAR(DeltaAngle(start, rig_->xAxisValue), 0, 0.01f);
  EXPECT_NEAR(Turn(60, -6 / rig_->mouseSensitivity), -360, 0.5f) << "and back the other way";

  // Up and down move the camera between its orbits, and stop at the ends.
  const float height = rig_->yAxisValue;
  Turn(1, 0, 72);  // a tenth of the 720-pixel screen up
  EXPECT_NEAR(rig_->yAxisValue, height - 0.1f, 1e-4f);
  Turn(10, 0, 720);
  EXPECT_EQ(rig_->yAxisValue, 0);
}

TEST_F(MouseLookTest, NoTurnWhileAMenuPanelOrDialogIsOpen) {
  int presses = 0;
  SceneObject& menu = MakeImage("Menu", {340, 160, 600, 400}).object();
  MakeButton("Resume", {200, 150, 200, 60}, &presses, &menu);
  struct Case {
    const char* name;
    bool menu_shown;
    bool pointer_shown;
    float time_scale;
    bool captured;
  };
  const Case cases[] = {
      {"menu open", true, false, 1, false},
      {"paused, menu hidden", false, false, 0, false},
      {"the game shows its pointer", false, true, 1, false},
      {"in play", false, false, 1, true},
      {"menu open again", true, false, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    menu.SetActive(c.menu_shown);
    input().SetMousePointerVisible(c.pointer_shown);
    engine().time().SetTimeScale(c.time_scale);
    Frame();
    EXPECT_EQ(input().mouseCaptured(), c.captured);
    // Moving the mouse to a button on the menu turns nothing behind it.
    const float turned = Turn(30, 20, -5);
    EXPECT_NEAR(turned, c.captured ? 90 : 0, 0.5f);
  }
  EXPECT_EQ(presses, 0);
}

TEST_F(MouseLookTest, EscapeFreesThePointerForTheButtonsOfPlayAndAPressOnTheSceneTakesItBack) {
  int presses = 0;
  MakeButton("Pause", {1192, 632, 64, 64}, &presses);  // a lone button: no menu
  Frame();
  ASSERT_TRUE(input().mouseCaptured());

  input().FeedPress("escape");
  Frame();
  EXPECT_FALSE(input().mouseCaptured());
  EXPECT_NEAR(Turn(10, 30), 0, 1e-3f);

  // A press on the button keeps the pointer free; one on the scene captures it again.
  input().FeedMouse(1220, 660, true);
  input().FeedMouse(1220, 660, false);
  Frame();
  EXPECT_EQ(presses, 1);
  EXPECT_FALSE(input().mouseCaptured());
  input().FeedMouse(640, 360, true);
  input().FeedMouse(640, 360, false);
  Frame();
  EXPECT_TRUE(input().mouseCaptured());
  EXPECT_NEAR(Turn(10, 30), 45, 0.5f);
}

TEST_F(MouseLookTest, AMouseThatStandsInForAFingerIsNeverCaptured) {
  capture_.Update(engine(), false);
  EXPECT_FALSE(input().mouseCaptured());
}

}  // namespace
}  // namespace vork
