// Sphere checks, overlaps, sphere sweeps and ray casts against the colliders of a scene.

#include <cmath>

#include "physics_fixture.h"

namespace vork::physics_test {
namespace {

class PhysicsQueryTest : public PhysicsTest {};

TEST_F(PhysicsQueryTest, SphereSweepListsInitialOverlapsFirstThenByDistance) {
  // Its centre is 0.3 away and the radii add up to 1.5, so the sweep starts inside it.
  Ball("Touching", {0.3f, 0, 0}, 0.5f);
  Box("Far", {0, 10, 0}, {2, 1, 2});
  Box("Near", {0, 4, 0}, {2, 1, 2});
  // Its nearest side is at x = 4.5, well outside the swept radius of 1. Far is made before Near,
  // so creation order would give the wrong list.
  Box("Aside", {5, 5, 0}, {1, 1, 1});
  const std::vector<RaycastHit> hits = physics().SphereCastAll({0, 0, 0}, 1, {0, 1, 0});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].object().name(), "Touching");
  // An initial overlap has no real point of impact: the distance is 0 and the normal simply
  // opposes the sweep, so going up gives (0, -1, 0).
  EXPECT_EQ(hits[0].distance, 0);
  EXPECT_EQ(hits[0].point, (Vector3{0, 0, 0}));
  EXPECT_EQ(hits[0].normal, (Vector3{0, -1, 0}));
  EXPECT_EQ(hits[1].object().name(), "Near");
  EXPECT_NEAR(hits[1].distance, 2.5f, 1e-4f);  // box bottom at 3.5, ball radius 1
  EXPECT_NEAR(hits[1].point.y, 3.5f, 1e-4f);
  EXPECT_NEAR(hits[1].normal.y, -1, 1e-4f);
  EXPECT_EQ(hits[2].object().name(), "Far");
  EXPECT_NEAR(hits[2].distance, 8.5f, 1e-4f);
}

TEST_F(PhysicsQueryTest, SphereSweepMeetsEdgesAndCapsules) {
  // The ball's centre passes 0.5 beside the box, so it meets the box's lower edge.
  Box("Edge", {1.5f, 5, 0}, {2, 2, 2});  // spans x 0.5..2.5, y 4..6
  std::vector<RaycastHit> hits = physics().SphereCastAll({0, 0, 0}, 1, {0, 1, 0});
  ASSERT_EQ(hits.size(), 1u);
  // The ball touches the edge (x 0.5, y 4) when its centre is at height 4 - sqrt(1 - 0.25).
  EXPECT_NEAR(hits[0].distance, 4 - std::sqrt(0.75f), 1e-4f);
  EXPECT_NEAR(hits[0].point.x, 0.5f, 1e-4f);
  EXPECT_NEAR(hits[0].point.y, 4, 1e-4f);

  // Removed at once and not at the end of the frame, since it would still lie in the way of the
  // next sweep.
  scene().DestroyNow(*scene().FindAny("Edge"));
  SceneObject& pole = Object("Pole", {0, 6, 0});
  CapsuleCollider& capsule = pole.AddComponent<CapsuleCollider>();
  capsule.radius = 0.5f;
  capsule.height = 3;
  capsule.direction = 0;  // lying along x
  hits = physics().SphereCastAll({0, 0, 0}, 1, {0, 1, 0});
  ASSERT_EQ(hits.size(), 1u);
  // The capsule's underside is at 6 - 0.5 = 5.5, and the ball's centre stops its radius of 1 below
  // that.
  EXPECT_NEAR(hits[0].distance, 4.5f, 1e-4f);
  EXPECT_NEAR(hits[0].point.y, 5.5f, 1e-4f);
}

TEST_F(PhysicsQueryTest, SphereSweepWithoutEndReachesFarColliders) {
  Box("Ceiling", {0, 500, 0}, {10, 1, 10});
  const std::vector<RaycastHit> hits =
      physics().SphereCastAll({0, 0, 0}, 0.5f, {0, 1, 0}, kUnlimited, kDefaultRaycastLayers);
  ASSERT_EQ(hits.size(), 1u);
  // The underside is at 499.5, less the radius of 0.5. The tolerance is wider because floats are
  // coarser at this size.
  EXPECT_NEAR(hits[0].distance, 499, 1e-2f);
}

