// A staff member's death: what changes at once, the ragdoll frozen 5 s later, the body removed
// after the despawn time, and the ways a death comes about.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "personnel/staff_fixture.h"

namespace vork::staff_test {
namespace {

std::vector<SceneObject*> Spatters(Scene& scene) {
  std::vector<SceneObject*> found;
  for (SceneObject* object : scene.Objects()) {
    if (object->name() == "spatter(Clone)") found.push_back(object);
  }
  return found;
}

bool Listed(const MainScript& flow, const SceneObject& member) {
  for (const ObjectRef& npc : flow.npcs) {
    if (npc.get() == &member) return true;
  }
  return false;
}

std::vector<Rigidbody*> Bodies(SceneObject& member) {
  return member.GetComponentsInChildren<Rigidbody>(true);
}

TEST_F(StaffTest, DyingMakesARagdollWithBloodAndAGruntAndTellsTheGameFlow) {
  creature().SetPosition({5, 0, 5});
  VorkScript& staff = Spawn({0, 0, -10});
  Spawn({10, 0, -10}, "scientist");
  Step(2);
  SceneObject& member = staff.object();
  const Vector3 at = member.position();

  staff.Die();
  EXPECT_TRUE(staff.dead);
  EXPECT_TRUE(staff.deadChecked);
  EXPECT_EQ(staff.iiw->tag(), "Dead");
  EXPECT_TRUE(staff.agent->isStopped());
  EXPECT_FALSE(staff.agent->enabled());
  EXPECT_FALSE(staff.anim->enabled());
  for (Rigidbody* body : Bodies(member)) {
    EXPECT_FALSE(body->isKinematic) << body->object().name();
    EXPECT_TRUE(body->continuousCollision);
  }
  for (Collider* collider : member.GetComponentsInChildren<Collider>()) {
    EXPECT_TRUE(collider->enabled()) << collider->object().name();
  }
  EXPECT_FALSE(Listed(flow(), member));
  EXPECT_EQ(flow().npcs.size(), 1u);
  EXPECT_EQ(flow().scientists, 1);
  EXPECT_EQ(flow().dClass, 0);

  // The blood one unit up the member, half as big again, turned from the direction of the
  // member's position onto that of the creature's body.
  const std::vector<SceneObject*> blood = Spatters(scene());
  ASSERT_EQ(blood.size(), 1u);
  EXPECT_LT(Vector3::Distance(blood[0]->position(), at + Vector3::Up()), 1e-4f);
  EXPECT_EQ(blood[0]->localScale(), Vector3(1.5f, 1.5f, 1.5f));
  const Vector3 turned = blood[0]->rotation() * at.Normalized();
  const Vector3 body = creature().FindChild("body")->position().Normalized();
  EXPECT_LT(Vector3::Distance(turned, body), 1e-4f);

  EXPECT_EQ(staff.auds->volume(), 1);
  EXPECT_EQ(staff.auds->pitch(), 1);
  Step();
  EXPECT_TRUE(staff.auds->isPlaying()) << "the grunt";
  // The limp body is thrown.
  float fastest = 0;
  for (Rigidbody* body_part : Bodies(member)) {
    fastest = std::max(fastest, body_part->velocity().Length());
  }
  EXPECT_GT(fastest, 0.5f);
}

TEST_F(StaffTest, TheKeyIKillsEveryMemberWithinFiveUnitsOfTheCreature) {
  struct KillCase {
    Vector3 at;
    bool dies;
  };
  const KillCase cases[] = {
      {{4.8f, 0, 0}, true}, {{0, 0, -3}, true}, {{-5.2f, 0, 0}, false}, {{0, 0, 12}, false}};
  std::vector<VorkScript*> staff;
  for (const KillCase& c : cases) staff.push_back(&Spawn(c.at));
  Step(2);
  for (VorkScript* member : staff) EXPECT_FALSE(member->dead);
  engine().input().FeedPress("i");
  Step();
  for (std::size_t i = 0; i < staff.size(); ++i) {
    SCOPED_TRACE(FormatValue(Value(cases[i].at)));
    EXPECT_EQ(staff[i]->dead, cases[i].dies);
    EXPECT_EQ(staff[i]->deadChecked, cases[i].dies);
  }
  EXPECT_EQ(Spatters(scene()).size(), 2u);
  EXPECT_EQ(flow().npcs.size(), 2u);
  // Holding the key kills no more.
  Step(10);
  EXPECT_EQ(Spatters(scene()).size(), 2u);
}

// A member whose flag was set by something else carries out its death in its next frame, once.
TEST_F(StaffTest, ADeadFlagSetFromOutsideIsCarriedOutInTheNextFrame) {
  VorkScript& staff = Spawn({0, 0, -10});
  Step();
  staff.dead = true;
  EXPECT_FALSE(staff.deadChecked);
  Step();
  EXPECT_TRUE(staff.deadChecked);
  EXPECT_EQ(staff.iiw->tag(), "Dead");
  EXPECT_FALSE(Listed(flow(), staff.object()));
  Step(30);
  EXPECT_EQ(Spatters(scene()).size(), 1u);
}

struct FreezeCase {
  const char* name;
  const char* skeleton;
};

// Five seconds after death the ragdoll lies still: bodies kinematic, colliders off but for the
// hit box, the skeleton switched off, the audio source off.
TEST(StaffDeathTest, FiveSecondsAfterDeathTheRagdollIsFrozen) {
  const FreezeCase cases[] = {{"D-Class", "classd_skeleton"},
                              {"scientist", "classd_skeleton"},
                              {"vorkGuard", "mtf_skeleton"}};
  for (const FreezeCase& c : cases) {
    SCOPED_TRACE(c.name);
    StaffWorld world;
    VorkScript& staff = world.Spawn({0, 0, -10}, c.name);
    SceneObject& member = staff.object();
    world.Step();
    staff.Die();
    world.StepSeconds(4.9f);
    for (Rigidbody* body : Bodies(member)) EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(member.FindChild(c.skeleton)->activeSelf());
    world.StepSeconds(0.2f);
    for (Rigidbody* body : Bodies(member)) EXPECT_TRUE(body->isKinematic) << body->object().name();
    EXPECT_FALSE(member.FindChild(c.skeleton)->activeSelf());
    EXPECT_FALSE(staff.auds->enabled());
    for (Collider* collider : member.GetComponentsInChildren<Collider>(true)) {
      const bool hit_box = &collider->object() == staff.iiw.get();
      EXPECT_EQ(collider->enabled(), hit_box) << collider->object().name();
    }
    EXPECT_EQ(staff.iiw->tag(), "Dead");
    EXPECT_EQ(ErrorLogLines(), std::vector<std::string>{});
  }
}

// The despawn time (minutes) is read at the moment of death.
TEST_F(StaffTest, TheBodyIsRemovedAfterTheDespawnTimeReadAtDeath) {
  flow().timeToDespawn = 0.1f;  // 6 s
  VorkScript& staff = Spawn({0, 0, -10});
  const ObjectRef member = &staff.object();
  Step();
  staff.Die();
  EXPECT_EQ(staff.timeToDespawn, 0.1f);
  flow().timeToDespawn = 10;  // a later change of the setting is for later deaths
  StepSeconds(5.9f);
  EXPECT_TRUE(member);
  StepSeconds(0.2f);
  EXPECT_FALSE(member);
}

// Under 5 s the body is gone before it would freeze, and nothing is left to freeze.
TEST_F(StaffTest, ABodyRemovedBeforeFiveSecondsNeverFreezes) {
  flow().timeToDespawn = 0.05f;  // 3 s
  VorkScript& staff = Spawn({0, 0, -10});
  const ObjectRef member = &staff.object();
  Step();
  staff.Die();
  StepSeconds(2.9f);
  EXPECT_TRUE(member);
  StepSeconds(0.2f);
  EXPECT_FALSE(member);
  StepSeconds(3);
}

// With a despawn time of 0 the body goes at the end of the frame in which it died.
TEST_F(StaffTest, ADespawnTimeOfZeroRemovesTheBodyAtTheEndOfTheFrameOfDeath) {
  flow().timeToDespawn = 0;
  VorkScript& by_key = Spawn({2, 0, 0});
  const ObjectRef keyed = &by_key.object();
  VorkScript& by_call = Spawn({0, 0, -10});
  const ObjectRef called = &by_call.object();
  Step();
  engine().input().FeedPress("i");
  Step();
  EXPECT_FALSE(keyed) << "died in this frame's step, gone at its end";
  by_call.Die();  // between frames: the next frame's end is the end of its frame
  EXPECT_TRUE(called);
  Step();
  EXPECT_FALSE(called);
  StepSeconds(6);
}

// One bite can strike a member twice: everything is done again, and the second report of the
// death finds nothing left to remove.
TEST_F(StaffTest, DyingTwiceBleedsTwiceAndReportsNothingNew) {
  VorkScript& staff = Spawn({0, 0, -10});
  Spawn({10, 0, -10});
  Step();
  staff.Die();
  staff.Die();
  EXPECT_EQ(Spatters(scene()).size(), 2u);
  EXPECT_EQ(flow().npcs.size(), 1u);
  EXPECT_EQ(flow().dClass, 1);
  StepSeconds(5.1f);
  for (Rigidbody* body : Bodies(staff.object())) EXPECT_TRUE(body->isKinematic);
}

// A member missing its grunts or the scene missing the blood dies all the same, and says what
// was missing.
TEST_F(StaffTest, DyingWithoutGruntsOrBloodSaysWhatIsMissing) {
  expect_clean_log_ = false;
  VorkScript& unheard = Spawn({0, 0, -10});
  unheard.deathGrunts = {"kazoo"};
  VorkScript& silent = Spawn({3, 0, -10});
  silent.deathGrunts.clear();
  Step();
  flow().spatter = nullptr;
  unheard.Die();
  silent.Die();
  EXPECT_TRUE(unheard.deadChecked);
  EXPECT_TRUE(silent.deadChecked);
  EXPECT_TRUE(flow().npcs.empty());
  const std::vector<std::string> lines = ErrorLogLines();
  ASSERT_EQ(lines.size(), 4u) << ::testing::PrintToString(lines);
  EXPECT_NE(lines[0].find("spatter is not set"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("no clip \"kazoo\""), std::string::npos) << lines[1];
  EXPECT_NE(lines[3].find("has no death grunts"), std::string::npos) << lines[3];
}

}  // namespace
}  // namespace vork::staff_test
