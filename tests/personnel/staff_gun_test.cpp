// Site Guards' bursts: three shots with the muzzle's flashes, bullets sent at the aim point
// with a spread that adds up from shot to shot, fired to the end by a guard that dies during
// the burst, and costing the game flow's bulletDmg of the moment they hit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "personnel/staff_fixture.h"

namespace vork::staff_test {
namespace {

constexpr float kFullHealth = 100;

bool AlreadyAttacked(const VorkScript& staff) {
  return StaffWorld::Field(staff, "alreadyAttacked") == "true";
}

class StaffGunTest : public StaffTest {
 protected:
  // A guard `distance` units in front of the creature's hide, facing it.
  VorkScript& Guard(float distance, float accuracy = 0) {
    flow().vorkHp = kFullHealth;
    flow().vorkHpTotal = kFullHealth;
    VorkScript& guard = Spawn({0, 0, -1 - distance}, "vorkGuard");
    guard.sightRange = distance + 10;
    guard.attackRange = distance + 5;
    guard.accuracy = accuracy;
    guard.timeBetweenAttacks = 5;
    return guard;
  }
  // Steps until the burst has started (at most a second): the muzzle is aimed, nothing fired.
  void UntilTheBurstStarts(const VorkScript& guard) {
    for (int i = 0; i < 60 && !AlreadyAttacked(guard); ++i) Step();
    ASSERT_TRUE(AlreadyAttacked(guard));
  }
  std::vector<SceneObject*> Bullets() { return Named(scene(), "bullet(Clone)"); }
  Vector3 AimPoint() { return scene().Find("vorkshootpos")->position(); }
  static Light& Flash(VorkScript& guard) { return *guard.ShootPoint->GetComponent<Light>(); }
};

// At 60 frames a second: 0.02 s to the first shot, each flash one frame, 0.03 s between.
TEST_F(StaffGunTest, ABurstIsThreeShotsEachWithAFlashAimedAtThePointOnTheCreature) {
  VorkScript& guard = Guard(7);
  UntilTheBurstStarts(guard);
  EXPECT_TRUE(Bullets().empty());
  std::vector<bool> flashes;
  std::vector<std::size_t> fired;
  std::vector<SceneObject*> seen;
  for (int frame = 1; frame <= 10; ++frame) {
    Step();
    flashes.push_back(Flash(guard).enabled());
    const std::vector<SceneObject*> now = Bullets();
    fired.push_back(now.size());
    for (SceneObject* bullet : now) {
      if (std::find(seen.begin(), seen.end(), bullet) != seen.end()) continue;
      seen.push_back(bullet);
      // Just fired, it stands at the muzzle and heads for the aim point.
      EXPECT_LT(Vector3::Distance(bullet->position(), guard.ShootPoint->position()), 1e-4f);
      const Vector3 towards = (AimPoint() - bullet->position()).Normalized();
      EXPECT_GT(Vector3::Dot(bullet->forward(), towards), 0.99999f) << frame;
      EXPECT_EQ(bullet->parent(), nullptr);
    }
  }
  EXPECT_EQ(flashes,
            (std::vector<bool>{false, true, false, false, true, false, false, true, false, false}));
  EXPECT_EQ(fired, (std::vector<std::size_t>{0, 1, 1, 1, 2, 2, 2, 3, 3, 3}));
  EXPECT_EQ(guard.auds->volume(), 1);
  EXPECT_EQ(guard.auds->pitch(), 1);
  EXPECT_TRUE(guard.auds->isPlaying()) << "the shots";
}

// Relative to the aim, the first bullet strays by one draw per axis, the second by the sum of
// two, the third by the sum of three; the draws come x, y, z for each shot.
TEST_F(StaffGunTest, TheSpreadAddsUpFromShotToShot) {
  VorkScript& guard = Guard(7, 10);
  UntilTheBurstStarts(guard);
  Random draws = engine().random();  // the generator as the burst will draw from it
  SceneObject& muzzle = *guard.ShootPoint;
  const Quaternion gun = muzzle.parent()->rotation();
  const Quaternion aimed = gun.Inverse() * Quaternion::LookRotation(muzzle.position() - AimPoint());
  Vector3 angles = aimed.EulerAngles();
  StepSeconds(0.2f);
  const std::vector<SceneObject*> bullets = Bullets();
  ASSERT_EQ(bullets.size(), 3u);
  float strayed = 0;
  for (SceneObject* bullet : bullets) {
    const float x = draws.Range(-10.0f, 10.0f);
    const float y = draws.Range(-10.0f, 10.0f);
    const float z = draws.Range(-10.0f, 10.0f);
    angles += Vector3(x, y, z);
    const Vector3 expected = -(gun * Quaternion::Euler(angles) * Vector3::Forward());
    const Vector3 flown = (bullet->position() - muzzle.position()).Normalized();
    EXPECT_GT(Vector3::Dot(flown, expected), 0.99999f) << Show(bullet->position());
    const Vector3 aim = (AimPoint() - muzzle.position()).Normalized();
    strayed = std::max(strayed, 1 - Vector3::Dot(flown, aim));
  }
  EXPECT_GT(strayed, 1e-4f) << "a spread of 10 degrees moves some bullet off the aim";
}

TEST_F(StaffGunTest, WithNoSpreadEveryBulletFliesAlongTheAim) {
  VorkScript& guard = Guard(7, 0);
  UntilTheBurstStarts(guard);
  StepSeconds(0.2f);
  const std::vector<SceneObject*> bullets = Bullets();
  ASSERT_EQ(bullets.size(), 3u);
  for (SceneObject* bullet : bullets) {
    const Vector3 flown = (bullet->position() - guard.ShootPoint->position()).Normalized();
    const Vector3 aim = (AimPoint() - guard.ShootPoint->position()).Normalized();
    EXPECT_GT(Vector3::Dot(flown, aim), 0.99999f);
  }
}

// A muzzle whose frame leans back reads an upward pitch once aimed: its bullets leave along its
// own forward axis, away from the creature. The template's lean is what prevents this.
TEST_F(StaffGunTest, AMuzzleReadingAPitchOfHundredDegreesOrMoreFiresAlongItsOwnForwardAxis) {
  VorkScript& guard = Guard(7, 0);
  guard.ShootPoint->parent()->SetLocalEulerAngles({-kGunLean, 0, 0});
  UntilTheBurstStarts(guard);
  Step(2);
  const std::vector<SceneObject*> bullets = Bullets();
  ASSERT_EQ(bullets.size(), 1u);
  EXPECT_GE(guard.ShootPoint->localEulerAngles().x, 100);
  EXPECT_GT(Vector3::Dot(bullets[0]->forward(), guard.ShootPoint->forward()), 0.99999f);
  const Vector3 aim = (AimPoint() - bullets[0]->position()).Normalized();
  EXPECT_LT(Vector3::Dot(bullets[0]->forward(), aim), -0.99f) << "straight back from the creature";
}

TEST_F(StaffGunTest, AGuardKilledDuringItsBurstStillFiresTheRest) {
  VorkScript& guard = Guard(7);
  UntilTheBurstStarts(guard);
  Step(2);
  ASSERT_EQ(Bullets().size(), 1u);
  guard.Die();
  Step(8);
  EXPECT_EQ(Bullets().size(), 3u);
}

// Each bullet costs the game flow's bulletDmg as it strikes, not as it was fired.
TEST_F(StaffGunTest, ThreeBulletsHitTheCreatureForTheBulletDamageOfTheMomentTheyStrike) {
  VorkScript& guard = Guard(19);
  flow().bulletDmg = 2;
  UntilTheBurstStarts(guard);
  Step(8);
  ASSERT_EQ(Bullets().size(), 3u);
  EXPECT_EQ(flow().vorkHp, kFullHealth) << "still flying";
  flow().bulletDmg = 4;
  StepSeconds(0.5f);
  EXPECT_EQ(flow().vorkHp, kFullHealth - 12);
  EXPECT_EQ(Named(scene(), "hitVork(Clone)").size(), 3u);
  EXPECT_TRUE(Named(scene(), "hitConcrete(Clone)").empty());
  for (SceneObject* bullet : Bullets()) {
    EXPECT_TRUE(bullet->GetComponent<BulletScript>()->hitSomething);
  }
}

// While the creature cannot be hurt the shots still strike, bleed and sound, for nothing.
TEST_F(StaffGunTest, AnInvulnerableCreatureIsStruckForNothing) {
  VorkScript& guard = Guard(7);
  flow().isImmortal = true;
  UntilTheBurstStarts(guard);
  StepSeconds(0.4f);
  EXPECT_EQ(flow().vorkHp, kFullHealth);
  EXPECT_EQ(Named(scene(), "hitVork(Clone)").size(), 3u);
}

}  // namespace
}  // namespace vork::staff_test