TEST_F(PhysicsQueryTest, OverlapListsCollidersInCreationOrderWhereverTheyAre) {
  // Made in this order, placed so that distance or position would give another order.
  const char* names[] = {"C", "A", "D", "B"};
  // The farthest centre is 0.9 from the origin, so all four balls lie within reach of the query
  // sphere of radius 1.
  const Vector3 places[] = {{0.9f, 0, 0}, {-0.2f, 0, 0}, {0, 0.5f, 0}, {0, 0, -0.7f}};
  for (int i = 0; i < 4; ++i) Ball(names[i], places[i], 0.25f);
  auto names_of = [](const std::vector<Collider*>& found) {
    std::vector<std::string> list;
    for (Collider* c : found) list.push_back(c->object().name());
    return list;
  };
  const std::vector<std::string> expected = {"C", "A", "D", "B"};
  EXPECT_EQ(names_of(physics().OverlapSphere({0, 0, 0}, 1)), expected);
  Frames(3);
  scene().FindAny("A")->SetPosition({0.1f, 0.1f, 0});  // moving changes nothing
  // Switching C off and on again must not send it to the end of the list; its place comes from its
  // creation.
  scene().FindAny("C")->GetComponent<SphereCollider>()->SetEnabled(false);
  scene().FindAny("C")->GetComponent<SphereCollider>()->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(names_of(physics().OverlapSphere({0, 0, 0}, 1)), expected);
  // Asked twice without a change, to show that a query does not disturb the order for the next
  // one.
  EXPECT_EQ(names_of(physics().OverlapSphere({0, 0, 0}, 1)), expected);
}

TEST_F(PhysicsQueryTest, ChecksHonourTheLayerMask) {
  Ball("OnFive", {0, 0, 0}, 0.5f, 5);
  Ball("OnSix", {3, 0, 0}, 0.5f, 6);
  struct Case {
    Vector3 centre;
    std::uint32_t mask;
    bool touches;
  };
  // The balls have radius 0.5 and the query 1, so they touch up to a distance of 1.5. From (1.5,
  // 1.2, 0) both centres are 1.92 away, a miss; from (1.5, 0, 0) they are exactly 1.5 away, a hit.
  // A mask of 0 finds nothing.
  const Case cases[] = {
      {{0, 0, 0}, 1u << 5, true},
      {{0, 0, 0}, 1u << 6, false},
      {{3, 0, 0}, 1u << 6, true},
      {{3, 0, 0}, (1u << 5) | (1u << 0), false},
      {{1.5f, 1.2f, 0}, kAllLayers, false},
      {{1.5f, 0, 0}, kAllLayers, true},  // touching counts
      {{0, 0, 0}, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(physics().CheckSphere(c.centre, 1, c.mask), c.touches)
        << c.centre.x << " mask " << c.mask;
  }
  // Both balls are within 2 + 0.5 of the centre, so the mask alone makes the difference between
  // one and two.
  EXPECT_EQ(physics().OverlapSphere({1.5f, 0, 0}, 2, 1u << 6).size(), 1u);
  EXPECT_EQ(physics().OverlapSphere({1.5f, 0, 0}, 2).size(), 2u);
}

TEST_F(PhysicsQueryTest, QueriesSeeCollidersWhereTheyAreNow) {
  SceneObject& ball = Ball("Ball", {0, 0, 0}, 0.5f);
  EXPECT_TRUE(physics().CheckSphere({0, 0, 0}, 0.1f));
  ball.SetPosition({10, 0, 0});  // same frame, no step in between
  EXPECT_FALSE(physics().CheckSphere({0, 0, 0}, 0.1f));
  EXPECT_TRUE(physics().CheckSphere({10, 0, 0}, 0.1f));
  Frames(120);  // long enough to be taken for a collider that never moves
  ball.SetPosition({20, 0, 0});
  EXPECT_FALSE(physics().CheckSphere({10, 0, 0}, 0.1f));
  Frames(1);
  EXPECT_TRUE(physics().CheckSphere({20, 0, 0}, 0.1f));

  // Switching the collider off, and later the whole object, must show in the next query without a
  // frame.
  ball.GetComponent<SphereCollider>()->SetEnabled(false);
  EXPECT_FALSE(physics().CheckSphere({20, 0, 0}, 0.1f));
  ball.GetComponent<SphereCollider>()->SetEnabled(true);
  Frames(1);
  EXPECT_TRUE(physics().CheckSphere({20, 0, 0}, 0.1f));
  ball.SetActive(false);
  EXPECT_FALSE(physics().CheckSphere({20, 0, 0}, 0.1f));
  ball.SetActive(true);
  Frames(1);
  ball.SetLayer(kIgnoreRaycastLayer);
  Frames(1);
  EXPECT_FALSE(physics().CheckSphere({20, 0, 0}, 0.1f));  // default mask
  EXPECT_TRUE(physics().CheckSphere({20, 0, 0}, 0.1f, kAllLayers));
}

TEST_F(PhysicsQueryTest, WorldScaleAndParentsApply) {
  SceneObject& parent = Object("Parent", {5, 0, 0});
  parent.SetLocalScale({2, 2, 2});
  // A quarter turn about y carries the child's local +x to world -z.
  parent.SetLocalEulerAngles({0, 90, 0});
  SceneObject& child = Object("Child", {0, 0, 0}, 0, &parent);
  child.SetLocalPosition({1, 0, 0});                   // world (5, 0, -2) after the turn and scale
  child.AddComponent<BoxCollider>().size = {1, 1, 1};  // world 2 x 2 x 2
  // The box reaches to z = -3: a sphere at -2.9 is inside, while one at -3.1 with radius 0.05 ends
  // short of it.
  EXPECT_TRUE(physics().CheckSphere({5, 0, -2.9f}, 0.05f));
  EXPECT_FALSE(physics().CheckSphere({5, 0, -3.1f}, 0.05f));
  // This is where the child would be if the parent's turn and scale were ignored.
  EXPECT_FALSE(physics().CheckSphere({6, 0, 0}, 0.05f));
}

TEST_F(PhysicsQueryTest, RayFindsTheNearestHit) {
  // Made before the nearer box, so taking the first collider in creation order would fail the
  // test.
  Box("Far", {0, 0, 10}, {4, 4, 1});
  Box("Near", {0, 0, 5}, {4, 4, 1});
  Ball("Behind", {0, 0, -3}, 1);
  const std::optional<RaycastHit> hit = physics().Raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object().name(), "Near");
  EXPECT_NEAR(hit->distance, 4.5f, 1e-5f);
  EXPECT_NEAR(hit->point.z, 4.5f, 1e-5f);
  EXPECT_NEAR(hit->normal.z, -1, 1e-5f);
  // The near face is 4.5 away, beyond the limit of 4.
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 4));  // too short
  const std::optional<RaycastHit> back = physics().Raycast({0, 0, 0}, {0, 0, -1});
  ASSERT_TRUE(back);
  EXPECT_EQ(back->object().name(), "Behind");
  EXPECT_NEAR(back->distance, 2, 1e-5f);
  // A ray that starts inside a collider does not report that collider.
  EXPECT_FALSE(physics().Raycast({0, 0, -3}, {0, 1, 0}));  // starts inside the ball
}

