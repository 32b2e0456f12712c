// Staff wandering the facility once the creature is out: walk points, their ground, their
// pull towards the camera, and giving up a destination that never changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "personnel/staff_fixture.h"

namespace vork::staff_test {
namespace {

constexpr int kGroundLayer = 4;  // a layer only the tests' slabs use

// A member far from the creature's notice, free to patrol.
VorkScript& Wanderer(StaffWorld& world, Vector3 at) {
  world.movement().hasEscaped = true;
  VorkScript& staff = world.Spawn(at);
  staff.sightRange = 0.5f;
  staff.attackRange = 0.1f;
  return staff;
}

// Ground is looked for at most 2 units straight below a walk point (the member's own height).
TEST(StaffPatrolTest, AWalkPointNeedsGroundWithinTwoUnitsBelowIt) {
  struct GroundCase {
    const char* what;
    bool slab;
    float slabTop;  // (units) height of the ground slab's top
    bool set;
  };
  const GroundCase cases[] = {
      {"no ground at all", false, 0, false},
      {"ground 1.5 below", true, -1.4f, true},
      {"ground 2.5 below", true, -2.4f, false},
  };
  for (const GroundCase& c : cases) {
    SCOPED_TRACE(c.what);
    StaffWorld world;
    if (c.slab) world.AddWall({0, c.slabTop - 0.5f, 0}, {200, 1, 200}, kGroundLayer);
    VorkScript& staff = Wanderer(world, {10, 0, 10});
    staff.whatIsGround = Bit(kGroundLayer);
    // The walk point is searched afresh in every patrol frame until one has ground.
    std::vector<Vector3> searched;
    for (int frame = 0; frame < 5; ++frame) {
      world.Step();
      searched.push_back(staff.walkPoint);
    }
    EXPECT_EQ(StaffWorld::WalkPointSet(staff), c.set);
    const bool moved_on = searched[1] != searched[2] && searched[2] != searched[3];
    EXPECT_EQ(moved_on, !c.set) << "a dropped point is searched again in the next frame";
    EXPECT_EQ(staff.agent->hasPath(), c.set);
    EXPECT_EQ(ErrorLogLines(), std::vector<std::string>{});
  }
}

// Every walk point lies within 25 units of the member on each axis, shifted 5 units towards
// the camera's side; on average the shift is all that remains.
TEST(StaffPatrolTest, WalkPointsLeanTowardsTheCamera) {
  struct BiasCase {
    Vector3 member;  // the camera stands at (0, 4, -9)
    Vector3 lean;
  };
  for (const BiasCase& c : {BiasCase{{10, 0, 10}, {-5, 0, -5}}, BiasCase{{-10, 0, -20}, {5, 0, 5}},
                            BiasCase{{10, 0, -20}, {-5, 0, 5}}}) {
    SCOPED_TRACE(FormatValue(Value(c.member)));
    StaffWorld world;
    VorkScript& staff = Wanderer(world, c.member);
    staff.whatIsGround = Bit(kGroundLayer);  // nothing there: a new search every frame
    world.Step();
    const Vector3 at = staff.object().position();
    Vector3 sum;
    constexpr int kSearches = 600;
    for (int i = 0; i < kSearches; ++i) {
      world.Step();
      const Vector3 offset = staff.walkPoint - at;
      ASSERT_LE(std::abs(offset.x - c.lean.x), 25.001f);
      ASSERT_LE(std::abs(offset.z - c.lean.z), 25.001f);
      ASSERT_EQ(offset.y, 0);
      sum += offset;
    }
    const Vector3 mean = sum / kSearches;
    EXPECT_NEAR(mean.x, c.lean.x, 2);
    EXPECT_NEAR(mean.z, c.lean.z, 2);
  }
}

// A member walks to its point and, once within a unit of it, picks the next.
TEST_F(StaffTest, APatrolWalksToItsPointThenPicksAnother) {
  VorkScript& staff = Wanderer(*this, {0, 0, -10});
  Step(2);
  ASSERT_TRUE(WalkPointSet(staff));
  const Vector3 first = staff.walkPoint;
  EXPECT_EQ(staff.agent->destination().x, first.x);
  // Where it stood as it set its course, before this frame's step of its walk.
  EXPECT_LT(Vector3::Distance(staff.tempPos, staff.object().position()), 0.1f);
  int frames = 0;
  while (staff.walkPoint == first && frames < 60 * 30) {
    Step();
    ++frames;
  }
  ASSERT_NE(staff.walkPoint, first) << "never reached " << FormatValue(Value(first));
  EXPECT_LT(Vector3::Distance(staff.object().position(), first), 1.5f);
}

// A destination that has not changed for more than 30 seconds is given up.
TEST_F(StaffTest, ADestinationUnchangedForThirtySecondsDropsTheWalkPoint) {
  VorkScript& staff = Wanderer(*this, {0, 0, -10});
  Step(2);
  ASSERT_TRUE(WalkPointSet(staff));
  staff.agent->SetStopped(true);  // it keeps its path and its destination, and never arrives
  const Vector3 first = staff.walkPoint;
  StepSeconds(29.5f);
  EXPECT_EQ(staff.walkPoint, first);
  EXPECT_NEAR(staff.timeSinceWalkPointChanged, 29.5f, 0.1f);
  StepSeconds(0.6f);
  EXPECT_NE(staff.walkPoint, first);
  EXPECT_LT(staff.timeSinceWalkPointChanged, 0.2f);
}

// Following the creature keeps the destination fresh: the age never builds up.
TEST_F(StaffTest, AChangingDestinationKeepsItsAgeAtZero) {
  movement().hasEscaped = true;
  VorkScript& staff = Spawn({0, 0, -10});
  for (int i = 0; i < 60; ++i) {
    creature().SetPosition({static_cast<float>(i % 2), 0, 0});
    Step();
  }
  EXPECT_EQ(staff.timeSinceWalkPointChanged, 0);
}

TEST_F(StaffTest, CheckIfStuckDropsTheWalkPointNearWhereItWasSet) {
  struct StuckCase {
    float from;  // (units) between the member and tempPos
    bool kept;
  };
  VorkScript& staff = Spawn({0, 0, -10});
  Step();
  for (const StuckCase& c : {StuckCase{2.9f, false}, StuckCase{3.1f, true}}) {
    SCOPED_TRACE(c.from);
    SetWalkPointSet(staff, true);
    staff.tempPos = staff.object().position() + Vector3(c.from, 0, 0);
    staff.CheckIfStuck();
    EXPECT_EQ(WalkPointSet(staff), c.kept);
  }
}

// Staff that do not go around never look for a walk point.
TEST_F(StaffTest, StaffThatDoNotGoAroundStand) {
  VorkScript& staff = Wanderer(*this, {0, 0, -10});
  staff.dontGoAround = true;
  Step(30);
  EXPECT_FALSE(WalkPointSet(staff));
  EXPECT_FALSE(staff.agent->hasPath());
}

}  // namespace
}  // namespace vork::staff_test
