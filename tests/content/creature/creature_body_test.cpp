// The creature's body against its capsule: every part of the model, in every pose, and every
// other collider stays inside the upright cylinder that the mover keeps out of walls; and the
// staff's line of sight, raised one unit above the line to the body's centre, meets it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/creature/creature.h"
#include "content/creature/creature_animation.h"
#include "content/layers.h"
#include "platform/animation/animator.h"
#include "platform/engine/engine.h"
#include "platform/math/quaternion.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/physics_queries.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

class CreatureBodyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_.scenes().Register(0, "Creature", [](Scene& scene) { BuildCreature(scene); });
    engine_.scenes().LoadNow(0);
    Step();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_.Frame(1.0 / 60);
  }
  Scene& scene() { return engine_.scene(); }
  SceneObject& creature() { return *scene().Find("Vork"); }

  Engine engine_;
};

struct Extent {
  float reach = 0;  // farthest from the upright line through the root
  float low = 1e9f, high = -1e9f;
  std::string farthest;  // the part that reaches farthest
};

void Take(Extent& extent, const SceneObject& root, const SceneObject& part, Vector3 local) {
  const Vector3 p = root.InverseTransformPoint(part.TransformPoint(local));
  const float reach = std::hypot(p.x, p.z);
  if (reach > extent.reach) {
    extent.reach = reach;
    extent.farthest = part.name();
  }
  extent.low = std::min(extent.low, p.y);
  extent.high = std::max(extent.high, p.y);
}

