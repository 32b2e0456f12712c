// Where a finger lies on the sticks' canvas, for each way a canvas can be drawn.

#include "joystick/kv_joystick_utils.h"

#include <gtest/gtest.h>

#include "joystick/joystick_fixture.h"

namespace vork::joystick_test {
namespace {

TEST_F(JoystickTest, AnOverlayCanvasTakesTheTouchsScreenPixels) {
  Down(4, 100, 200);
  Down(8, 900, 50);
  Step();
  struct Case {
    int touch;
    Vector3 at;
  };
  const Case cases[] = {{0, {100, 200, 0}}, {1, {900, 50, 0}}, {2, {0, 0, 0}}, {-1, {0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.touch);
    EXPECT_EQ(kv_JoystickUtils::TouchPosition(canvas(), c.touch), c.at);
  }
}

// A canvas before a camera: the answer is the point of the canvas's plane that shows under the
// finger; without any finger, the one under the screen's corner.
TEST_F(JoystickTest, ACameraCanvasTakesThePointOfItsPlaneUnderTheTouch) {
  SceneObject& camera = scene().CreateObject("Camera");
  camera.SetPosition({5, 2, -10});
  canvas().renderMode = CanvasRenderMode::kScreenSpaceCamera;
  canvas().worldCamera = &camera;
  canvas().planeDistance = 20;
  ui().Layout();
  const Vector3 corner = kv_JoystickUtils::TouchPosition(canvas(), 0);
  EXPECT_NEAR(corner.z, 10, 1e-3f) << "on the plane 20 ahead of the camera";
  const std::optional<UiVector> corner_on_screen = canvas().WorldToScreen(corner);
  ASSERT_TRUE(corner_on_screen);
  EXPECT_NEAR(corner_on_screen->x, 0, 1e-2f);
  EXPECT_NEAR(corner_on_screen->y, 0, 1e-2f);
  Down(0, 320, 540);
  Step();
  const Vector3 at = kv_JoystickUtils::TouchPosition(canvas(), 0);
  const std::optional<UiVector> on_screen = canvas().WorldToScreen(at);
  ASSERT_TRUE(on_screen);
  EXPECT_NEAR(on_screen->x, 320, 1e-2f);
  EXPECT_NEAR(on_screen->y, 540, 1e-2f);
  EXPECT_LT(at.x, camera.position().x) << "left of the screen's middle";
  EXPECT_GT(at.y, camera.position().y) << "above it";
}

TEST_F(JoystickTest, AWorldSpaceCanvasHasNoPlaceForATouch) {
  Down(0, 320, 540);
  Step();
  canvas().renderMode = CanvasRenderMode::kWorldSpace;
  EXPECT_EQ(kv_JoystickUtils::TouchPosition(canvas(), 0), Vector3::Zero());
}

}  // namespace
}  // namespace vork::joystick_test
