// Colliders and bodies coming and going: ownership by the nearest body, destruction in any
// order, and the scene's teardown.

#include "physics_fixture.h"

namespace vork::physics_test {
namespace {

class PhysicsLifecycleTest : public PhysicsTest {};

TEST_F(PhysicsLifecycleTest, CollidersBelongToTheNearestBodyAndTurnStaticWithoutOne) {
  SceneObject& crate = Object("Crate", {0, 5, 0});
  SceneObject& lid = Object("Lid", {0, 0, 0}, 0, &crate);
  // Object() places in world space, so the offset from the crate is set separately.
  lid.SetLocalPosition({0, 0.5f, 0});
  BoxCollider& box = lid.AddComponent<BoxCollider>();
  EXPECT_EQ(box.attachedRigidbody(), nullptr);
  // The body arrives after the child's collider and must claim it at once, with no frame in
  // between.
  Rigidbody& body = crate.AddComponent<Rigidbody>();
  EXPECT_EQ(box.attachedRigidbody(), &body);
  Frames(10);
  EXPECT_LT(crate.position().y, 5);  // the body falls, its child collider with it
  EXPECT_NEAR(lid.position().y, crate.position().y + 0.5f, 1e-4f);

  // Only the component goes; the crate and its lid stay in the scene.
  scene().DestroyNow(body);
  Frames(1);
  // Taken after the frame that follows the removal, as the base for the exact comparison below:
  // any further fall would change it.
  const float left_at = lid.position().y;
  EXPECT_EQ(box.attachedRigidbody(), nullptr);
  Frames(10);
  EXPECT_EQ(lid.position().y, left_at);  // static now
  EXPECT_TRUE(physics().CheckSphere(lid.position(), 0.1f));
  EXPECT_EQ(physics().stats().bodies, 0);
  EXPECT_EQ(physics().stats().live_colliders, 1);
}

TEST_F(PhysicsLifecycleTest, DestroyedCollidersLeaveEveryQuery) {
  SceneObject& wall = Box("Wall", {0, 0, 3}, {4, 4, 1});
  // Proves that the ray hits while the wall exists; without it the miss below would show nothing.
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}));
  scene().Destroy(wall);  // at the end of the frame
  Frames(1);
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}));
  EXPECT_EQ(physics().stats().colliders, 0);
}

TEST_F(PhysicsLifecycleTest, SceneTeardownWithEverythingAliveIsSafe) {
  Box("Floor", {0, -0.5f, 0}, {10, 1, 10}).AddComponent<ContactLog>();
  for (int i = 0; i < 10; ++i) {
    // The balls are stacked 1 apart, and 30 frames are enough for the lowest to land, so contacts
    // and their listeners are alive when the scene is replaced.
    SceneObject& ball = Ball("Ball" + std::to_string(i), {0, 1.0f + i, 0}, 0.3f);
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<ContactLog>();
  }
  SceneObject& creature = Object("Creature", {3, 0, 0});
  creature.AddComponent<CharacterMover>();
  Frames(30);
  // Index 0 is taken by the fixture's own scene.
  engine_.scenes().Register(
      1, "Next", [](Scene& next) { next.CreateObject("Wall").AddComponent<BoxCollider>(); });
  engine_.scenes().LoadNow(1);
  Frames(3);
  EXPECT_TRUE(physics().CheckSphere({0, 0, 0}, 0.1f));
  // physics() now answers for the new scene, where the single box is all that may be counted.
  EXPECT_EQ(physics().stats().colliders, 1);
}

TEST_F(PhysicsLifecycleTest, SceneBuiltWithCollidersRegistersThemWhenBuilt) {
  engine_.scenes().Register(1, "Built", [](Scene& built) {
    SceneObject& wall = built.CreateObject("Wall");
    wall.SetPosition({0, 0, 2});
    wall.AddComponent<BoxCollider>().size = {2, 2, 0.5f};
    SceneObject& ball = built.CreateObject("Ball");
    ball.SetPosition({0, 5, 0});
    ball.AddComponent<SphereCollider>();
    ball.AddComponent<Rigidbody>().useGravity = false;
  });
  // No frame follows the load, so the ray and the body count below depend on registration being
  // finished when LoadNow returns.
  engine_.scenes().LoadNow(1);
  const std::optional<RaycastHit> hit = physics().Raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object().name(), "Wall");
  EXPECT_EQ(physics().stats().simulated_bodies, 1);
}

}  // namespace
}  // namespace vork::physics_test
