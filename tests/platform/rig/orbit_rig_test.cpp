// The orbit camera rig: where the camera stands, how the inputs turn it, and walls.
#include "platform/rig/orbit_rig.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

// Checks where an orbit camera ends up for given axis values, inputs and obstacles. Loading scene
// 0 builds a target and a camera whose rig follows it; the tests set values on the rig, run frames
// of 1/60 s and read the camera back.
class OrbitRigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_.scenes().Register(0, "Rig", [](Scene& scene) {
      scene.CreateObject("Target").SetPosition({10, 0, 10});
      SceneObject& camera = scene.CreateObject("Camera");
      OrbitRig& rig = camera.AddComponent<OrbitRig>();
      rig.follow = scene.FindAny("Target");
      // Each orbit is a height and a radius, reached at vertical axis values 0, 0.5 and 1. At 0.75
      // the height is (2 + 6) / 2 = 4 and the radius (4 + 3) / 2 = 3.5, so the camera stands at z
      // = 10 − 3.5 = 6.5.
      rig.orbits = {Orbit{0, 2}, Orbit{2, 4}, Orbit{6, 3}};
    });
    engine_.scenes().LoadNow(0);
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_.Frame(1.0 / 60);
  }
  OrbitRig& rig() { return *engine_.scene().FindAny("Camera")->GetComponent<OrbitRig>(); }
  SceneObject& camera() { return *engine_.scene().FindAny("Camera"); }

  Engine engine_;
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(OrbitRigTest, StandsOnTheOrbitBehindTheTargetAndLooksAtIt) {
  struct Case {
    float yaw, y;
    Vector3 expected;
  };
  const Case cases[] = {
      {0, 0.5f, {10, 2, 6}},    // middle orbit, behind along −z
      {90, 0.5f, {6, 2, 10}},   // turned a quarter: behind along −x
      {0, 0, {10, 0, 8}},       // low orbit
      {0, 1, {10, 6, 7}},       // high orbit
      {0, 0.75f, {10, 4, 6.5f}},  // halfway from middle to high
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaw);
    rig().xAxisValue = c.yaw;
    rig().yAxisValue = c.y;
    Step();
    ExpectNear(camera().position(), c.expected);
    const Vector3 to_target = (Vector3(10, 0, 10) - camera().position()).Normalized();
    ExpectNear(camera().forward(), to_target);
  }
}

TEST_F(OrbitRigTest, InputsTurnTheAxesAtTheRigsSpeedsAndStopInThePause) {
  rig().xAxisSpeed = 90;
  rig().yAxisSpeed = 0.6f;
  rig().invertY = false;
  rig().xInput = 1;
  rig().yInput = 1;
  Step(30);  // half a second
  // 90 × 0.5 s gives 45; the vertical axis starts at 0.5 and gains 0.6 × 0.5 = 0.3. Another second
  // would take it to 1.4, past its end.
  EXPECT_NEAR(rig().xAxisValue, 45, 0.01f);
  EXPECT_NEAR(rig().yAxisValue, 0.8f, 0.001f);
  Step(60);
  EXPECT_FLOAT_EQ(rig().yAxisValue, 1) << "the vertical axis stops at the high orbit";
  // The inputs stay at 1, so only the stopped time can hold the yaw.
  engine_.time().SetTimeScale(0);
  const float yaw = rig().xAxisValue;
  Step(30);
  EXPECT_FLOAT_EQ(rig().xAxisValue, yaw);
}

TEST_F(OrbitRigTest, AWallBetweenTargetAndCameraPullsTheCameraIn) {
  SceneObject& wall = engine_.scene().CreateObject("Wall");
  wall.SetPosition({10, 1, 7.5f});
  // The wall's faces lie at z = 7.35 and 7.65, across the line from the target to the camera's
  // free place. The free distance is √20 ≈ 4.47, so the camera must come nearer than 3.47.
  wall.AddComponent<BoxCollider>().size = {6, 6, 0.3f};
  rig().wallMargin = 0.3f;
  Step(2);
  const float distance = Vector3::Distance(camera().position(), {10, 0, 10});
  EXPECT_LT(distance, Vector3::Distance({10, 2, 6}, {10, 0, 10}) - 1);
  EXPECT_GT(camera().position().z, 7.65f) << "the camera stays on the target's side of the wall";
}

}  // namespace
}  // namespace vork
