// Rigid bodies: gravity and the pose written back, forces and explosions, kinematic bodies, the
// layer collision matrix and refused values.

#include <algorithm>
#include <cmath>

#include "physics_fixture.h"

namespace vork::physics_test {
namespace {

class PhysicsBodyTest : public PhysicsTest {};

TEST_F(PhysicsBodyTest, SimulatedBodyFallsAndWritesItsPoseBack) {
  // The parent stands at x = 10, so a world pose written back as if it were local would put the
  // ball in the wrong place.
  SceneObject& holder = Object("Holder", {10, 0, 0});
  SceneObject& ball = Object("Ball", {0, 0, 0}, 0, &holder);
  ball.SetLocalPosition({0, 0, 0});
  ball.AddComponent<SphereCollider>();
  Rigidbody& body = ball.AddComponent<Rigidbody>();
  Frames(50);  // one second
  // Semi-implicit Euler over 50 steps of 0.02 s: y = -g dt² n (n + 1) / 2.
  EXPECT_NEAR(ball.position().y, -9.81f * 0.0004f * 50 * 51 / 2, 1e-3f);
  EXPECT_NEAR(ball.position().x, 10, 1e-4f);
  // Fifty steps each add 9.81 * 0.02 to the downward speed, which makes 9.81 after the full
  // second.
  EXPECT_NEAR(body.velocity().y, -9.81f, 1e-3f);
  EXPECT_NEAR(body.worldCenterOfMass().y, ball.position().y, 1e-5f);
}

TEST_F(PhysicsBodyTest, ExplosionPushesAlongTheLiftedDirectionAndFallsOffWithDistance) {
  struct Case {
    float distance;  // of the centre of mass from the blast centre, along +x
    float mass;
  };
  const Case cases[] = {{0, 1}, {2, 1}, {4, 1}, {6, 2}, {7.9f, 1}, {8.5f, 1}};
  const float force = 100, radius = 8, upwards = 3;
  std::vector<Rigidbody*> bodies;
  for (const Case& c : cases) {
    // Each far from the others, with its own blast centre.
    const Vector3 centre{0, 0, 100.0f * bodies.size()};
    Rigidbody& body = FloatingBall("Piece", centre + Vector3{c.distance, 0, 0}, 0.1f);
    // The mass is set before the blast and differs in one case, to show that the push is divided
    // by it.
    body.mass = c.mass;
    body.AddExplosionForce(force, centre, radius, upwards);
    bodies.push_back(&body);
  }
  Frames(1);
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    const Case& c = cases[i];
    Vector3 expected;
    // A body beyond the radius, such as the one at 8.5, is expected to stay at rest.
    if (c.distance <= radius) {
      const Vector3 direction = Vector3{c.distance, upwards, 0}.Normalized();
      // The lift bends the direction but not the falloff, which uses the true distance. At
      // distance 2 the direction is (2, 3, 0) normalised and the speed 100 * 0.75 * 0.02 = 1.5,
      // giving about (0.83, 1.25, 0). At distance 0 the push is straight up.
      expected = direction * (force * (1 - c.distance / radius) * 0.02f / c.mass);
    }
    const Vector3 v = bodies[i]->velocity();
    EXPECT_NEAR(v.x, expected.x, 1e-4f) << "distance " << c.distance;
    EXPECT_NEAR(v.y, expected.y, 1e-4f) << "distance " << c.distance;
    EXPECT_NEAR(v.z, expected.z, 1e-4f) << "distance " << c.distance;
  }
}

TEST_F(PhysicsBodyTest, ForceModes) {
  struct Case {
    ForceMode mode;
    float mass;
    float expected_speed;
  };
  // With mass 2 and a push of 10 the expected speeds are 0.1, 0.2, 5 and 10. The first two modes
  // are scaled by the step of 0.02 s, the last two act in full, and just force and impulse are
  // divided by the mass.
  const Case cases[] = {{ForceMode::kForce, 2, 10 * 0.02f / 2},
                        {ForceMode::kAcceleration, 2, 10 * 0.02f},
                        {ForceMode::kImpulse, 2, 10 / 2.0f},
                        {ForceMode::kVelocityChange, 2, 10}};
  std::vector<Rigidbody*> bodies;
  for (const Case& c : cases) {
    Rigidbody& body = FloatingBall("Piece", {10.0f * bodies.size(), 0, 0});
    body.mass = c.mass;
    body.AddForce({0, 0, 10}, c.mode);
    bodies.push_back(&body);
  }
  Frames(1);
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    EXPECT_NEAR(bodies[i]->velocity().z, cases[i].expected_speed, 1e-4f) << i;
  }
  Frames(1);  // a force acts over one step only
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    EXPECT_NEAR(bodies[i]->velocity().z, cases[i].expected_speed, 1e-4f) << i;
  }
}

