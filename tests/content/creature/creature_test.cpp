// The creature as the scene builds it: what the other parts of the game find on it by name, and
// how its animation, camera and lights are set up.
#include "content/creature/creature.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "content/creature/creature_animation.h"
#include "creature/third_person_movement.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/physics_queries.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/rig/orbit_rig.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

// Builds the creature and its camera in a real engine, then checks what the game's other code
// relies on: names, parents, tags, child order, component order and animation. SetUp loads a scene
// without stepping a frame, so tests see the creature exactly as built until they call Step, which
// runs frames of 1/60 second. Each test gets its own fixture and engine, so moving or turning the
// creature in one cannot affect another. The tests of the animator controller and of the
// facility's lights need no creature and stand outside the fixture.
class CreatureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_.scenes().Register(0, "Creature", [](Scene& scene) {
      SceneObject& creature = BuildCreature(scene);
      BuildCreatureCamera(scene, creature);
    });
    engine_.scenes().LoadNow(0);
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_.Frame(1.0 / 60);
  }
  Scene& scene() { return engine_.scene(); }
  SceneObject& creature() { return *scene().Find("Vork"); }
  // A missing name records a failure but hands back the root, so the test runs on without a null
  // dereference. It uses EXPECT because gtest's ASSERT macros work only in functions that return
  // void.
  SceneObject& Named(const char* name) {
    SceneObject* found = scene().Find(name);
    EXPECT_NE(found, nullptr) << name;
    return found ? *found : creature();
  }

  Engine engine_;
};

// The walk starts at the parent, so an object is not below itself, and a root, having no parent,
// is below nothing.
bool IsBelow(const SceneObject& object, const SceneObject& ancestor) {
  for (const SceneObject* up = object.parent(); up; up = up->parent()) {
    if (up == &ancestor) return true;
  }
  return false;
}

TEST_F(CreatureTest, RootCarriesTheControllerAndItsPiecesAtTheStart) {
  SceneObject& root = creature();
  EXPECT_NE(root.GetComponent<ThirdPersonMovement>(), nullptr);
  EXPECT_NE(root.GetComponent<Animator>(), nullptr);
  EXPECT_NE(root.GetComponent<AudioSource>(), nullptr);
  CharacterMover* mover = root.GetComponent<CharacterMover>();
  ASSERT_NE(mover, nullptr);
  EXPECT_EQ(mover->height, kCreatureHeight);
  EXPECT_LE(2 * mover->radius, 2.5f) << "the capsule must pass the 3-unit corridors";
  // Exact equality holds only because no frame has run yet and the Move below comes later.
  EXPECT_EQ(root.position(), kCreatureStart);
  // Its own hit boxes must not hold the capsule in place.
  mover->Move({1, 0, 0});
  EXPECT_NEAR(root.position().x, kCreatureStart.x + 1, 0.05f);

  // The controller runs after the animator, or the animation would undo its bend of bone11.
  const std::vector<Component*> components = root.components();
  // Gives the component's index in the root's list, or the list's size when it is absent. A
  // missing Animator therefore fails the comparison below, as no index is greater than the size.
  auto place = [&](const Component* wanted) {
    for (std::size_t i = 0; i < components.size(); ++i) {
      if (components[i] == wanted) return i;
    }
    return components.size();
  };
  EXPECT_LT(place(root.GetComponent<Animator>()), place(root.GetComponent<ThirdPersonMovement>()));
}

TEST_F(CreatureTest, OtherPartsFindTheCreatureByName) {
  SceneObject& model = Named("T-Pose");
  ASSERT_EQ(model.parent(), &creature());
  EXPECT_NE(model.parent()->GetComponent<ThirdPersonMovement>(), nullptr);

  SceneObject& bone11 = Named("bone11");
  EXPECT_TRUE(IsBelow(bone11, model));

  SceneObject& aim = Named("vorkshootpos");
  ASSERT_NE(aim.parent(), nullptr);
  EXPECT_TRUE(IsBelow(aim, model));
  // The check is on the parent of the aim point, not the point itself, because sight lines are
  // aimed at that parent.
  EXPECT_GT(aim.parent()->position().y, kCreatureStart.y + 0.8f) << "the body, not the feet";
}

TEST_F(CreatureTest, BitePointsAndTheBreakPointAreTheRootsChildren) {
  SceneObject& root = creature();
  // Stops the test before child(7) is read below. Children 0 and 7 are checked by index, so a
  // child inserted ahead of them when the creature is built shifts them and fails here.
  ASSERT_GE(root.children().size(), 8u);
  EXPECT_EQ(root.child(0)->name(), "T-Pose");
  for (const char* name : {"AttackPosCheck", "LAttackPos", "RAttackPos", "MAttackPos"}) {
    SceneObject& point = Named(name);
    EXPECT_EQ(point.parent(), &root) << name;
    // Measured in the root's own space, so the result does not depend on where the creature stands
    // or faces.
    EXPECT_GT(root.InverseTransformPoint(point.position()).z, 2) << name << " lies ahead";
  }
  SceneObject& break_point = *root.child(7);
  EXPECT_EQ(break_point.name(), "BreakPoint");
  EXPECT_GT(root.InverseTransformPoint(break_point.position()).z, 1);
}

