// Walls and doors that the creature knocks down: which crumble and which just vanish, which
// way the pre-broken copy lies, the blast, the ten seconds the debris lies about, the gap it
// opens for the staff's paths, and the kick of debris the creature walks into.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creature/attack_fixture.h"
#include "creature/break_apart.h"
#include "platform/nav/nav_world.h"

namespace vork::attack_test {
namespace {

class BreakingTest : public AttackTest {};

TEST_F(BreakingTest, LongWallsCrumbleIntoACopyLyingTheirWayAndShortOnesVanish) {
  struct Case {
    const char* what;
    Vector3 size;  // full size of the wall
    bool crumbles;
    float copy_yaw;  // (degrees) the copy is modelled running along z
  };
  const Case cases[] = {
      {"short", {1.8f, 5, 0.3f}, false, 0},
      {"along x", {3, 5, 0.3f}, true, 90},
      {"along z", {0.3f, 5, 3}, true, 0},
      {"along z, just over the cut", {0.3f, 5, 2.24f}, true, 0},
      {"along z, just under the cut", {0.3f, 5, 2.19f}, true, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject* wall = nullptr;
    Load([&](Scene& scene) { wall = &Wall(scene, {0, 2.5f, 3.2f}, c.size); });
    const ObjectRef held = wall;
    creature().Attack();
    if (!c.crumbles) {
      EXPECT_FALSE(wall->activeSelf()) << "gone at once, without debris";
      Step();
      EXPECT_TRUE(held) << "switched off, not destroyed";
      EXPECT_EQ(scene().Find("brokenWall(Clone)"), nullptr);
      continue;
    }
    Step();
    EXPECT_FALSE(held) << "replaced in the first frame after the blow";
    SceneObject* copy = scene().Find("brokenWall(Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_NEAR(copy->eulerAngles().y, c.copy_yaw, 1e-3f);
    EXPECT_EQ(copy->position(), Vector3(0, 2.5f, 3.2f));
  }
}

TEST_F(BreakingTest, OnlyWallsInReachOfTheBreakPointBreakAndNoneWithoutOneNearTheCreature) {
  struct Case {
    const char* what;
    std::vector<Vector3> walls;  // centres of walls 3 long along x
    int broken;
  };
  const Case cases[] = {
      {"one ahead", {{0, 2.5f, 3.2f}}, 1},
      {"ahead and far ahead", {{0, 2.5f, 3.2f}, {0, 2.5f, 9}}, 1},
      {"two side by side ahead", {{-1.6f, 2.5f, 3.2f}, {1.6f, 2.5f, 3.2f}}, 2},
      // Within 4 of the break point but more than 4 from the creature: the creature's own
      // check finds no wall, so nothing breaks.
      {"only near the break point", {{0, 2.5f, 6.2f}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load([&](Scene& scene) {
      for (const Vector3& at : c.walls) Wall(scene, at, {3, 5, 0.3f});
    });
    creature().Attack();
    Step();
    int copies = 0;
    for (SceneObject* object : scene().Objects()) copies += object->name() == "brokenWall(Clone)";
    EXPECT_EQ(copies, c.broken);
  }
}

// The blast throws the loose chunks away from the break point; a piece without a body stays.
// Ten seconds later the whole copy is gone.
TEST_F(BreakingTest, DebrisFliesFromTheBreakPointAndIsGoneTenSecondsLater) {
  Load([](Scene& scene) { Wall(scene, {0, 2.5f, 3.4f}, {3, 5, 0.3f}); });
  creature().Attack();
  Step();
  SceneObject* copy = scene().Find("brokenWall(Clone)");
  ASSERT_NE(copy, nullptr);
  const ObjectRef held = copy;
  std::vector<std::pair<ObjectRef, Vector3>> chunks;
  for (SceneObject* piece : copy->children()) chunks.push_back({piece, piece->position()});
  const AudioSource* crumble = copy->GetComponent<AudioSource>();
  ASSERT_NE(crumble, nullptr);
  EXPECT_EQ(crumble->spatialBlend(), 1);
  EXPECT_GE(crumble->pitch(), 0.5f);
  EXPECT_LE(crumble->pitch(), 1.25f);

  Step(6);
  for (const auto& [piece, start] : chunks) {
    const Vector3 moved = piece->position() - start;
    if (piece->name() == "fixedChunk") {
      EXPECT_EQ(moved, Vector3::Zero());
      continue;
    }
    EXPECT_GT(moved.z, 0.05f) << "away from the creature";
    EXPECT_GT(moved.y, 0.05f) << "lifted, as from below the break point";
  }
  // Counted from the frame of the break, the first above.
  Step(594 - 6);
  EXPECT_TRUE(held) << "9.9 s";
  Step(7);
  EXPECT_FALSE(held) << "10.02 s";
  EXPECT_EQ(scene().FindAny("chunk"), nullptr);
  EXPECT_EQ(scene().FindAny("fixedChunk"), nullptr);
}

TEST_F(BreakingTest, ABreakableDoorBecomesTheBrokenDoorTurnedAsItStood) {
  for (const float yaw : {0.0f, 90.0f}) {
    SCOPED_TRACE(yaw);
    SceneObject* door = nullptr;
    Load([&](Scene& scene) {
      door = &Wall(scene, {0, 2.5f, 4.2f}, {3, 5, 0.2f}, kBreakableDoorLayer);
      door->SetEulerAngles({0, yaw, 0});
    });
    const ObjectRef held = door;
    creature().Attack();
    Step();
    EXPECT_FALSE(held);
    SceneObject* copy = scene().Find("brokenDoor(Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_NEAR(copy->eulerAngles().y, yaw, 1e-3f);
    EXPECT_EQ(scene().Find("brokenWall(Clone)"), nullptr);
  }
}

// A corridor 3 wide closed by a wall across it: the staff's paths run through the gap from the
// frame in which the wall comes down.
TEST_F(BreakingTest, TheGapOpensForTheStaffsPathsInTheFrameTheWallBreaks) {
  const Vector3 behind(0, 0, -6), beyond(0, 0, 10);
  Load([](Scene& scene) {
    SceneObject* floor = scene.FindAny("Floor");
    floor->GetComponent<NavFloor>()->SetEnabled(false);
    scene.DestroyNow(*floor->GetComponent<NavFloor>());
    floor->AddComponent<NavFloor>(Vector3(3, 1, 40));
    Wall(scene, {0, 2.5f, 3.4f}, {3.2f, 5, 0.3f});
  });
  NavWorld& nav = scene().Service<NavWorld>();
  Step(2);
  ASSERT_TRUE(nav.built());
  ASSERT_FALSE(nav.IsReachable(behind, beyond));

  creature().Attack();
  EXPECT_FALSE(nav.IsReachable(behind, beyond)) << "the wall stands until it breaks";
  Step();
  ASSERT_NE(scene().Find("brokenWall(Clone)"), nullptr);
  EXPECT_TRUE(nav.IsReachable(behind, beyond));
}

TEST_F(BreakingTest, WalkingIntoLooseDebrisKicksItAlongTheFloor) {
  struct Case {
    const char* what;
    bool kinematic;
    bool tag_on_collider;  // "dwall" on the collider's own object
    bool tag_on_body;      // "dwall" on the body's object, the collider on a child of it
    Vector3 walk;
    Vector3 velocity;  // (units / s) just after the touch
  };
  const Case cases[] = {
      {"loose debris", false, true, false, {0, 0, 1}, {0, 0, 35}},
      {"loose debris, walked into aslant", false, true, false, {0.6f, 0, 0.8f}, {21, 0, 28}},
      {"a kinematic piece", true, true, false, {0, 0, 1}, {0, 0, 0}},
      {"an untagged body", false, false, false, {0, 0, 1}, {0, 0, 0}},
      {"tagged only on its body", false, false, true, {0, 0, 1}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rigidbody* body = nullptr;
    Load([&](Scene& scene) {
      SceneObject& crate = scene.CreateObject("crate");
      crate.SetPosition({0, 0.5f, 1.6f});
      body = &crate.AddComponent<Rigidbody>();
      body->isKinematic = c.kinematic;
      body->useGravity = false;
      if (c.tag_on_body) crate.SetTag("dwall");
      SceneObject& shape = scene.CreateObject("shape", &crate);
      if (c.tag_on_collider) shape.SetTag("dwall");
      shape.AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    });
    creature().controller->Move(c.walk);
    const Vector3 v = body->velocity();
    EXPECT_NEAR(v.x, c.velocity.x, 1e-3f);
    EXPECT_NEAR(v.y, c.velocity.y, 1e-3f);
    EXPECT_NEAR(v.z, c.velocity.z, 1e-3f);
  }
}

}  // namespace
}  // namespace vork::attack_test