// Every corner of every part of the model and of every box collider, in the root's space.
Extent Measure(const SceneObject& root) {
  Extent extent;
  for (const MeshRenderer* part : root.GetComponentsInChildren<MeshRenderer>()) {
    for (const Vector3& corner : part->mesh()->positions)
      Take(extent, root, part->object(), corner);
  }
  for (const BoxCollider* box : root.GetComponentsInChildren<BoxCollider>()) {
    for (int i = 0; i < 8; ++i) {
      const Vector3 sign(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
      const Vector3 corner =
          box->center + Vector3(sign.x * box->size.x, sign.y * box->size.y, sign.z * box->size.z);
      Take(extent, root, box->object(), corner);
    }
  }
  return extent;
}

TEST_F(CreatureBodyTest, TheCapsuleIsTheCreaturesSize) {
  const CharacterMover& mover = *creature().GetComponent<CharacterMover>();
  EXPECT_EQ(mover.radius, kCreatureRadius);
  EXPECT_EQ(mover.height, kCreatureHeight);
  EXPECT_EQ(mover.center, Vector3(0, kCreatureHeight / 2, 0));
  EXPECT_LT(kCreatureReach, kCreatureRadius - mover.skinWidth);
  EXPECT_LT(2 * kCreatureRadius, 3.0f) << "through a doorway of one cell";
}

// Each clip is sampled through its length, with the neck bent as far as the controller bends
// it either way and not at all.
TEST_F(CreatureBodyTest, EveryPoseStaysWithinTheCapsule) {
  Animator& animator = *creature().GetComponent<Animator>();
  SceneObject& bone11 = *creature().FindChild(creature_bones::kBone11);
  const struct {
    const char* name;
    const char* trigger;  // or null
    bool walking;
  } states[] = {{"Idle", nullptr, false},
                {"Walk", nullptr, true},
                {"AttackRight", "AttackRight", false},
                {"AttackLeft", "AttackLeft", true},
                {"AttackAll", "AttackAll", false}};
  for (float bend : {-25.0f, 0.0f, 25.0f}) {
    for (const auto& state : states) {
      SCOPED_TRACE(std::string(state.name) + " bent " + std::to_string(bend));
      animator.SetBool("Walking", state.walking);
      if (state.trigger) animator.SetTrigger(state.trigger);
      Extent worst;
      for (int frame = 0; frame < 36; ++frame) {
        Step(4);
        const Vector3 angles = bone11.localEulerAngles();
        bone11.SetLocalEulerAngles({angles.x, angles.y, bend});
        const Extent now = Measure(creature());
        if (now.reach > worst.reach) worst = now;
        worst.low = std::min(worst.low, now.low);
        worst.high = std::max(worst.high, now.high);
      }
      EXPECT_LE(worst.reach, kCreatureReach) << worst.farthest;
      EXPECT_GE(worst.low, -0.02f);
      EXPECT_LE(worst.high, kCreatureHeight);
    }
  }
}

// The staff's line of sight: from the staff member's feet raised by one unit, parallel to the
// line from its feet to the parent of "vorkshootpos", up to 999 units, against the layers that
// can block a sight line and the creature's own.
std::optional<RaycastHit> SightLine(Scene& scene, Vector3 staff, Vector3 body_centre) {
  const std::uint32_t mask =
      kCreatureLayerMask | (std::uint32_t{1} << kDefaultLayer) | (std::uint32_t{1} << kDoorLayer) |
      (std::uint32_t{1} << kBreakableWallLayer) | (std::uint32_t{1} << kBreakableDoorLayer);
  const Vector3 direction = (body_centre - staff).Normalized();
  return Raycast(scene, staff + Vector3(0, 1, 0), direction, 999, mask);
}

// From every side and from close by to far off, in every pose and at both heights the
// creature rests at, the raised line meets the creature.
TEST_F(CreatureBodyTest, TheRaisedSightLineMeetsTheCreatureFromEveryDistance) {
  Animator& animator = *creature().GetComponent<Animator>();
  const SceneObject& centre = *scene().Find("vorkshootpos")->parent();
  const float distances[] = {2, 3, 5, 8, 15, 30, 60, 120};
  const struct {
    const char* trigger;  // or null
    bool walking;
    float height;  // of the root
    float yaw;
  } poses[] = {{nullptr, false, 0.2f, 0},
               {nullptr, true, 0.05f, 37},
               {"AttackLeft", false, 0.2f, 200},
               {"AttackRight", true, 0.05f, 300}};
  int lines = 0;
  for (const auto& pose : poses) {
    creature().SetPosition({0, pose.height, 0});
    creature().SetEulerAngles({0, pose.yaw, 0});
    animator.SetBool("Walking", pose.walking);
    if (pose.trigger) animator.SetTrigger(pose.trigger);
    Step(12);
    for (int side = 0; side < 12; ++side) {
      const Vector3 way =
          Quaternion::Euler(0, 30.0f * static_cast<float>(side), 0) * Vector3::Forward();
      for (float distance : distances) {
        const Vector3 staff = way * distance;  // standing on the floor
        SCOPED_TRACE("side " + std::to_string(side) + ", " + std::to_string(distance) + " away");
        const auto hit = SightLine(scene(), staff, centre.position());
        ASSERT_TRUE(hit) << "passed over the creature";
        EXPECT_EQ(hit->object().tag(), "VorkTesk") << hit->object().name();
        ++lines;
      }
    }
  }
  EXPECT_EQ(lines, 4 * 12 * 8);
}

// The line is blocked by a wall between, and meets the creature again once the wall is gone.
TEST_F(CreatureBodyTest, AWallBetweenBlocksTheRaisedSightLine) {
  SceneObject& wall = scene().CreateObject("Wall");
  const Vector3 at = creature().position();
  wall.SetPosition({at.x, 2.5f, at.z + 6});
  wall.AddComponent<BoxCollider>().size = {6, 5, 0.3f};
  const Vector3 centre = scene().Find("vorkshootpos")->parent()->position();
  for (float distance : {8.0f, 20.0f}) {
    const auto blocked = SightLine(scene(), {at.x, 0, at.z + distance}, centre);
    ASSERT_TRUE(blocked);
    EXPECT_EQ(&blocked->object(), &wall);
  }
  scene().DestroyNow(wall);
  const auto clear = SightLine(scene(), {at.x, 0, at.z + 8}, centre);
  ASSERT_TRUE(clear);
  EXPECT_EQ(clear->object().tag(), "VorkTesk");
}

}  // namespace
}  // namespace vork