// The bite sorts a victim by the reference point it is nearest: left before middle, then right.
TEST_F(CreatureTest, BitePointsSortVictimsBySide) {
  SceneObject& root = creature();
  // Must come before the three positions are read, since they are world-space copies. A yaw of 90
  // turns the creature's forward from +z to +x, so a sort by world axes would give wrong sides.
  root.SetEulerAngles({0, 90, 0});  // the sides must turn with the creature
  const Vector3 left = Named("LAttackPos").position();
  const Vector3 right = Named("RAttackPos").position();
  const Vector3 middle = Named("MAttackPos").position();
  // Left is tried first, so a victim nearer to both side points than to the middle counts as left.
  // The comparisons are strict, so a tie with the middle point is not a side. The case at x 0.2
  // leans right, yet must still come out as middle.
  auto side = [&](Vector3 p) {
    if (Vector3::Distance(p, left) < Vector3::Distance(p, middle)) return "left";
    if (Vector3::Distance(p, right) < Vector3::Distance(p, middle)) return "right";
    return "middle";
  };
  const struct {
    Vector3 local;  // where the victim's hit box stands, in the creature's space
    const char* expected;
  } cases[] = {
      {{-1.5f, 1, 3.4f}, "left"},
      {{1.5f, 1, 3.4f}, "right"},
      {{0, 1, 3.8f}, "middle"},
      {{0.2f, 1, 2.4f}, "middle"},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(side(root.TransformPoint(c.local)), c.expected) << c.local.x;
  }
  // The bite zone reaches a staff member standing just in front of the creature.
  const Vector3 centre = Named("AttackPosCheck").position();
  const Vector3 in_front = root.TransformPoint({0, 0, kCreatureRadius + 0.4f});
  // The zone's own height is dropped, so a bite centre at head height can still reach someone
  // whose feet are on the floor.
  EXPECT_LT(Vector3::Distance({centre.x, 0, centre.z}, in_front), 0.8f);
}

TEST_F(CreatureTest, EveryColliderIsTaggedAndOnTheCreaturesLayer) {
  std::vector<Collider*> colliders = creature().GetComponentsInChildren<Collider>();
  // Without a minimum, a creature with no colliders would pass, as the loop would have nothing to
  // check.
  ASSERT_GE(colliders.size(), 2u);
  for (const Collider* collider : colliders) {
    EXPECT_EQ(collider->object().tag(), "VorkTesk") << collider->object().name();
    EXPECT_EQ(collider->object().layer(), kCreatureLayer) << collider->object().name();
  }
}

// A guard's sight line from in front, beside or behind ends on the creature, not past it.
TEST_F(CreatureTest, SightLinesToTheBodyMeetTheCreature) {
  Step();
  const Vector3 body = Named("vorkshootpos").parent()->position();
  const Vector3 starts[] = {{26, 1.2f, 30}, {36, 1.2f, 17.5f}, {26, 1.2f, 5}, {16, 1.2f, 10}};
  for (const Vector3& from : starts) {
    // The mask has all 32 layer bits set, so no collider is filtered out and the nearest thing on
    // the line must be the creature.
    const auto hit = Raycast(scene(), from, (body - from).Normalized(), 999, 0xffffffffu);
    ASSERT_TRUE(hit) << from.x << ", " << from.z;
    EXPECT_EQ(hit->object().tag(), "VorkTesk");
  }
}

// The controller's fields grow as the game does: every one it has today must come set.
TEST_F(CreatureTest, ControllerFieldsThatExistAreSet) {
  ThirdPersonMovement& movement = *creature().GetComponent<ThirdPersonMovement>();
  const char* names[] = {
      "controller",     "cam",        "anim",        "bone11",     "speed",        "turnSmoothTime",
      "AttackPosCheck", "LAttackPos", "RAttackPos",  "MAttackPos", "AttackRadius", "AttackCoolDown",
      "auds",           "whatIsDoor", "whatIsDWall", "whatIsDDoor"};
  for (const char* name : names) {
    const FieldInfo* field = movement.Type().FindField(name);
    // Names the controller does not have are skipped, so a field renamed there must be renamed in
    // this list to stay checked.
    if (!field) continue;
    SCOPED_TRACE(name);
    const Value value = field->get(movement);
    // The value's held type picks the check: references must not be null, numbers must be above 0,
    // and layer masks must have some bit set, since an empty mask matches no layer.
    if (const auto* object = value.as<ObjectRef>()) {
      EXPECT_NE(object->get(), nullptr);
    } else if (const auto* component = value.as<ComponentRef<Component>>()) {
      EXPECT_NE(component->get(), nullptr);
    } else if (const auto* number = value.as<float>()) {
      EXPECT_GT(*number, 0);
    } else if (const auto* mask = value.as<std::int32_t>()) {
      EXPECT_NE(*mask, 0);
    }
  }
  EXPECT_FLOAT_EQ(movement.speed, 5);
}

