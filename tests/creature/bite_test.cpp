// The creature's bite: who is struck in the bite zone, which side of the jaws they stand on and
// which attack that picks, the cooldown, and what a request does while the bite cannot happen.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "creature/attack_fixture.h"
#include "creature/bite_zone.h"

namespace vork::attack_test {
namespace {

TEST(BiteSidesTest, EachPositionCountsForTheNearerSideAndTiesWithTheMiddleGoOn) {
  const Vector3 left(-2, 0, 0), right(2, 0, 0), middle(0, 0, 0);
  struct Case {
    const char* what;
    std::vector<Vector3> struck;
    int left, right, middle;
    BiteMove move;
  };
  const Case cases[] = {
      {"nobody", {}, 0, 0, 0, BiteMove::kMiddle},
      {"only on the left", {{-1.5f, 0, 0}, {-2, 0, 1}}, 2, 0, 0, BiteMove::kLeft},
      {"only on the right", {{1.6f, 0, 0}}, 0, 1, 0, BiteMove::kRight},
      {"only in the middle", {{0, 0, 0.5f}}, 0, 0, 1, BiteMove::kMiddle},
      {"left and middle", {{-1.5f, 0, 0}, {0.2f, 0, 0}}, 1, 0, 1, BiteMove::kAll},
      {"left and right", {{-1.5f, 0, 0}, {1.5f, 0, 0}}, 1, 1, 0, BiteMove::kAll},
      // Exactly between the left point and the middle: not nearer the left, so the right test
      // decides, and it is no nearer the right either.
      {"tied left and middle", {{-1, 0, 0}}, 0, 0, 1, BiteMove::kMiddle},
      {"tied right and middle", {{1, 0, 0}}, 0, 0, 1, BiteMove::kMiddle},
      {"tied left and middle, nearer the right", {{-1, 0, 5}}, 0, 0, 1, BiteMove::kMiddle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BiteSides sides = CountSides(c.struck, left, right, middle);
    EXPECT_EQ(sides.left, c.left);
    EXPECT_EQ(sides.right, c.right);
    EXPECT_EQ(sides.middle, c.middle);
    EXPECT_EQ(ChooseBite(sides), c.move);
  }
  // A left point placed so that a position ties with the middle but lies nearer the right.
  const BiteSides tie = CountSides({{0, 0, 1}}, {0, 0, 2}, {0.5f, 0, 1}, {0, 0, 0});
  EXPECT_EQ(tie.left, 0);
  EXPECT_EQ(tie.right, 1);
  EXPECT_EQ(ChooseBite(tie), BiteMove::kRight);
}

class BiteTest : public AttackTest {};

// The zone is the ball round the bite centre and the column above it; a body object is the
// rigid body's object where there is one, so the tag there is what counts.
TEST_F(BiteTest, StrikesTaggedBodyObjectsInTheBallAndTheColumnAboveIt) {
  SceneObject* twice = nullptr;
  Load([&](Scene& scene) {
    Staff(scene, "low", kBiteCentre + Vector3(0.3f, -0.3f, 0));
    Staff(scene, "high", kBiteCentre + Vector3(0, 6, 0.5f));
    Staff(scene, "beside", kBiteCentre + Vector3(3, 0, 0));
    Staff(scene, "dead", kBiteCentre + Vector3(-0.5f, 0, 0)).FindChild("iiw")->SetTag("Dead");
    // Two tagged hit boxes: struck twice.
    twice = &Staff(scene, "twice", kBiteCentre + Vector3(0, 0, -0.8f));
    SceneObject& second = scene.CreateObject("iiw2", twice);
    second.SetTag("VorkEnemy");
    second.AddComponent<BoxCollider>().size = {0.3f, 0.3f, 0.3f};
    // A limb whose own object is untagged but whose body's object is tagged is struck...
    SceneObject& on_body = scene.CreateObject("onBody");
    SceneObject& pelvis = scene.CreateObject("pelvis", &on_body);
    pelvis.SetPosition(kBiteCentre + Vector3(0.5f, 1, 0));
    pelvis.SetTag("VorkEnemy");
    pelvis.AddComponent<Rigidbody>().isKinematic = true;
    scene.CreateObject("limb", &pelvis).AddComponent<BoxCollider>().size = {0.3f, 0.3f, 0.3f};
    // ...and a tagged limb on an untagged body is not.
    SceneObject& off_body = scene.CreateObject("offBody");
    SceneObject& torso = scene.CreateObject("torso", &off_body);
    torso.SetPosition(kBiteCentre + Vector3(-0.5f, 1, 0.5f));
    torso.AddComponent<Rigidbody>().isKinematic = true;
    SceneObject& limb = scene.CreateObject("limb", &torso);
    limb.SetTag("VorkEnemy");
    limb.AddComponent<BoxCollider>().size = {0.3f, 0.3f, 0.3f};
  });
  // A living member keeps its limbs' colliders off (VorkScript); this one has a second box on.
  twice->FindChild("iiw2")->GetComponent<BoxCollider>()->SetEnabled(true);
  const BiteStrike strike = SweepBiteZone(scene(), kBiteCentre, kBiteRadius);

  std::vector<std::string> names;
  for (const ObjectRef& victim : strike.victims) names.push_back(victim ? victim->name() : "null");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"high", "low", "onBody", "twice", "twice"}));
  ASSERT_EQ(strike.struckPositions.size(), strike.victims.size());
  for (std::size_t i = 0; i < strike.victims.size(); ++i) {
    // Each entry pairs the struck body object's position with its owner.
    const SceneObject& owner = *strike.victims[i];
    bool found = false;
    for (const SceneObject* part : owner.children()) {
      found = found || part->position() == strike.struckPositions[i];
    }
    EXPECT_TRUE(found) << owner.name();
  }
}