TEST_F(PhysicsBodyTest, KinematicBodiesIgnoreForcesAndFollowTheirTransform) {
  Rigidbody& body = FloatingBall("Lift", {0, 0, 0});
  body.isKinematic = true;
  // FloatingBall switches gravity off, so it is switched on again here to show that a kinematic
  // body ignores that too.
  body.useGravity = true;
  body.AddForce({0, 1000, 0});
  body.AddExplosionForce(1000, {0, -1, 0}, 10);
  body.SetVelocity({5, 0, 0});
  Frames(10);
  // The comparison is exact: neither gravity, the forces nor the set velocity may move the body at
  // all.
  EXPECT_EQ(body.object().position(), Vector3::Zero());
  body.object().SetPosition({0, 2, 0});
  Frames(1);
  EXPECT_EQ(body.object().position(), (Vector3{0, 2, 0}));
  EXPECT_TRUE(physics().CheckSphere({0, 2, 0}, 0.05f));

  // Switched to simulated it falls; back to kinematic it stays where it is put.
  body.isKinematic = false;
  // Ten steps of free fall make about 0.22 units, comfortably more than the 0.05 asked for.
  Frames(10);
  EXPECT_LT(body.object().position().y, 2 - 0.05f);
  body.isKinematic = true;
  body.object().SetPosition({0, 5, 0});
  Frames(10);
  EXPECT_EQ(body.object().position(), (Vector3{0, 5, 0}));
  // Neither the speed from the fall nor the jump to y = 5 may remain as a velocity.
  EXPECT_EQ(body.velocity(), Vector3::Zero());
}

TEST_F(PhysicsBodyTest, FrozenBoneIsOutOfTheSimulationUntilThrown) {
  // The staff's death: kinematic bodies with colliders off become simulated and thrown.
  SceneObject& bone = Ball("Bone", {0, 5, 0}, 0.2f);
  SphereCollider& collider = *bone.GetComponent<SphereCollider>();
  Rigidbody& body = bone.AddComponent<Rigidbody>();
  body.isKinematic = true;
  collider.SetEnabled(false);
  Frames(3);
  EXPECT_EQ(physics().stats().simulated_bodies, 0);  // frozen: out of the simulation
  body.isKinematic = false;
  body.continuousCollision = true;
  body.useGravity = false;
  // The force is given while the collider is still off and must survive until it is switched on.
  // Acting for one step it gives 500 * 0.02 = 10.
  body.AddForce({500, 0, 0});
  collider.SetEnabled(true);
  Frames(1);
  EXPECT_NEAR(body.velocity().x, 500 * 0.02f, 1e-3f);
  EXPECT_EQ(physics().stats().simulated_bodies, 1);
}

TEST_F(PhysicsBodyTest, LayerCollisionMatrixDecidesWhoFallsThrough) {
  const int kBallLayer = 8, kFloorLayer = 9;
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, kFloorLayer);
  SceneObject& kept = Ball("Kept", {0, 1, 0}, 0.5f, kBallLayer);
  kept.AddComponent<Rigidbody>();
  // Kept was made before this call and Dropped is made after it, so the rule must reach existing
  // colliders as well as new ones.
  physics().SetLayerCollision(kBallLayer, kFloorLayer, false);
  // The layers are asked in the opposite order, because the rule holds for the pair and not for a
  // direction.
  EXPECT_FALSE(physics().LayersCollide(kFloorLayer, kBallLayer));
  SceneObject& dropped = Ball("Dropped", {5, 1, 0}, 0.5f, kBallLayer);
  dropped.AddComponent<Rigidbody>();
  Frames(60);
  EXPECT_LT(kept.position().y, -2);
  EXPECT_LT(dropped.position().y, -2);
  // Queries ignore the matrix.
  EXPECT_TRUE(physics().CheckSphere({0, 0, 0}, 0.1f, 1u << kFloorLayer));

  physics().SetLayerCollision(kBallLayer, kFloorLayer, true);
  // A new ball is needed, as the other two are already below the floor. It should come to rest at
  // its radius, 0.5.
  SceneObject& landed = Ball("Landed", {-5, 1, 0}, 0.5f, kBallLayer);
  landed.AddComponent<Rigidbody>();
  Frames(90);
  EXPECT_NEAR(landed.position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsBodyTest, CompoundBodyBalancesOnItsColliders) {
  SceneObject& root = Object("Crate", {0, 0, 0});
  Rigidbody& body = root.AddComponent<Rigidbody>();
  body.useGravity = false;
  SceneObject& big = Object("Big", {0, 0, 0}, 0, &root);
  big.AddComponent<BoxCollider>().size = {2, 2, 2};  // volume 8 at x = 0
  SceneObject& small = Object("Small", {3, 0, 0}, 0, &root);
  small.AddComponent<BoxCollider>().size = {2, 1, 1};  // volume 2 at x = 3
  // The colliders are weighted by volume: (8 * 0 + 2 * 3) / 10 = 0.6. No frame has run, so the
  // value must be current as soon as the colliders are added.
  EXPECT_NEAR(body.worldCenterOfMass().x, 3 * 2 / 10.0f, 1e-5f);
  EXPECT_EQ(big.GetComponent<BoxCollider>()->attachedRigidbody(), &body);
  EXPECT_EQ(&small.GetComponent<BoxCollider>()->bodyObject(), &root);
  Frames(5);
  // The centre of mass is 0.6 away from the object's origin; mixing up the two would shift the
  // crate.
  EXPECT_EQ(root.position(), Vector3::Zero());  // the pose written back is the object's own
  EXPECT_TRUE(physics().CheckSphere({3.9f, 0, 0}, 0.05f));
}

