#include "content/creature/creature.h"

#include <cassert>

#include "content/creature/creature_animation.h"
#include "content/creature/creature_attack.h"
#include "content/creature/creature_model.h"
#include "content/layers.h"
#include "creature/third_person_movement.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_mover.h"
#include "platform/render/camera.h"
#include "platform/rig/orbit_rig.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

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

// Solid boxes over the body and over the legs, feet and tail, which the capsule's rounded ends
// leave partly uncovered, so that bullets and sight lines meet the creature wherever they
// strike it. They keep within the creature's reach, so they never stand in a wall either.
void AddHitBox(SceneObject& root, const char* name, Vector3 centre, Vector3 size) {
  SceneObject& box = root.scene().CreateObject(name, &root);
  BoxCollider& collider = box.AddComponent<BoxCollider>();
  collider.center = centre;
  collider.size = size;
}

CharacterMover& AddMover(SceneObject& root) {
  CharacterMover& mover = root.AddComponent<CharacterMover>();
  mover.height = kCreatureHeight;
  mover.radius = kCreatureRadius;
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
  AddHitBox(root, "BodyHitBox", {0, 1.65f, 0.15f}, {1.3f, 1.5f, 1.5f});
  AddHitBox(root, "TailHitBox", {0, 0.45f, -0.05f}, {1.2f, 0.9f, 1.8f});
  Point(root, "BreakPoint", points.breakPoint);
  assert(root.child(kBreakPointChild)->name() == "BreakPoint");
}

// The controller's scene values for walking; the attack's own are in creature_attack.cpp.
void SetUpController(ThirdPersonMovement& movement, SceneObject& root) {
  movement.controller = root.GetComponent<CharacterMover>();
  movement.anim = root.GetComponent<Animator>();
  movement.bone11 = root.FindChild(creature_bones::kBone11);
  movement.speed = 5;  // (units / s) what the game flow gives it at every run
  movement.turnSmoothTime = 10;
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
  SetUpController(movement, root);
  SetUpAttack(movement, root, points);
  return root;
}

SceneObject& BuildCreatureCamera(Scene& scene, SceneObject& creature) {
  SceneObject& camera = scene.CreateObject("Main Camera");
  camera.SetPosition(creature.position() + Vector3(0, 4, -9));
  Camera& view = camera.AddComponent<Camera>();
  // Near enough that the picture's corners stay inside the rig's margin from the walls.
  view.nearClipPlane = 0.15f;
  view.farClipPlane = 250;
  camera.AddComponent<AudioListener>();
  OrbitRig& rig = camera.AddComponent<OrbitRig>();
  rig.follow = creature;
  rig.lookAt = creature.FindChild(creature_bones::kHead);
  // Low enough to stay under the 5-unit ceiling in the corridors; high looks down from above.
  rig.orbits = {Orbit{1.0f, 4.5f}, Orbit{2.6f, 6}, Orbit{4.0f, 4.5f}};
  rig.wallMargin = 0.3f;
  rig.closest = 2.2f;  // pinned against a wall, it looks down on the creature from above
  // The facility's walls, doors, floor and ceiling (and whatever else is solid there), but not
  // the creature itself nor the flying triangles of a shattered wall.
  rig.wallMask =
      kDefaultRaycastLayers & ~kCreatureLayerMask & ~(std::uint32_t{1} << kParticleLayer);
  if (auto* movement = creature.GetComponent<ThirdPersonMovement>()) movement->cam = &camera;
  return camera;
}

}  // namespace vork
