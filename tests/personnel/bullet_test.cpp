// The guards' bullets on their own: straight flight moved by position, swept so that neither a
// thin wall nor the creature is passed at any frame rate down to 20 frames a second, the first
// contact only, the impact and its damage, and the bullet gone 3 s after a hit or 30 s after
// it was fired.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "personnel/bullet_script.h"
#include "personnel/staff_fixture.h"

namespace vork::staff_test {
namespace {

constexpr float kFullHealth = 100;

class BulletTest : public StaffTest {
 protected:
  BulletTest() {
    flow().vorkHp = kFullHealth;
    flow().vorkHpTotal = kFullHealth;
    flow().bulletDmg = 3;
  }
  // A bullet fired from `from` along `heading`.
  BulletScript& Fire(Vector3 from, Vector3 heading) {
    SceneObject& bullet =
        scene().Spawn(*BareBulletTemplate(), from, Quaternion::LookRotation(heading));
    return *bullet.GetComponent<BulletScript>();
  }
  static bool Inert(const BulletScript& bullet) {
    const SceneObject& object = bullet.object();
    return bullet.hitSomething && !object.GetComponent<Collider>()->enabled() &&
           !object.GetComponent<MeshRenderer>()->enabled() &&
           !object.GetComponent<Light>()->enabled();
  }
};

struct FlightCase {
  float frameRate;     // (frames / s)
  bool wall;           // a 0.3-unit wall stands before the creature's hide
  float gap;           // (units) from the wall's back to the hide
  const char* effect;  // what the bullet leaves where it strikes
  Vector3 point;       // (world) where it strikes
  float damage;        // what the creature loses
};

// The hide's face is at z = -1; the bullet comes from z = -20 at the height of its middle.
const FlightCase kFlights[] = {
    {20, false, 0, "hitVork(Clone)", {0, 1, -1}, 3},
    {30, false, 0, "hitVork(Clone)", {0, 1, -1}, 3},
    {60, false, 0, "hitVork(Clone)", {0, 1, -1}, 3},
    {20, true, 4, "hitConcrete(Clone)", {0, 1, -5.3f}, 0},
    {30, true, 4, "hitConcrete(Clone)", {0, 1, -5.3f}, 0},
    {60, true, 4, "hitConcrete(Clone)", {0, 1, -5.3f}, 0},
    // Right behind the wall the creature is within one frame's flight: the wall still comes first.
    {20, true, 0.05f, "hitConcrete(Clone)", {0, 1, -1.35f}, 0},
    {60, true, 0.05f, "hitConcrete(Clone)", {0, 1, -1.35f}, 0},
};

TEST(BulletFlightTest, ABulletNeverPassesAThinWallOrTheCreatureAtAnyFrameRate) {
  for (const FlightCase& c : kFlights) {
    SCOPED_TRACE(std::to_string(c.frameRate) + " frames/s, gap " + std::to_string(c.gap));
    StaffWorld world;
    world.flow().vorkHp = kFullHealth;
    world.flow().vorkHpTotal = kFullHealth;
    world.flow().bulletDmg = 3;
    if (c.wall) world.AddWall({0, 1.5f, -1.15f - c.gap}, {4, 3, 0.3f});
    SceneObject& bullet =
        world.scene().Spawn(*BareBulletTemplate(), {0, 1, -20}, Quaternion::Identity());
    world.StepAt(1 / c.frameRate, static_cast<int>(c.frameRate));  // one second
    const std::vector<SceneObject*> struck = Named(world.scene(), c.effect);
    ASSERT_EQ(struck.size(), 1u);
    EXPECT_LT(Vector3::Distance(struck[0]->position(), c.point), 0.06f)
        << Show(struck[0]->position());
    // The impact faces out of what it struck, back along the bullet's way.
    EXPECT_GT(Vector3::Dot(struck[0]->forward(), {0, 0, -1}), 0.999f);
    const char* other = c.wall ? "hitVork(Clone)" : "hitConcrete(Clone)";
    EXPECT_TRUE(Named(world.scene(), other).empty());
    EXPECT_EQ(world.flow().vorkHp, kFullHealth - c.damage);
    const BulletScript& script = *bullet.GetComponent<BulletScript>();
    EXPECT_TRUE(script.hitSomething);
    // It stops within the flight of the frames before the physics step that found the contact.
    EXPECT_LT(bullet.position().z, c.point.z + 2 * 50 / c.frameRate) << "it stopped there";
  }
}

TEST_F(BulletTest, ABulletFliesStraightAtFiftyUnitsASecond) {
  BulletScript& bullet = Fire({0, 1, -20}, {1, 0, 0});
  Step();  // its start
  const Vector3 from = bullet.object().position();
  Step(30);
  const Vector3 flown = bullet.object().position() - from;
  EXPECT_NEAR(flown.x, 50 * 30 * kFrame, 1e-3f);
  EXPECT_NEAR(flown.y, 0, 1e-5f);
  EXPECT_NEAR(flown.z, 0, 1e-5f);
  EXPECT_FALSE(bullet.hitSomething);
}

TEST_F(BulletTest, ABulletThatMeetsNothingIsGoneAfterThirtySeconds) {
  SceneObject& bullet = Fire({0, 1, -20}, {0, 1, 0}).object();
  const ObjectRef held = &bullet;
  StepSeconds(29.9f);
  ASSERT_TRUE(held);
  EXPECT_GT(bullet.position().y, 1000);
  StepSeconds(0.2f);
  EXPECT_FALSE(held);
}

TEST_F(BulletTest, AStruckBulletLiesHiddenForThreeSecondsThenIsGone) {
  BulletScript& bullet = Fire({0, 1, -20}, {0, 0, 1});
  const ObjectRef held = &bullet.object();
  for (int i = 0; i < 120 && !bullet.hitSomething; ++i) Step();
  ASSERT_TRUE(bullet.hitSomething);
  EXPECT_TRUE(Inert(bullet));
  const Vector3 stopped = bullet.object().position();
  StepSeconds(2.9f);
  ASSERT_TRUE(held);
  EXPECT_EQ(bullet.object().position(), stopped) << "it no longer moves";
  EXPECT_TRUE(Inert(bullet));
  StepSeconds(0.2f);
  EXPECT_FALSE(held);
}

// Two contacts in one step (or one after the other): only the first counts.
TEST_F(BulletTest, OnlyTheFirstContactCounts) {
  BulletScript& bullet = Fire({0, 1, -20}, {0, 0, 1});
  Step();
  SceneObject& wall = AddWall({5, 1.5f, 5}, {1, 3, 1});
  Collision on_wall;
  on_wall.object = &wall;
  on_wall.contacts = {{{0, 1, -3}, {0, 0, -1}, 0}};
  Collision on_creature;
  on_creature.object = creature().FindChild("hide");
  on_creature.contacts = {{{0, 1, -1}, {0, 0, -1}, 0}};
  bullet.OnCollisionEnter(on_wall);
  bullet.OnCollisionEnter(on_creature);
  Step();
  EXPECT_EQ(Named(scene(), "hitConcrete(Clone)").size(), 1u);
  EXPECT_TRUE(Named(scene(), "hitVork(Clone)").empty());
  EXPECT_EQ(flow().vorkHp, kFullHealth);
  EXPECT_TRUE(Inert(bullet));
}

// The impact's sound plays at a pitch of its own, drawn from [0.75, 1.25].
TEST_F(BulletTest, TheImpactSoundsAtARandomPitch) {
  BulletScript& bullet = Fire({0, 1, -20}, {0, 0, 1});
  Step();
  Random draws = engine().random();
  const float pitch = draws.Range(0.75f, 1.25f);
  for (int i = 0; i < 120 && !bullet.hitSomething; ++i) Step();
  ASSERT_TRUE(bullet.hitSomething);
  EXPECT_EQ(bullet.auds->pitch(), pitch);
  Step();
  EXPECT_TRUE(bullet.auds->isPlaying());
}

}  // namespace
}  // namespace vork::staff_test
