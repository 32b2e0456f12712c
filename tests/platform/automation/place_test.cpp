// `place OBJECT X Y Z`: the object goes to the point, and a path-finding agent or a character
// mover on it goes with it instead of staying where it was or sweeping the way between.

#include <gtest/gtest.h>

#include <cmath>

#include "automation_fixture.h"
#include "platform/nav/nav_floor.h"
#include "platform/nav/nav_world.h"
#include "platform/nav/path_agent.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/contact.h"

namespace vork::automation_test {
namespace {

/// Counts what touches its object's collider.
class Touched : public Component, public ContactListener {
  VORK_COMPONENT(Touched)

 public:
  int contacts = 0;
  void OnCollisionEnter(const Collision&) override { ++contacts; }
  void OnTriggerEnter(Collider&) override { ++contacts; }
  static void Describe(TypeBuilder<Touched>&) {}
};

class PlaceTest : public AutomationTest {
 protected:
  PlaceTest() {
    SceneObject& floor = scene().CreateObject("Floor");
    floor.SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().size = {40, 1, 40};
    floor.AddComponent<NavFloor>(Vector3{40, 1, 40});
    // A wall across x = 3 that would hear a capsule swept through it.
    SceneObject& wall = scene().CreateObject("Wall");
    wall.SetPosition({3, 1.6f, 0});  // clear of the floor, which it would touch
    wall.AddComponent<BoxCollider>().size = {0.3f, 3, 40};
    wall_ = &wall.AddComponent<Touched>();
    creature_ = &scene().CreateObject("Creature");
    creature_->SetPosition({0, 0.05f, 0});
    mover_ = &creature_->AddComponent<CharacterMover>();
    // A box over the long body, carried as the creature carries its hit boxes.
    BoxCollider& body = scene().CreateObject("Body", creature_).AddComponent<BoxCollider>();
    body.center = {0, 1, 0};
    body.size = {0.5f, 0.5f, 3};
    agent_ = &scene().CreateObject("Agent").AddComponent<PathAgent>();
    agent_->object().SetPosition({-5, 0, -5});
    SceneObject& crate = scene().CreateObject("Crate");
    scene().CreateObject("Lid", &crate).SetLocalPosition({0, 1, 0});
    for (int i = 0; i < 120 && !agent_->isOnNavMesh(); ++i) engine().Frame(kFrameTime);
  }

  Touched* wall_ = nullptr;
  SceneObject* creature_ = nullptr;
  CharacterMover* mover_ = nullptr;
  PathAgent* agent_ = nullptr;
};

TEST_F(PlaceTest, AnObjectGoesToThePointWithItsChildren) {
  EXPECT_EQ(Run("place Crate 1 2 -3\nposition Crate\nposition Crate/Lid\n"), 0) << err();
  EXPECT_EQ(out(), "position Crate => (1, 2, -3)\nposition Crate/Lid => (1, 3, -3)\n");
}

TEST_F(PlaceTest, AMoverJumpsThereWithWhatItCarriesTouchingNothingOnTheWay) {
  mover_->Move({0, -0.1f, 0});
  ASSERT_TRUE(mover_->isGrounded());
  EXPECT_EQ(Run("place Creature 6 0.05 0\nposition Creature\nframes 3\n"), 0) << err();
  EXPECT_EQ(out(), "position Creature => (6, 0.05, 0)\n");
  EXPECT_EQ(wall_->contacts, 0);
  EXPECT_FALSE(mover_->isGrounded());
  EXPECT_EQ(mover_->lastMotion(), Vector3());
  // The next walk starts where it landed, on the far side of the wall.
  mover_->Move({1, -0.1f, 0});
  EXPECT_NEAR(creature_->position().x, 7, 1e-3f);
  EXPECT_TRUE(mover_->isGrounded());
}

TEST_F(PlaceTest, AnAgentIsSeatedOnTheFloorThereAndWalksOnFromIt) {
  ASSERT_TRUE(agent_->isOnNavMesh());
  EXPECT_EQ(Run("place Agent 5 0.2 5\n"), 0) << err();
  const Vector3 placed = agent_->object().position();
  EXPECT_NEAR(placed.x, 5, 1e-3f);
  EXPECT_NEAR(placed.z, 5, 1e-3f);
  EXPECT_NEAR(placed.y, 0, 0.2f);  // on the mesh, not in the air
  EXPECT_TRUE(agent_->isOnNavMesh());
  ASSERT_TRUE(agent_->SetDestination({5, 0, -5}));
  EXPECT_EQ(Run("frames 30\n"), 0) << err();
  const Vector3 walked = agent_->object().position();
  EXPECT_NEAR(walked.x, 5, 0.1f);
  EXPECT_LT(walked.z, 4.5f);
  EXPECT_GT(walked.z, -5.01f);
}

TEST_F(PlaceTest, AnAgentWhereNoFloorLiesIsRefusedAndNothingMoves) {
  const Vector3 before = agent_->object().position();
  EXPECT_EQ(Run("place Agent 100 0 100\n"), 2);
  EXPECT_EQ(err(),
            "vork: script line 1: no floor near (100, 0, 100) for the path-finding agent of "
            "\"Agent\" in \"place Agent 100 0 100\"\n");
  EXPECT_EQ(agent_->object().position(), before);
}

TEST_F(PlaceTest, AnAgentThatIsSwitchedOffJoinsTheMeshWhereItWasPlaced) {
  agent_->SetEnabled(false);
  EXPECT_EQ(Run("place Agent 4 0 -4\nframes 1\n"), 0) << err();
  EXPECT_EQ(agent_->object().position(), Vector3(4, 0, -4));
  agent_->SetEnabled(true);
  EXPECT_EQ(Run("frames 2\n"), 0) << err();
  EXPECT_TRUE(agent_->isOnNavMesh());
  EXPECT_NEAR(agent_->object().position().x, 4, 1e-3f);
  EXPECT_NEAR(agent_->object().position().z, -4, 1e-3f);
}

}  // namespace
}  // namespace vork::automation_test
