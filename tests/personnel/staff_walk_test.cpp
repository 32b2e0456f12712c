// Staff on the move: footsteps, doors on the way, and the walks the game flow orders when the
// creature dies and comes back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creature/door_script.h"
#include "personnel/staff_fixture.h"

namespace vork::staff_test {
namespace {

// A member the creature never catches the eye of.
VorkScript& Unseeing(StaffWorld& world, Vector3 at) {
  VorkScript& staff = world.Spawn(at);
  staff.sightRange = 0.5f;
  staff.attackRange = 0.1f;
  return staff;
}

// Footsteps come every 0.2 s while the agent has a path, each at a quarter volume and its own
// pitch; they stop with the path and start again with the next.
TEST_F(StaffTest, FootstepsFollowThePathAndStartAgainWithTheNext) {
  VorkScript& staff = Unseeing(*this, {0, 0, -10});
  Step();
  EXPECT_FALSE(staff.walkingStarted);
  for (int walk = 0; walk < 2; ++walk) {
    SCOPED_TRACE(walk);
    const float x = walk == 0 ? 6.0f : 0.0f;
    ASSERT_TRUE(staff.agent->SetDestination({x, 0, -10}));
    Step();
    EXPECT_TRUE(staff.walkingStarted);
    EXPECT_EQ(staff.auds->volume(), 0.25f);
    int steps = 1;  // the first comes at once
    float pitch = staff.auds->pitch();
    for (int frame = 0; frame < 60; ++frame) {
      Step();
      if (staff.auds->pitch() == pitch) continue;
      pitch = staff.auds->pitch();
      EXPECT_GE(pitch, 0.75f);
      EXPECT_LE(pitch, 1.25f);
      ++steps;
    }
    EXPECT_NEAR(steps, 6, 1) << "one a fifth of a second";
    StepSeconds(4);
    EXPECT_FALSE(staff.agent->hasPath());
    EXPECT_FALSE(staff.walkingStarted);
  }
}

// Whether the doors themselves open yet: the staff can only be seen opening one that does.
bool DoorsOpen(StaffWorld& world) {
  SceneObject& probe = world.scene().CreateObject("probe door");
  DoorScript& door = probe.AddComponent<DoorScript>();
  door.auds = &probe.AddComponent<AudioSource>();
  door.doorOpen = "door_open";
  door.openDoor();
  const bool opens = door.open;
  world.scene().DestroyNow(probe);
  return opens;
}

// A door leaf on the door layer, or (without its component) a frame on the same layer.
DoorScript* AddDoor(StaffWorld& world, Vector3 at, bool with_component = true) {
  SceneObject& leaf = world.AddWall(at, {3, 3, 0.2f}, kDoorLayer);
  leaf.SetName(with_component ? "door" : "frame");
  if (!with_component) return nullptr;
  DoorScript& door = leaf.AddComponent<DoorScript>();
  door.auds = &leaf.AddComponent<AudioSource>();
  door.doorOpen = "door_open";
  return &door;
}

// A member opens the first door within 2 units; a collider on the door layer that is not a
// door is passed over.
TEST_F(StaffTest, AMemberOpensTheDoorItWalksInto) {
  expect_clean_log_ = false;  // the doors are another part of the game; their log is theirs
  if (!DoorsOpen(*this)) GTEST_SKIP() << "the doors do not open yet";
  AddDoor(*this, {-8, 1.5f, -8.5f}, false);
  DoorScript* near = AddDoor(*this, {-8, 1.5f, -11});
  DoorScript* far = AddDoor(*this, {8, 1.5f, -12.6f});
  Unseeing(*this, {-8, 0, -10});
  Unseeing(*this, {8, 0, -10});
  Step(2);
  EXPECT_TRUE(near->open);
  EXPECT_FALSE(far->open) << "2.5 units away";
}

// Without a door component on anything in reach, nothing happens and nothing is said.
TEST_F(StaffTest, ADoorLayerColliderWithoutADoorIsPassedOver) {
  AddDoor(*this, {0, 1.5f, -9}, false);
  VorkScript& staff = Unseeing(*this, {0, 0, -10});
  Step(5);
  EXPECT_FALSE(staff.dead);
}

// The one chosen when the creature dies walks to it, neither fighting nor wandering, and
// stops within a unit of it.
TEST_F(StaffTest, TheOneSentToTheDeadCreatureWalksToItAndStops) {
  movement().hasEscaped = true;
  VorkScript& staff = Spawn({0, 0, -8});
  Step();
  creature().SetPosition({6, 0, 2});
  staff.GoToVork();
  EXPECT_TRUE(staff.dontGoAround);
  EXPECT_TRUE(staff.isTheOneTaking);
  EXPECT_TRUE(staff.dontAttack);
  EXPECT_NEAR(staff.agent->destination().x, 6, 0.2f);
  EXPECT_NEAR(staff.agent->destination().z, 2, 0.2f);
  // In sight, but it does not chase: the destination stays where the creature lay.
  Step(30);
  creature().SetPosition({6, 0, 1.5f});
  Step(2);
  EXPECT_NEAR(staff.agent->destination().z, 2, 0.2f);
  int frames = 0;
  while (staff.isTheOneTaking && frames < 60 * 10) {
    Step();
    ++frames;
  }
  EXPECT_FALSE(staff.isTheOneTaking);
  EXPECT_LT(Vector3::Distance(staff.object().position(), creature().position()), 1);
  Step(60);
  EXPECT_FALSE(WalkPointSet(staff));
  EXPECT_FALSE(staff.agent->hasPath()) << "it stands";
}

// The others gather round the dead creature: every goal lies within 5 units of it across and
// 15 along, and a new one is picked on arrival or when the creature lies far from the goal.
TEST_F(StaffTest, TheOthersMillAroundTheDeadCreature) {
  movement().hasEscaped = true;
  VorkScript& staff = Spawn({0, 0, -8});
  Step();
  staff.agent->SetDestination({0, 0, -7});  // where it was going when the creature died
  staff.GoToVorkAlways();
  EXPECT_TRUE(staff.dontGoAround);
  EXPECT_TRUE(staff.dontAttack);
  EXPECT_TRUE(staff.goesAroundVork);
  std::vector<Vector3> goals;
  for (int frame = 0; frame < 60 * 20; ++frame) {
    Step();
    const Vector3 goal = staff.agent->destination();
    if (goals.empty() || Vector3::Distance(goals.back(), goal) > 1e-3f) goals.push_back(goal);
  }
  ASSERT_GE(goals.size(), 3u);
  for (const Vector3& goal : goals) {
    EXPECT_LE(std::abs(goal.x - kCreatureAt.x), 5.3f) << FormatValue(Value(goal));
    EXPECT_LE(std::abs(goal.z - kCreatureAt.z), 15.3f) << FormatValue(Value(goal));
  }
  EXPECT_FALSE(WalkPointSet(staff));

  // The creature's body carried off: the goal follows it at once.
  creature().SetPosition({0, 0, 25});
  Step(2);
  EXPECT_LE(std::abs(staff.agent->destination().z - 25), 15.3f);
}

// After the revival the staff fight and chase again, but no longer wander.
TEST_F(StaffTest, AfterTheRevivalStaffChaseButNoLongerWander) {
  movement().hasEscaped = true;
  VorkScript& chaser = Spawn({0, 0, -8});
  VorkScript& wanderer = Unseeing(*this, {10, 0, -20});
  Step();
  for (VorkScript* staff : {&chaser, &wanderer}) {
    staff->GoToVorkAlways();
    staff->ItHasResurrected();
    EXPECT_TRUE(staff->dontGoAround);
    EXPECT_FALSE(staff->dontAttack);
    EXPECT_FALSE(staff->goesAroundVork);
    EXPECT_FALSE(staff->isTheOneTaking);
  }
  Step(3);
  EXPECT_NEAR(chaser.agent->destination().z, kCreatureAt.z, 0.2f);
  EXPECT_FALSE(WalkPointSet(wanderer));
  EXPECT_FALSE(wanderer.agent->hasPath());
}

// A dead member's agent is off: the milling step moves nothing.
TEST_F(StaffTest, ADeadMemberNoLongerMills) {
  VorkScript& staff = Spawn({0, 0, -8});
  Step();
  staff.GoToVorkAlways();
  staff.Die();
  const Vector3 at = staff.object().position();
  Step(60);
  EXPECT_FALSE(staff.agent->hasPath());
  EXPECT_FALSE(staff.walkingStarted);
  EXPECT_LT(Vector3::Distance(staff.object().position(), at), 1e-3f);
}

}  // namespace
}  // namespace vork::staff_test
