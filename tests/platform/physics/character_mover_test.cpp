// The character mover: collide-and-slide against walls, corners and ledges, and the colliders it
// reports touching.

#include <cmath>

#include "physics_fixture.h"

namespace vork::physics_test {
namespace {

/// Remembers what the mover touched.
class HitLog : public Component, public ControllerHitListener {
  // Gives the listener the engine's component plumbing; it holds no state of its own here, and
  // what the tests read back is in hits.
  VORK_COMPONENT(HitLog)

 public:
  std::vector<ControllerHit> hits;
  bool kick = false;  // push loose "dwall" debris away like the creature does
  void OnControllerHit(const ControllerHit& hit) override {
    // The hit is stored before the kick filter runs, so hits lists what was touched whether or not
    // anything is pushed.
    hits.push_back(hit);
    // The null test must come before isKinematic is read: the floor and the walls have no body to
    // push.
    if (!kick || !hit.rigidbody || hit.rigidbody->isKinematic) return;
    if (!hit.object->CompareTag("dwall")) return;
    // The y part is dropped, so the kick is level. A motion along (1, 0, 0) gives (35, 0, 0).
    hit.rigidbody->SetVelocity({35 * hit.moveDirection.x, 0, 35 * hit.moveDirection.z});
  }
  static void Describe(TypeBuilder<HitLog>&) {}
};

class PhysicsMoverTest : public PhysicsTest {
 protected:
  // The floor's top is at y = 0 and the capsule's bottom starts at 0.05, so level moves hover
  // clear of the floor and should keep that height.
  PhysicsMoverTest() {
    Box("Floor", {0, -0.5f, 0}, {20000, 1, 20000});
    creature_ = &Object("Creature", {0, 0.05f, 0});
    mover_ = &creature_->AddComponent<CharacterMover>();  // radius 0.5, height 2, centre (0, 1, 0)
    hits_ = &creature_->AddComponent<HitLog>();
  }
  /// A wall 0.3 thick whose near face is at x = `near_x`, for movers coming from -x.
  SceneObject& WallAcrossX(float near_x, const std::string& name = "Wall") {
    // For near_x = 2 the box spans x 2 to 2.3 and y 0 to 3. Its half length of 10000 exceeds the
    // longest move tried, 5000, so a slide cannot go round the end.
    return Box(name, {near_x + 0.15f, 1.5f, 0}, {0.3f, 3, 20000});
  }
  float FarthestX() const { return creature_->position().x + mover_->radius; }