TEST_F(BiteTest, TheVictimsSidePicksTheAttack) {
  struct Case {
    const char* what;
    std::vector<Vector3> feet;  // from the bite centre
    const char* animation;
  };
  const Case cases[] = {
      {"nobody", {}, "AttackAll"},
      {"left", {{-1, -0.3f, 0}}, "AttackLeft"},
      {"right", {{1, -0.3f, 0}}, "AttackRight"},
      {"middle", {{0, -0.3f, 0.3f}}, "AttackAll"},
      {"left and middle", {{-1.1f, -0.3f, 0}, {0, -0.3f, 0.3f}}, "AttackAll"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load([&](Scene& scene) {
      for (const Vector3& at : c.feet) Staff(scene, "staff", kBiteCentre + at);
    });
    creature().Attack();
    Step(2);  // the bite sets the trigger; the animator takes it in the next frame
    EXPECT_EQ(Animation(), c.animation);
    EXPECT_FLOAT_EQ(creature().AttackCoolDownTime, kCoolDown - kDt);
  }
}

// A request while the bite cools down, or while the creature is dead, is dropped for good: it
// does not bite later either.
TEST_F(BiteTest, RequestsDuringTheCooldownOrWhileDeadAreDropped) {
  Load([](Scene& scene) { Staff(scene, "staff", kBiteCentre + Vector3(-1, -0.3f, 0)); });
  creature().Attack();
  creature().Attack();  // two requests in one frame make one bite
  Step();
  EXPECT_FLOAT_EQ(creature().AttackCoolDownTime, kCoolDown);
  EXPECT_FALSE(creature().attackNow);
  Step();
  EXPECT_EQ(Animation(), "AttackLeft");
  creature().anim->Play("Idle");

  Step(static_cast<int>(kCoolDown / 2 / kDt));
  creature().Attack();  // cooling down
  Step(static_cast<int>(kCoolDown / kDt));
  EXPECT_EQ(creature().AttackCoolDownTime, 0);
  EXPECT_EQ(Animation(), "Idle");
  EXPECT_FALSE(creature().attackNow);

  creature().isDead = true;
  creature().Attack();
  Step(2);
  EXPECT_EQ(Animation(), "Idle");
  EXPECT_EQ(creature().AttackCoolDownTime, 0);
  creature().isDead = false;
  Step(2);
  EXPECT_EQ(Animation(), "Idle") << "the request made while dead is not kept";

  // The first bite killed the one standing there; a newcomer on the left is bitten as usual.
  Staff(scene(), "newcomer", kBiteCentre + Vector3(-1, -0.3f, 0));
  Step();  // its first step switches its hit box on
  creature().Attack();
  Step(2);
  EXPECT_EQ(Animation(), "AttackLeft");
}

// Breaking and opening do not wait for the bite.
TEST_F(BiteTest, ARequestWhileDeadOrCoolingDownStillOpensAndBreaks) {
  for (const bool dead : {true, false}) {
    SCOPED_TRACE(dead ? "dead" : "cooling down");
    DoorScript* door = nullptr;
    Load([&](Scene& scene) {
      door = &Door(scene, "door", {-2.5f, 2.5f, 2});
      Wall(scene, {2.5f, 2.5f, 3}, {3, 5, 0.3f});
    });
    if (dead) {
      creature().isDead = true;
    } else {
      creature().AttackCoolDownTime = kCoolDown;
    }
    creature().Attack();
    Step(2);
    EXPECT_TRUE(door->open);
    EXPECT_EQ(scene().FindAny("wall"), nullptr);
    EXPECT_NE(scene().Find("brokenWall(Clone)"), nullptr);
    EXPECT_EQ(Animation(), "Idle");
    EXPECT_FLOAT_EQ(creature().AttackCoolDownTime, dead ? 0 : kCoolDown - 2 * kDt);
  }
}

// Bites and requests work before the run starts too: "q" is read every frame.
TEST_F(BiteTest, TheKeyQAttacksBeforeTheRunHasStarted) {
  Load();
  ASSERT_FALSE(creature().hasStarted);
  engine_.input().FeedPress("q");
  Step();
  EXPECT_TRUE(creature().attackNow) << "asked for in this frame's step, bitten at the next";
  Step(2);
  EXPECT_EQ(Animation(), "AttackAll");
}

}  // namespace
}  // namespace vork::attack_test
