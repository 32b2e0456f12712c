#include "content/creature/creature.h"

#include <cassert>

#include "content/creature/creature_animation.h"
#include "content/creature/creature_model.h"
#include "content/layers.h"
#include "content/sounds/sound_bank.h"
#include "creature/third_person_movement.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_mover.h"
#include "platform/render/camera.h"
#include "platform/rig/orbit_rig.h"
#include "platform/scene/scene.h"

// The controller gains its fields one part of the game at a time. Each value set through this
// reaches the controller once it has a public field of that name that takes it, and is left
// out until then, so the creature builds whichever fields exist today.
#define VORK_SET_IF_PRESENT(target, field, value)                       \
  [&](auto& held) {                                                     \
    if constexpr (requires { held.field = value; }) held.field = value; \
  }(target)

namespace vork {
namespace {

constexpr float kCreatureHeight = 2.5f;  // (world units) feet to the top of the head
constexpr float kCapsuleRadius = 1.0f;   // (world units) fits the 3-unit corridors

// The staff tell the creature by its colliders' tag; the camera leaves out its whole layer.
void TagAsCreature(SceneObject& object) {
  object.SetLayer(kCreatureLayer);
  if (object.GetComponent<Collider>()) object.SetTag("VorkTesk");
  for (SceneObject* child : object.children()) TagAsCreature(*child);
}

SceneObject& Point(SceneObject& root, const char* name, Vector3 local_position) {
  SceneObject& point = root.scene().CreateObject(name, &root);
  point.SetLocalPosition(local_position);
  return point;
}

// Solid boxes over the long body and the tail, which the upright capsule leaves uncovered, so
// that bullets and sight lines meet the creature wherever they strike it.
void AddHitBox(SceneObject& root, const char* name, Vector3 centre, Vector3 size) {
  SceneObject& box = root.scene().CreateObject(name, &root);
  BoxCollider& collider = box.AddComponent<BoxCollider>();
  collider.center = centre;
  collider.size = size;
}

CharacterMover& AddMover(SceneObject& root) {
  CharacterMover& mover = root.AddComponent<CharacterMover>();
  mover.height = kCreatureHeight;
  mover.radius = kCapsuleRadius;
  mover.center = {0, kCreatureHeight / 2, 0};
  mover.stepOffset = 0.3f;
  return mover;
}

void BuildChildren(SceneObject& root, const CreaturePoints& points) {
  Scene& scene = root.scene();
  BuildCreatureModel(scene.CreateObject("T-Pose", &root));
  Point(root, "AttackPosCheck", points.attackPosCheck);
  Point(root, "LAttackPos", points.leftAttack);
  Point(root, "RAttackPos", points.rightAttack);
  Point(root, "MAttackPos", points.middleAttack);
  AddHitBox(root, "BodyHitBox", {0, 1.4f, 0.7f}, {1.6f, 1.4f, 4.6f});
  AddHitBox(root, "TailHitBox", {0, 1.15f, -2.9f}, {0.8f, 0.7f, 3.0f});
  Point(root, "BreakPoint", points.breakPoint);
  assert(root.child(kBreakPointChild)->name() == "BreakPoint");
}

void SetUpController(ThirdPersonMovement& movement, SceneObject& root,
                     const CreaturePoints& points) {
  CharacterMover* mover = root.GetComponent<CharacterMover>();
  Animator* animator = root.GetComponent<Animator>();
  AudioSource* audio = root.GetComponent<AudioSource>();
  SceneObject* neck_bone = root.FindChild(creature_bones::kBone11);
  SceneObject* bite_centre = root.child(kAttackPosCheckChild);
  SceneObject* left = root.child(kLeftAttackChild);
  SceneObject* right = root.child(kRightAttackChild);
  SceneObject* middle = root.child(kMiddleAttackChild);
  const SoundBank& sounds = GameSounds();
  const std::int32_t door_mask = std::int32_t{1} << kDoorLayer;
  const std::int32_t wall_mask = std::int32_t{1} << kBreakableWallLayer;
  const std::int32_t breakable_door_mask = std::int32_t{1} << kBreakableDoorLayer;
  const float walking_speed = 5;  // (units / s) what the game flow gives it at every run
  const float turn_smoothing = 10;

  VORK_SET_IF_PRESENT(movement, controller, mover);
  VORK_SET_IF_PRESENT(movement, anim, animator);
  VORK_SET_IF_PRESENT(movement, bone11, neck_bone);
  VORK_SET_IF_PRESENT(movement, speed, walking_speed);
  VORK_SET_IF_PRESENT(movement, turnSmoothTime, turn_smoothing);
  VORK_SET_IF_PRESENT(movement, AttackPosCheck, bite_centre);
  VORK_SET_IF_PRESENT(movement, LAttackPos, left);
  VORK_SET_IF_PRESENT(movement, RAttackPos, right);
  VORK_SET_IF_PRESENT(movement, MAttackPos, middle);
  VORK_SET_IF_PRESENT(movement, AttackRadius, points.attackRadius);
  VORK_SET_IF_PRESENT(movement, AttackCoolDown, points.attackCoolDown);
  VORK_SET_IF_PRESENT(movement, auds, audio);
  VORK_SET_IF_PRESENT(movement, bite, sounds.bite);
  VORK_SET_IF_PRESENT(movement, hitEnemy, sounds.creature_hit);
  VORK_SET_IF_PRESENT(movement, wallDestroy, sounds.wall_crash);
  VORK_SET_IF_PRESENT(movement, wallCrumble, sounds.wall_crumble);
  VORK_SET_IF_PRESENT(movement, whatIsDoor, door_mask);
  VORK_SET_IF_PRESENT(movement, whatIsDWall, wall_mask);
  VORK_SET_IF_PRESENT(movement, whatIsDDoor, breakable_door_mask);
}

}  // namespace

SceneObject& BuildCreature(Scene& scene) {
  SetLayerName(kCreatureLayer, "Creature");
  const CreaturePoints points;
  SceneObject& root = scene.CreateObject("Vork");
  root.SetPosition(kCreatureStart);
  AddMover(root);
  // The controller comes after the animator, so its bend of bone11 is what gets drawn.
  root.AddComponent<Animator>(CreatureAnimatorController());
  AudioSource& audio = root.AddComponent<AudioSource>();
  audio.SetSpatialBlend(0.6f);
  ThirdPersonMovement& movement = root.AddComponent<ThirdPersonMovement>();
  BuildChildren(root, points);
  TagAsCreature(root);
  SetUpController(movement, root, points);
  return root;
}

SceneObject& BuildCreatureCamera(Scene& scene, SceneObject& creature) {
  SceneObject& camera = scene.CreateObject("Main Camera");
  camera.SetPosition(creature.position() + Vector3(0, 4, -9));
  Camera& view = camera.AddComponent<Camera>();
  view.nearClipPlane = 0.2f;
  view.farClipPlane = 250;
  camera.AddComponent<AudioListener>();
  OrbitRig& rig = camera.AddComponent<OrbitRig>();
  rig.follow = creature;
  rig.lookAt = creature.FindChild(creature_bones::kHead);
  // Low enough to stay under the 5-unit ceiling in the corridors; high looks down from above.
  rig.orbits = {Orbit{1.2f, 6}, Orbit{3.2f, 8}, Orbit{4.5f, 5}};
  rig.wallMask = kDefaultRaycastLayers & ~kCreatureLayerMask;
  if (auto* movement = creature.GetComponent<ThirdPersonMovement>()) {
    SceneObject* camera_object = &camera;
    VORK_SET_IF_PRESENT(*movement, cam, camera_object);
  }
  return camera;
}

}  // namespace vork

#undef VORK_SET_IF_PRESENT
