// Punches: the blow lands 0.59 s after it is thrown, wherever the creature has gone, unless the
// puncher dies first; attacks start at most once per timeBetweenAttacks; a member that reaches
// the creature stops and faces it.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "personnel/staff_fixture.h"

namespace vork::staff_test {
namespace {

constexpr float kFullHealth = 100;
constexpr float kLands = 0.59f;  // (s) from the start of the punch

bool AlreadyAttacked(const VorkScript& staff) {
  return StaffWorld::Field(staff, "alreadyAttacked") == "true";
}

class StaffPunchTest : public StaffTest {
 protected:
  // A D-Class half a unit from the creature's hide, punching for 7.
  VorkScript& Puncher() {
    flow().vorkHp = kFullHealth;
    flow().vorkHpTotal = kFullHealth;
    VorkScript& staff = Spawn({0, 0, -1.5f});
    staff.hitDmg = 7;
    staff.timeBetweenAttacks = 5;
    return staff;
  }
  // Steps until the punch has started (at most a second).
  void UntilThePunchStarts(const VorkScript& staff) {
    for (int i = 0; i < 60 && !AlreadyAttacked(staff); ++i) Step();
    ASSERT_TRUE(AlreadyAttacked(staff));
  }
};

TEST_F(StaffPunchTest, APunchLandsHitDmgAfterTheWindUpWhereverTheCreatureHasGone) {
  VorkScript& staff = Puncher();
  UntilThePunchStarts(staff);
  // The creature walks off at once; the blow lands all the same.
  creature().SetPosition({20, 0, 20});
  std::optional<float> landed;
  std::optional<float> heard;
  for (int frame = 1; frame <= 60; ++frame) {
    Step();
    const float since = static_cast<float>(frame) * kFrame;
    if (!heard && staff.auds->isPlaying()) heard = since;
    if (!landed && flow().vorkHp != kFullHealth) landed = since;
  }
  ASSERT_TRUE(heard);
  EXPECT_NEAR(*heard, 0.3f, kFrame + 1e-4f) << "the punch is heard after the wind-up";
  ASSERT_TRUE(landed);
  EXPECT_NEAR(*landed, kLands, kFrame + 1e-4f);
  EXPECT_EQ(flow().vorkHp, kFullHealth - 7) << "one blow only";
}

// Dying stops the blow; dying within the wind-up also silences it. The flag is set as something
// other than the creature would set it, with the death marked done, so no grunt covers the sound.
TEST_F(StaffPunchTest, APuncherThatDiesFirstDealsNothing) {
  struct DeathCase {
    float after;  // (s) from the start of the punch
    bool heard;
  };
  for (const DeathCase& c : {DeathCase{0.1f, false}, DeathCase{0.45f, true}}) {
    SCOPED_TRACE(c.after);
    StaffWorld world;
    world.flow().vorkHp = kFullHealth;
    world.flow().vorkHpTotal = kFullHealth;
    VorkScript& staff = world.Spawn({0, 0, -1.5f});
    staff.hitDmg = 7;
    for (int i = 0; i < 60 && !AlreadyAttacked(staff); ++i) world.Step();
    ASSERT_TRUE(AlreadyAttacked(staff));
    world.StepSeconds(c.after);
    staff.dead = true;
    staff.deadChecked = true;
    bool heard = staff.auds->isPlaying();
    for (int i = 0; i < 60; ++i) {
      world.Step();
      heard = heard || staff.auds->isPlaying();
    }
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(world.flow().vorkHp, kFullHealth);
  }
}

TEST_F(StaffPunchTest, AttacksStartAtMostOncePerTimeBetweenAttacks) {
  VorkScript& staff = Puncher();
  staff.timeBetweenAttacks = 1;
  UntilThePunchStarts(staff);
  std::vector<float> blows;  // (s) from the first punch's start
  float health = flow().vorkHp;
  for (int frame = 1; frame <= 200; ++frame) {
    Step();
    if (flow().vorkHp != health) blows.push_back(static_cast<float>(frame) * kFrame);
    health = flow().vorkHp;
  }
  ASSERT_EQ(blows.size(), 3u) << "blows at about 0.59, 1.6 and 2.6 s within 3.33 s";
  EXPECT_NEAR(blows[0], kLands, kFrame + 1e-4f);
  // The reset comes after the frame's per-frame steps, so the next punch starts a frame later.
  for (std::size_t i = 1; i < blows.size(); ++i) {
    EXPECT_GE(blows[i] - blows[i - 1], staff.timeBetweenAttacks - 1e-4f) << i;
    EXPECT_LE(blows[i] - blows[i - 1], staff.timeBetweenAttacks + 3 * kFrame) << i;
  }
  EXPECT_EQ(flow().vorkHp, kFullHealth - 21);
}

TEST_F(StaffPunchTest, ResetAttackLetsTheNextAttackStartAndDeathDoesNotCancelIt) {
  VorkScript& staff = Puncher();
  UntilThePunchStarts(staff);
  staff.ResetAttack();
  EXPECT_FALSE(AlreadyAttacked(staff));
  Step();
  EXPECT_TRUE(AlreadyAttacked(staff)) << "a second punch started at once";

  // The delayed reset of the second punch still comes after the member's death.
  staff.Die();
  StepSeconds(staff.timeBetweenAttacks - 0.1f);
  EXPECT_TRUE(AlreadyAttacked(staff));
  StepSeconds(0.2f);
  EXPECT_FALSE(AlreadyAttacked(staff));
}

// A member chasing the creature stops where it can strike and faces it, instead of walking into
// its body.
TEST_F(StaffPunchTest, AChasingMemberStopsWithinReachAndFacesTheCreature) {
  movement().hasEscaped = true;
  flow().vorkHp = kFullHealth;
  flow().vorkHpTotal = kFullHealth;
  flow().isImmortal = true;  // the blows change nothing here
  VorkScript& staff = Spawn({3, 0, -9});
  StepSeconds(5);
  const Vector3 stood = staff.object().position();
  StepSeconds(1);
  const Vector3 at = staff.object().position();
  EXPECT_LT(Vector3::Distance(at, stood), 0.05f) << "it stands";
  // The hide's edge is 1 unit from the creature's root; the member strikes from within 1.5.
  const float flat = std::hypot(at.x, at.z);
  EXPECT_GT(flat, 1.1f) << "outside the creature's body";
  EXPECT_LT(flat, 3.0f) << "within reach of it";
  const Vector3 towards = (creature().position() - at).Normalized();
  EXPECT_GT(Vector3::Dot(staff.object().forward(), towards), 0.999f);
}

}  // namespace
}  // namespace vork::staff_test
