// What a staff member makes of the creature: its two ranges, its line of sight, and what it
// does with them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "personnel/staff_fixture.h"

namespace vork::staff_test {
namespace {

struct SightCase {
  const char* what;
  Vector3 bodyPoint;  // where the sight line looks, from the creature's root
  bool wallBetween;
  bool wallBehind;
  int wallLayer;        // of the wall between
  std::string wallTag;  // of the wall between
  bool memberBetween;   // another staff member stands in the line
  bool sees;
};

// The member stands 10 units in front of a creature whose hide is a 2-unit cube on the floor.
// The ray leaves one unit above the member's feet but runs parallel to the line from the feet
// to the body point, so a body point high above the feet sends it over the hide.
const SightCase kSightCases[] = {
    {"the ray meets the creature's hide", {0, 0, 0}, false, false, kWallLayer, "", false, true},
    {"a wall stands between", {0, 0, 0}, true, false, kWallLayer, "", false, false},
    {"the ray flies over the hide into a wall behind",
     {0, 1.5f, 0},
     false,
     true,
     kWallLayer,
     "",
     false,
     false},
    {"the ray flies over the hide into nothing",
     {0, 1.5f, 0},
     false,
     false,
     kWallLayer,
     "",
     false,
     true},
    {"a wall on a layer the view leaves out", {0, 0, 0}, true, false, 4, "", false, true},
    {"an untagged collider on the creature's layer",
     {0, 0, 0},
     true,
     false,
     kCreatureLayer,
     "",
     false,
     false},
    {"a tagged collider of the creature's in front of it",
     {0, 0, 0},
     true,
     false,
     kCreatureLayer,
     "VorkTesk",
     false,
     true},
    {"another member stands in the line", {0, 0, 0}, false, false, kWallLayer, "", true, true},
};

TEST(StaffSightTest, TheLineOfSightIsBlockedOnlyByWhatItHitsFirstIfThatIsNotTheCreature) {
  for (const SightCase& c : kSightCases) {
    SCOPED_TRACE(c.what);
    CreatureShape shape;
    shape.bodyPoint = c.bodyPoint;
    StaffWorld world(shape);
    if (c.wallBetween) {
      SceneObject& wall = world.AddWall({0, 1.5f, -5}, {6, 3, 0.3f}, c.wallLayer);
      if (!c.wallTag.empty()) wall.SetTag(c.wallTag);
    }
    if (c.wallBehind) world.AddWall({0, 5, 3}, {20, 10, 0.3f});
    if (c.memberBetween) world.Spawn({0, 0, -5}, "scientist");
    VorkScript& staff = world.Spawn({0, 0, -10});
    staff.dontFollowIfCantSee = true;
    world.Step(2);
    EXPECT_EQ(staff.playerInSightRange, c.sees);
    EXPECT_EQ(ErrorLogLines(), std::vector<std::string>{});
  }
}

// Without the need to see, the ranges alone count, walls or not.
TEST_F(StaffTest, WithoutTheNeedToSeeAWallHidesNothing) {
  AddWall({0, 1.5f, -5}, {6, 3, 0.3f});
  VorkScript& staff = Spawn({0, 0, -10});
  staff.dontFollowIfCantSee = false;
  Step(2);
  EXPECT_TRUE(staff.playerInSightRange);
}

struct RangeCase {
  const char* what;
  float distance;  // (units) from the creature's hide to the member
  float sightRange;
  float attackRange;
  bool sight;
  bool attack;
};

TEST(StaffSightTest, RangesReachTheNearestPartOfTheCreature) {
  const RangeCase cases[] = {
      {"inside both", 1, 15, 1.5f, true, true},
      {"inside sight only", 5, 15, 1.5f, true, false},
      {"just outside sight", 15.5f, 15, 1.5f, false, false},
      {"inside attack but outside sight", 3, 2, 5, false, true},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.what);
    StaffWorld world;
    // The hide's front face lies at z = -1.
    VorkScript& staff = world.Spawn({0, 0, -1 - c.distance});
    staff.sightRange = c.sightRange;
    staff.attackRange = c.attackRange;
    world.Step(2);
    EXPECT_EQ(staff.playerInSightRange, c.sight);
    EXPECT_EQ(staff.playerInAttackRange, c.attack);
  }
}

// A guard shoots only along a clear line, unless the creature is on top of it.
TEST(StaffSightTest, AGuardNeedsALineOfFireExceptAtPointBlank) {
  struct GuardCase {
    float distance;  // (units) from the hide
    bool attack;
  };
  for (const GuardCase& c : {GuardCase{1.5f, true}, GuardCase{3, false}, GuardCase{8, false}}) {
    SCOPED_TRACE(c.distance);
    CreatureShape shape;
    shape.bodyPoint = {0, 6, 0};  // every ray flies over the hide into the wall behind
    StaffWorld world(shape);
    world.AddWall({0, 15, 3}, {20, 30, 0.3f});
    VorkScript& guard = world.Spawn({0, 0, -1 - c.distance}, "vorkGuard");
    guard.attackRange = 12;
    world.Step(2);
    EXPECT_TRUE(guard.playerInSightRange);
    EXPECT_EQ(guard.playerInAttackRange, c.attack);
  }
}

// In attack range but out of sight range the member does nothing at all, even after the
// escape: no chase, no patrol.
TEST_F(StaffTest, InAttackRangeButOutOfSightRangeTheMemberDoesNothing) {
  movement().hasEscaped = true;
  VorkScript& staff = Spawn({0, 0, -4});
  staff.sightRange = 2;
  staff.attackRange = 5;
  Step(30);
  EXPECT_FALSE(staff.playerInSightRange);
  EXPECT_TRUE(staff.playerInAttackRange);
  EXPECT_FALSE(WalkPointSet(staff));
  EXPECT_FALSE(staff.agent->hasPath());
  EXPECT_NEAR(staff.object().position().z, -4, 0.05f);
}

// A wall hides the creature from one who must see it: it wanders instead.
TEST_F(StaffTest, HiddenByAWallAMemberThatMustSeePatrols) {
  movement().hasEscaped = true;
  AddWall({0, 1.5f, -5}, {6, 3, 0.3f});
  VorkScript& staff = Spawn({0, 0, -10});
  staff.dontFollowIfCantSee = true;
  // Walk points off the floor are dropped; a few frames find one on it.
  for (int frame = 0; frame < 30 && !WalkPointSet(staff); ++frame) Step();
  EXPECT_FALSE(staff.playerInSightRange);
  ASSERT_TRUE(WalkPointSet(staff));
  EXPECT_EQ(staff.agent->destination().x, staff.walkPoint.x);
}

// Before the escape a member in sight stands; once the creature is out, it comes for it.
TEST_F(StaffTest, StaffChaseTheCreatureOnlyOnceItHasEscaped) {
  VorkScript& staff = Spawn({0, 0, -10});
  Step(60);
  EXPECT_TRUE(staff.playerInSightRange);
  EXPECT_EQ(Field(staff, "hasExited"), "false");
  EXPECT_FALSE(staff.agent->hasPath());
  EXPECT_NEAR(staff.object().position().z, -10, 0.05f);

  movement().hasEscaped = true;
  Step(1);
  EXPECT_EQ(Field(staff, "hasExited"), "true");
  Step(1);
  EXPECT_TRUE(staff.agent->hasPath());
  EXPECT_NEAR(staff.agent->destination().x, kCreatureAt.x, 0.2f);
  EXPECT_NEAR(staff.agent->destination().z, kCreatureAt.z, 0.2f);
  StepSeconds(1);
  EXPECT_LT(staff.object().position().z, -10 + 3.5f) << "walks at its speed of 3.5 units/s";
  EXPECT_GT(staff.object().position().z, -10 + 1.5f);

  // It follows the creature where it goes.
  creature().SetPosition({8, 0, 0});
  Step(2);
  EXPECT_NEAR(staff.agent->destination().x, 8, 0.2f);
}

// HasExit lets a member out of its waiting without the creature's escape.
TEST_F(StaffTest, HasExitReleasesAWaitingMember) {
  VorkScript& staff = Spawn({0, 0, -10});
  staff.HasExit();
  Step(2);
  EXPECT_TRUE(staff.agent->hasPath());
}

}  // namespace
}  // namespace vork::staff_test