TEST_F(PhysicsBodyTest, NonFiniteValuesAreRefusedWithOneLineNamingTheObject) {
  Rigidbody& body = FloatingBall("Crate", {0, 0, 0});
  const float nan = std::nanf(""), inf = INFINITY;
  struct Act {
    std::function<void()> act;
    const char* refused;  // what the line says was refused
  };
  const Act acts[] = {
      {[&] { body.SetVelocity({nan, 0, 0}); }, "velocity"},
      {[&] { body.SetAngularVelocity({0, inf, 0}); }, "angular velocity"},
      {[&] { body.AddForce({0, 0, inf}); }, "force"},
      {[&] { body.AddForce({nan, 0, 0}, ForceMode::kImpulse); }, "force"},
      {[&] { body.AddExplosionForce(nan, {0, 0, 0}, 5); }, "explosion force"},
      {[&] { body.AddExplosionForce(10, {inf, 0, 0}, 5); }, "explosion force"},
  };
  for (const Act& act : acts) {
    SCOPED_TRACE(act.refused);
    // Cleared for each call, so every refusal has to produce exactly one line of its own.
    ClearErrorLog();
    act.act();
    EXPECT_EQ(ErrorLogLines(), std::vector<std::string>{"Rigidbody on \"Crate\": non-finite " +
                                                        std::string(act.refused) + " refused"});
  }
  ClearErrorLog();
  body.object().SetPosition({nan, 0, 0});  // refused by the scene itself
  EXPECT_EQ(ErrorLogLines().size(), 1u);
  // Steps are run after the refusals to show that no bad value was stored and takes effect later.
  Frames(3);
  EXPECT_TRUE(body.object().position().IsFinite());
  EXPECT_EQ(body.velocity(), Vector3::Zero());
  EXPECT_EQ(body.object().position(), Vector3::Zero());
}

// What the physics cannot take is left out (or made do with) and said once, naming the
// component and its object.
TEST_F(PhysicsBodyTest, PartsThePhysicsCannotTakeAreNamedOnce) {
  Rigidbody& weightless = FloatingBall("Crate", {0, 0, 0});
  weightless.mass = 0;
  Box("Wall", {5, 0, 0}, {-1, 1, 1});
  Mesh floor;
  floor.positions = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}};
  floor.submeshes.push_back({{0, 1, 2}});
  SceneObject& ramp = Object("Ramp", {0, 0, 5});
  ramp.AddComponent<MeshCollider>().SetMesh(floor);
  // The mesh is refused because this body is simulated; gravity is off, which does not make it
  // kinematic.
  ramp.AddComponent<Rigidbody>().useGravity = false;
  // Several frames run so that a complaint repeated on each step would appear as extra lines.
  Frames(3);
  std::vector<std::string> lines = ErrorLogLines();
  // Sorted so that the test does not depend on which part is complained about first.
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "BoxCollider on \"Wall\": unusable shape (non-finite, negative or empty); "
                       "the collider is left out of the physics",
                       "MeshCollider on \"Ramp\": a mesh collider cannot move with a simulated "
                       "rigid body; left out",
                       "Rigidbody on \"Crate\": mass 0.000000 refused (it must be above 0); 1 is "
                       "used",
                   }));
}


}  // namespace
}  // namespace vork::physics_test