  SceneObject* creature_ = nullptr;
  CharacterMover* mover_ = nullptr;
  HitLog* hits_ = nullptr;
};

TEST_F(PhysicsMoverTest, SlidesAlongAWall) {
  WallAcrossX(2);
  // The capsule's side starts at x = 0.5, so 1.5 of the 3 units in x are free and the rest is
  // blocked, while z has nothing in its way.
  mover_->Move({3, 0, 3});
  const Vector3 at = creature_->position();
  EXPECT_LE(at.x + 0.5f, 2.0f);
  EXPECT_GT(at.x + 0.5f, 1.9f);  // stopped against it, not short of it
  EXPECT_NEAR(at.z, 3, 0.05f);   // the way along the wall is kept
  EXPECT_NEAR(at.y, 0.05f, 1e-4f);
  EXPECT_TRUE(mover_->Move({0, 0, 0}) == kCollidedNone);
}

TEST_F(PhysicsMoverTest, NeverPassesAThinWall) {
  WallAcrossX(2);
  const float lengths[] = {0.05f, 0.3f, 1, 2.5f, 10, 100, 5000};
  const float angles[] = {0, 20, 45, 70, 85};  // from the wall's normal (degrees)
  for (float length : lengths) {
    for (float angle : angles) {
      // Each case starts again from 1.5 units before the wall, so one result cannot carry over
      // into the next.
      creature_->SetPosition({0, 0.05f, 0});
      const float radians = angle * 3.14159265f / 180;
      mover_->Move({length * std::cos(radians), 0, length * std::sin(radians)});
      // This is an upper bound only, because some moves end early: length 10 at 85 degrees goes
      // just 0.87 in x.
      EXPECT_LE(FarthestX(), 2.0f + 1e-4f) << "length " << length << " angle " << angle;
      EXPECT_NEAR(creature_->position().y, 0.05f, 1e-3f)
          << "length " << length << " angle " << angle;
    }
  }
  // Many small steps pressing into it, frame after frame.
  creature_->SetPosition({0, 0.05f, 0});
  // The steps ask for 60 units in x where 1.5 are free, so even a tiny creep per frame would add
  // up past the tolerance.
  for (int frame = 0; frame < 300; ++frame) {
    mover_->Move({0.2f, 0, 0.01f});
    Frames(1);
    ASSERT_LE(FarthestX(), 2.0f + 1e-4f) << "frame " << frame;
  }
}

TEST_F(PhysicsMoverTest, StopsInACornerWhenMovedDiagonallyIntoIt) {
  WallAcrossX(2, "WallX");
  Box("WallZ", {0, 1.5f, 2.15f}, {40, 3, 0.3f});
  for (float length : {1.0f, 4.0f, 50.0f}) {
    creature_->SetPosition({0, 0.05f, 0});
    // The z part is larger, so WallZ, whose near face is at z = 2, is met first; the slide along
    // it then has to end at WallX.
    mover_->Move({length, 0, length * 1.2f});
    const Vector3 at = creature_->position();
    EXPECT_LE(at.x + 0.5f, 2.0f + 1e-4f) << length;
    EXPECT_LE(at.z + 0.5f, 2.0f + 1e-4f) << length;
    // Length 1 moves 1 in x and 1.2 in z, short of both walls, so closeness is asked of the longer
    // moves alone.
    if (length > 2) {
      EXPECT_GT(at.x + 0.5f, 1.9f) << length;
      EXPECT_GT(at.z + 0.5f, 1.9f) << length;
    }
  }
}

TEST_F(PhysicsMoverTest, ReportsWhatItTouchesWithTheMotionDirection) {
  WallAcrossX(2);
  mover_->Move({4, 0, 0});
  ASSERT_EQ(hits_->hits.size(), 1u);
  const ControllerHit& hit = hits_->hits[0];
  EXPECT_EQ(hit.object->name(), "Wall");
  EXPECT_EQ(hit.mover, mover_);
  EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
  EXPECT_NEAR(hit.point.x, 2, 1e-2f);
  EXPECT_NEAR(hit.moveDirection.x, 1, 1e-5f);
  // The length is the way travelled up to the contact, 2 - 0.5, not the 4 units asked for.
  EXPECT_NEAR(hit.moveLength, 1.5f, 0.05f);
  // The move was level, 0.05 above the floor, so nothing was touched from above.
  EXPECT_FALSE(mover_->isGrounded());
  hits_->hits.clear();
  mover_->Move({0, -1, 0});  // down onto the floor
  ASSERT_FALSE(hits_->hits.empty());
  EXPECT_EQ(hits_->hits.back().object->name(), "Floor");
  EXPECT_TRUE(mover_->isGrounded());
}

TEST_F(PhysicsMoverTest, KicksLooseDebrisButNotKinematicBodies) {
  hits_->kick = true;
  SceneObject& loose = Box("Loose", {2, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
  loose.SetTag("dwall");
  Rigidbody& loose_body = loose.AddComponent<Rigidbody>();
  SceneObject& fixed = Box("Fixed", {2, 0.5f, 3}, {0.5f, 0.5f, 0.5f});
  fixed.SetTag("dwall");
  Rigidbody& fixed_body = fixed.AddComponent<Rigidbody>();
  fixed_body.isKinematic = true;
  Frames(1);
  mover_->Move({3, 0, 0});
  EXPECT_NEAR(loose_body.velocity().x, 35, 1e-3f);
  creature_->SetPosition({0, 0.05f, 3});
  // This box has the same tag, so the listener's kinematic check is what has to turn it away.
  mover_->Move({3, 0, 0});
  EXPECT_EQ(fixed_body.velocity(), Vector3::Zero());
  Frames(5);
  // Five steps of 0.02 s at 35 units/s make about 3.5 units from x = 2.
  EXPECT_GT(loose.position().x, 3);
  EXPECT_EQ(fixed.position(), (Vector3{2, 0.5f, 3}));
}

TEST_F(PhysicsMoverTest, ClimbsLowLedgesOnly) {
  mover_->stepOffset = 0.3f;
  Box("Low", {3, 0.1f, 0}, {2, 0.2f, 4});  // top at 0.2: 0.15 above the capsule's bottom
  // Its top is 0.95 above the capsule's bottom, over the stepOffset of 0.3. Both ledges begin at x
  // = 2.
  Box("High", {3, 0.5f, 6}, {2, 1, 4});    // top at 1
  mover_->Move({3, 0, 0});
  EXPECT_GT(creature_->position().x, 2.5f);
  EXPECT_GE(creature_->position().y, 0.2f - 1e-3f);
  creature_->SetPosition({0, 0.05f, 6});
  mover_->Move({3, 0, 0});
  EXPECT_LE(creature_->position().x + 0.5f, 2.0f + 1e-4f);
}

TEST_F(PhysicsMoverTest, IsAColliderForQueriesAndRefusesNonFiniteMoves) {
  EXPECT_TRUE(physics().CheckSphere({0, 1, 0}, 0.1f));
  mover_->Move({5, 0, 0});
  // No frame runs after the move, so the query must already see the capsule at its new place and
  // not at the old one.
  EXPECT_TRUE(physics().CheckSphere({5, 1, 0}, 0.1f));
  EXPECT_FALSE(physics().CheckSphere({0, 1, 0}, 0.1f));
  ClearErrorLog();
  mover_->Move({std::nanf(""), 0, 0});
  EXPECT_EQ(ErrorLogLines(), std::vector<std::string>{
                                 "CharacterMover on \"Creature\": non-finite displacement refused"});
  EXPECT_EQ(creature_->position(), (Vector3{5, 0.05f, 0}));
}

}  // namespace
}  // namespace vork::physics_test