TEST_F(PhysicsQueryTest, DefaultRayMaskSkipsIgnoreRaycast) {
  Box("Ignored", {0, 0, 3}, {4, 4, 1}, kIgnoreRaycastLayer);
  Box("Wall", {0, 0, 6}, {4, 4, 1});
  std::optional<RaycastHit> hit = physics().Raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object().name(), "Wall");
  hit = physics().Raycast({0, 0, 0}, {0, 0, 1}, kUnlimited, kAllLayers);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object().name(), "Ignored");
  EXPECT_FALSE(physics().CheckSphere({0, 0, 3}, 0.1f));
  // The sweep's default mask skips the ignored box as well, which leaves the wall.
  EXPECT_EQ(physics().SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}).size(), 1u);
}

TEST_F(PhysicsQueryTest, RaysMeetTurnedBoxesCapsulesAndMeshes) {
  SceneObject& turned = Box("Turned", {0, 0, 5}, {2, 2, 2});
  turned.SetEulerAngles({0, 45, 0});  // a corner points at the origin
  std::optional<RaycastHit> hit = physics().Raycast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  // The half diagonal of a 2 x 2 square is the root of 2, so the corner is about 3.59 away.
  EXPECT_NEAR(hit->distance, 5 - std::sqrt(2.0f), 1e-4f);
  scene().DestroyNow(turned);

  SceneObject& pole = Object("Pole", {0, 0, 5});
  pole.AddComponent<CapsuleCollider>();              // radius 0.5, height 2, upright
  hit = physics().Raycast({0, 0.8f, 0}, {0, 0, 1});  // into the upper cap
  ASSERT_TRUE(hit);
  // The upper cap is centred at y = 0.5, so the ray passes 0.3 above that centre. Half the chord
  // is the root of 0.25 - 0.09, or 0.4, and the hit is at 4.6.
  EXPECT_NEAR(hit->distance, 5 - std::sqrt(0.25f - 0.09f), 1e-4f);
  scene().DestroyNow(pole);

  Mesh floor;
  floor.positions = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
  // The two triangles share the diagonal x = z. The ray at (1, 1) and the sweep at (2, 2) both
  // come down on it, so a seam between the triangles would let them through.
  floor.submeshes.push_back({{0, 1, 2, 0, 2, 3}});
  SceneObject& ground = Object("Ground", {0, -2, 0});
  ground.AddComponent<MeshCollider>().SetMesh(floor);
  hit = physics().Raycast({1, 3, 1}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object().name(), "Ground");
  EXPECT_NEAR(hit->distance, 5, 1e-4f);
  EXPECT_NEAR(hit->normal.y, 1, 1e-4f);
  // The sphere's centre is 0.5 above the surface at y = -2, so a radius of 0.6 reaches it and 0.4
  // does not.
  EXPECT_TRUE(physics().CheckSphere({0, -1.5f, 0}, 0.6f));
  EXPECT_FALSE(physics().CheckSphere({0, -1.5f, 0}, 0.4f));
  const std::vector<RaycastHit> swept = physics().SphereCastAll({2, 3, 2}, 0.5f, {0, -1, 0});
  // The swept ball touches both triangles, yet the collider is listed once.
  ASSERT_EQ(swept.size(), 1u);
  EXPECT_NEAR(swept[0].distance, 4.5f, 1e-4f);
}

