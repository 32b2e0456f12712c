// Contact callbacks: enter events with points and normals, for simulated bodies and for
// colliders moved by setting their transform (swept, so fast bullets do not tunnel).

#include "physics_fixture.h"
#include "platform/scene/template.h"

namespace vork::physics_test {
namespace {

/// Flies along its forward axis by setting its position, as the guards' bullets do, and stops
/// at the first contact.
class Flyer : public Component, public ContactListener {
  VORK_COMPONENT(Flyer)

 public:
  float speed = 50;  // (units/s)
  bool hit = false;
  std::vector<std::string> met;
  std::vector<ContactPoint> points;

  void OnCollisionEnter(const Collision& collision) override {
    Stop(collision.object->name());
    points = collision.contacts;
  }
  void OnTriggerEnter(Collider& other) override { Stop(other.object().name()); }
  static void Describe(TypeBuilder<Flyer>&) {}

 protected:
  void Update() override {
    if (hit) return;
    object().SetPosition(object().position() +
                         object().forward() * speed * engine().time().deltaTime());
  }

 private:
  void Stop(const std::string& name) {
    met.push_back(name);
    if (hit) return;
    hit = true;
    if (Collider* own = object().GetComponent<Collider>()) own->SetEnabled(false);
  }
};

enum class BulletKind { kKinematicBall, kPlainBall, kTriggerBall, kKinematicBox };

class PhysicsBulletTest : public PhysicsTest, public ::testing::WithParamInterface<BulletKind> {};

TEST_P(PhysicsBulletTest, FastBulletMovedByPositionIsReportedOnAThinWall) {
  Box("Wall", {0, 0, 10}, {4, 4, 0.3f});  // near face at z = 9.85
  Box("Behind", {0, 0, 14}, {4, 4, 0.3f});
  SceneObject& bullet = Object("Bullet", {0, 0, 0});
  switch (GetParam()) {
    case BulletKind::kKinematicBall:
    case BulletKind::kPlainBall:
    case BulletKind::kTriggerBall: {
      SphereCollider& ball = bullet.AddComponent<SphereCollider>();
      ball.radius = 0.05f;
      ball.isTrigger = GetParam() == BulletKind::kTriggerBall;
      break;
    }
    case BulletKind::kKinematicBox:
      bullet.AddComponent<BoxCollider>().size = {0.1f, 0.1f, 0.2f};
      break;
  }
  if (GetParam() == BulletKind::kKinematicBall || GetParam() == BulletKind::kKinematicBox) {
    bullet.AddComponent<Rigidbody>().isKinematic = true;
  }
  Flyer& flyer = bullet.AddComponent<Flyer>();
  Frames(12, 0.05);  // 20 frames a second: 2.5 units a frame, 1 to 1.5 units a physics step
  ASSERT_EQ(flyer.met, std::vector<std::string>{"Wall"});
  EXPECT_LT(bullet.position().z, 14);
  if (GetParam() != BulletKind::kTriggerBall) {
    ASSERT_FALSE(flyer.points.empty());
    EXPECT_NEAR(flyer.points[0].point.z, 9.85f, 0.02f);
    EXPECT_NEAR(flyer.points[0].normal.z, -1, 1e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PhysicsBulletTest,
                         ::testing::Values(BulletKind::kKinematicBall, BulletKind::kPlainBall,
                                           BulletKind::kTriggerBall, BulletKind::kKinematicBox));

class PhysicsContactTest : public PhysicsTest {};

// Away from the origin, with something solid right behind a thin wall: a kinematic bullet meets
// nothing between the origin and where it came into the world, and when a step sets it down
// beyond the wall, inside what lies behind, it meets the wall alone.
TEST_F(PhysicsContactTest, AKinematicBulletMeetsOnlyTheFirstSolidThingOnItsWay) {
  Box("Behind", {0, 5, 24}, {4, 4, 2});      // made first: first in the contacts' order
  Box("Between", {0, 5, 10}, {4, 4, 0.3f});  // on the line from the origin to the bullet
  Box("Wall", {0, 5, 22.8f}, {4, 4, 0.3f});  // 0.05 before "Behind"
  // Spawned, as a guard fires it: built at the origin, then placed.
  const TemplateRef shot = Template::Make("Bullet", [](SceneObject& root) {
    root.AddComponent<SphereCollider>().radius = 0.05f;
    root.AddComponent<Rigidbody>().isKinematic = true;
    root.AddComponent<Flyer>();
  });
  SceneObject& bullet = scene().Spawn(*shot, {0, 5, 12}, Quaternion::Identity());
  Flyer& flyer = *bullet.GetComponent<Flyer>();
  Frames(8, 0.05);  // 2.5 units a frame: from z = 22 straight into "Behind"
  EXPECT_EQ(flyer.met, std::vector<std::string>{"Wall"});
  ASSERT_FALSE(flyer.points.empty());
  EXPECT_NEAR(flyer.points[0].point.z, 22.65f, 0.02f);
}

TEST_F(PhysicsContactTest, FallingBodyEntersOnceWithNormalsOnBothSides) {
  SceneObject& floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  ContactLog& floor_log = floor.AddComponent<ContactLog>();
  SceneObject& ball = Ball("Ball", {0, 1, 0}, 0.5f);
  ball.AddComponent<Rigidbody>();
  ContactLog& ball_log = ball.AddComponent<ContactLog>();
  Frames(150);
  ASSERT_EQ(ball_log.entries.size(), 1u);
  EXPECT_EQ(ball_log.entries[0].other, "Floor");
  ASSERT_FALSE(ball_log.entries[0].contacts.empty());
  EXPECT_NEAR(ball_log.entries[0].contacts[0].normal.y, 1, 1e-3f);
  EXPECT_NEAR(ball_log.entries[0].contacts[0].point.y, 0, 0.02f);
  ASSERT_EQ(floor_log.entries.size(), 1u);
  EXPECT_EQ(floor_log.entries[0].other, "Ball");
  EXPECT_NEAR(floor_log.entries[0].contacts[0].normal.y, -1, 1e-3f);
  EXPECT_NEAR(ball.position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsContactTest, ListenerAddedLaterAndTriggersAreHeard) {
  SceneObject& zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
  zone.GetComponent<BoxCollider>()->isTrigger = true;
  Frames(1);
  ContactLog& zone_log = zone.AddComponent<ContactLog>();  // after its collider registered
  SceneObject& ball = Ball("Ball", {0, 3, 0}, 0.25f);
  ball.AddComponent<Rigidbody>();
  Frames(60);
  ASSERT_EQ(zone_log.entries.size(), 1u);
  EXPECT_TRUE(zone_log.entries[0].trigger);
  EXPECT_EQ(zone_log.entries[0].other, "Ball");
  EXPECT_LT(ball.position().y, -1);  // a trigger stops nothing
}

// While nobody listens, the contacts of a body in a trigger are not looked for at all; a
// listener that comes later, on either side, hears the body that already lies in it.
TEST_F(PhysicsContactTest, ABodyAlreadyInATriggerIsHeardByAListenerThatComesLater) {
  for (const bool on_the_trigger : {true, false}) {
    SCOPED_TRACE(on_the_trigger ? "listener on the trigger" : "listener on the body");
    SceneObject& zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone.GetComponent<BoxCollider>()->isTrigger = true;
    Rigidbody& ball = FloatingBall("Ball", {0, 0.2f, 0});
    Frames(10);
    ContactLog& log = (on_the_trigger ? zone : ball.object()).AddComponent<ContactLog>();
    Frames(3);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_TRUE(log.entries[0].trigger);
    EXPECT_EQ(log.entries[0].other, on_the_trigger ? "Ball" : "Zone");
    EXPECT_NEAR(ball.object().position().y, 0.2f, 1e-4f) << "a trigger pushes nothing";
    scene().DestroyNow(zone);
    scene().DestroyNow(ball.object());
  }
}

TEST_F(PhysicsContactTest, ListenersMayDestroyWhatTheyTouch) {
  Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  std::vector<SceneObject*> balls;
  for (int i = 0; i < 5; ++i) {
    SceneObject& ball = Ball("Ball" + std::to_string(i), {i * 1.0f, 1, 0}, 0.25f);
    ball.AddComponent<Rigidbody>();
    ContactLog& log = ball.AddComponent<ContactLog>();
    log.on_collision = [](ContactLog& self, const Collision& collision) {
      self.scene().DestroyNow(self.object());  // itself, while the step is reporting
      (void)collision;
    };
    balls.push_back(&ball);
  }
  Frames(60);
  EXPECT_EQ(scene().FindAny("Ball0"), nullptr);
  EXPECT_EQ(physics().stats().bodies, 0);
  EXPECT_EQ(physics().stats().colliders, 1);
}

}  // namespace
}  // namespace vork::physics_test