TEST_F(CreatureTest, AttacksOpenTheJawAndLeaveTheBendOfBone11) {
  SceneObject& bone11 = Named("bone11");
  SceneObject& jaw = Named("Jaw");
  Step();
  // Set once and not again in the loop, so a roll still at 20 in each frame shows that no clip
  // wrote over it.
  bone11.SetLocalEulerAngles({0, 0, 20});  // the controller's bend into a turn
  creature().GetComponent<Animator>()->SetTrigger("AttackAll");
  float widest = 0;
  for (int frame = 0; frame < 30; ++frame) {
    Step();
    // Keeps the peak over the 30 frames, half a second, because the jaw may have closed again by
    // the last one.
    widest = std::max(widest, jaw.localEulerAngles().x);
    EXPECT_NEAR(bone11.localEulerAngles().z, 20, 1e-3f) << "frame " << frame;
  }
  EXPECT_GT(widest, 20) << "the jaw opens in the bite";
}

TEST(CreatureAnimationTest, ControllerHasTheGamesParametersAndNeverKeysTheRollOfBone11) {
  const AnimatorControllerRef controller = CreatureAnimatorController();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller, CreatureAnimatorController()) << "one controller shared by all";
  const struct {
    const char* name;
    AnimatorParameterType type;
  } parameters[] = {{"Walking", AnimatorParameterType::kBool},
                    {"AttackRight", AnimatorParameterType::kTrigger},
                    {"AttackLeft", AnimatorParameterType::kTrigger},
                    {"AttackAll", AnimatorParameterType::kTrigger}};
  for (const auto& parameter : parameters) {
    const int index = controller->ParameterIndex(parameter.name);
    ASSERT_GE(index, 0) << parameter.name;
    EXPECT_EQ(controller->parameters()[index].type, parameter.type) << parameter.name;
  }
  for (const auto& state : controller->states()) {
    ASSERT_NE(state.clip, nullptr) << state.name;
    for (const BoneCurve& curve : state.clip->curves) {
      // Matches curves on the bone itself. A curve for a bone further down ends in that bone's
      // name and may turn freely.
      if (!curve.path.ends_with("bone11")) continue;
      EXPECT_TRUE(curve.angleZ.empty()) << state.name;
      EXPECT_TRUE(curve.rotation.empty()) << state.name << ": a whole rotation sets the roll";
    }
  }
}

TEST_F(CreatureTest, CameraFollowsTheCreatureAndLooksAtItsHead) {
  SceneObject& camera = Named("Main Camera");
  EXPECT_NE(camera.GetComponent<Camera>(), nullptr);
  EXPECT_NE(camera.GetComponent<AudioListener>(), nullptr);
  OrbitRig& rig = *camera.GetComponent<OrbitRig>();
  EXPECT_EQ(rig.follow.get(), &creature());
  SceneObject* head = rig.lookAt.get();
  ASSERT_NE(head, nullptr);
  EXPECT_TRUE(IsBelow(*head, creature()));
  // With the creature's layer in the mask, its own body between camera and head would count as a
  // wall.
  EXPECT_EQ(rig.wallMask & kCreatureLayerMask, 0u);

  // On every orbit the creature's own body never pulls the camera in.
  for (float height : {0.0f, 0.5f, 1.0f}) {
    rig.yAxisValue = height;
    // Each pass moves the creature on, so the camera must catch up within the single frame that
    // follows, with no lag left over.
    creature().SetPosition(creature().position() + Vector3(3, 0, 1));
    Step();
    SCOPED_TRACE(height);
    const Vector3 wanted = rig.DesiredPosition();
    EXPECT_NEAR(Vector3::Distance(camera.position(), wanted), 0, 1e-3f);
    const Vector3 to_head = (head->position() - camera.position()).Normalized();
    // A dot product of 0.999 allows about 2.6 degrees between the view direction and the head.
    EXPECT_GT(Vector3::Dot(camera.forward(), to_head), 0.999f);
  }
}

TEST(FacilityLightsTest, OneDimFillAndLampsUnderTheCeiling) {
  Engine engine;
  engine.scenes().Register(0, "Lights", [](Scene& scene) { BuildFacilityLights(scene); });
  engine.scenes().LoadNow(0);
  int directional = 0;
  int lamps = 0;
  for (SceneObject* object : engine.scene().Objects()) {
    const Light* light = object->GetComponent<Light>();
    if (!light) continue;
    if (light->type == LightType::kDirectional) {
      ++directional;
      EXPECT_LT(light->intensity, 0.5f) << "a fill, not the main light";
      // Keeps the directional light out of the lamp count and the height and range checks, which
      // only make sense for lamps.
      continue;
    }
    ++lamps;
    EXPECT_GT(object->position().y, 2.5f);
    EXPECT_LT(object->position().y, 5);
    EXPECT_LE(light->range, 15) << "short lamps keep the lighting cheap";
  }
  EXPECT_EQ(directional, 1);
  EXPECT_GE(lamps, 20);
  EXPECT_LE(lamps, 80);
}

}  // namespace
}  // namespace vork