TEST_F(PhysicsQueryTest, ManyCollidersGoThroughTheBroadphaseWithTheSameAnswers) {
  // Enough colliders on the asked layers that the broadphase is walked instead of a list.
  for (int i = 0; i < 200; ++i) {
    // This makes 10 rows along z of 20 crates along x, 3 apart. Crate 40 is therefore at x = 0, z
    // = 6.
    Box("Crate" + std::to_string(i),
        {static_cast<float>(i % 20) * 3, 0, static_cast<float>(i / 20) * 3}, {1, 1, 1});
  }
  EXPECT_TRUE(physics().CheckSphere({3, 0, 3}, 0.6f));
  // The point is midway between four crates, whose nearest edges are about 1.41 away.
  EXPECT_FALSE(physics().CheckSphere({1.5f, 0, 1.5f}, 0.6f));
  // The crate at the centre counts, and so do its four neighbours, whose faces are 2.5 away. The
  // diagonal ones are about 3.54 away, outside 3.1.
  EXPECT_EQ(physics().OverlapSphere({3, 0, 3}, 3.1f).size(), 5u);
  const std::optional<RaycastHit> hit = physics().Raycast({-10, 0, 6}, {1, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object().name(), "Crate40");
  EXPECT_NEAR(hit->distance, 9.5f, 1e-4f);
  // The thin sweep runs along one row and meets its 20 crates, none from the rows 3 units to
  // either side.
  EXPECT_EQ(physics().SphereCastAll({-10, 0, 6}, 0.1f, {1, 0, 0}).size(), 20u);
}

TEST_F(PhysicsQueryTest, NonFiniteQueriesAreRefusedWithOneLine) {
  const float nan = std::nanf("");
  EXPECT_FALSE(physics().CheckSphere({nan, 0, 0}, 1));
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, nan, 1}));
  // Two bad queries were made, but a single line is expected between them.
  EXPECT_EQ(ErrorLogLines().size(), 1u);
}

}  // namespace
}  // namespace vork::physics_test

namespace vork::physics_test {

// A staff member's hit box is switched back on in the frame of a bite: queries see a collider
// switched on or off at once, whether it sat alone or beside others on one object tree.
TEST_F(PhysicsQueryTest, CollidersSwitchedOnOrOffAreSeenByTheNextQuery) {
  SceneObject& lone = Box("Lone", {0, 0, 0}, {0.3f, 0.3f, 0.3f});
  SceneObject& parent = Box("Parent", {5, 0, 0}, {1, 1, 1});
  SceneObject& child = scene().CreateObject("Child", &parent);
  // The child has no offset, so its box lies inside the parent's and both are found from (5, 0,
  // 0).
  child.AddComponent<BoxCollider>().size = {0.3f, 0.3f, 0.3f};
  for (SceneObject* object : {&lone, &child})
    object->GetComponent<BoxCollider>()->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(physics().OverlapSphere({0, 0, 0}, 1).size(), 0u);
  // The one hit left is the parent's own box, which stayed on.
  EXPECT_EQ(physics().OverlapSphere({5, 0, 0}, 1).size(), 1u);

  // No frame runs before the queries below, so an answer remembered from the switched-off state
  // would show up as a wrong count.
  for (SceneObject* object : {&lone, &child}) object->GetComponent<BoxCollider>()->SetEnabled(true);
  EXPECT_EQ(physics().OverlapSphere({0, 0, 0}, 1).size(), 1u);
  // The sweep is almost without length and finds the two boxes as initial overlaps.
  EXPECT_EQ(physics().SphereCastAll({5, 0, 0}, 1, {0, 1, 0}, 0.01f).size(), 2u);

  // Switching the parent off takes the child's collider with it, though that collider is itself
  // still enabled.
  parent.SetActive(false);
  EXPECT_EQ(physics().OverlapSphere({5, 0, 0}, 1).size(), 0u);
}

}  // namespace vork::physics_test
