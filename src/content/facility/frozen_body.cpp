#include "content/facility/frozen_body.h"

#include "content/creature/creature.h"
#include "content/layers.h"
#include "content/staff/staff_body.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_queries.h"
#include "platform/physics/physics_world.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

// Where they stand (feet, world units) and which way they face (yaw, degrees): one straight
// ahead of the creature's start, two by the chamber's walls.
struct Spot {
  Vector3 feet;
  float yaw;
};
constexpr Spot kSpots[] = {
    {{26, 0, 25}, 180},
    {{14, 0, 27}, 135},
    {{36, 0, 11}, 300},
};

// Ice: pale, a little see-through, with a cold glow of its own so it reads in the dim chamber.
StaffLook IceLook() {
  const Color glow{0.08f, 0.14f, 0.2f, 1};
  return StaffLook{MakeMaterial({0.62f, 0.82f, 0.98f, 0.9f}, glow),
                   MakeMaterial({0.5f, 0.72f, 0.92f, 0.9f}, glow),
                   MakeMaterial({0.78f, 0.9f, 1, 0.9f}, glow)};
}

void BuildOne(Scene& scene, const Spot& spot, const StaffLook& look) {
  SceneObject& root = scene.CreateObject("FrozenBody");
  root.SetPosition(spot.feet);
  root.SetEulerAngles({0, spot.yaw, 0});
  SceneObject& skeleton = scene.CreateObject("skeleton", &root);
  BuildStaffBody(root, skeleton, look);
  FrozenBody& frozen = root.AddComponent<FrozenBody>();
  frozen.skin = &root.FindChild("body")->AddComponent<Shatter>();
}

}  // namespace

void FrozenBody::Describe(TypeBuilder<FrozenBody>& type) {
  type.Field("reach", &FrozenBody::reach)
      .Field("chestHeight", &FrozenBody::chestHeight)
      .Field("linger", &FrozenBody::linger)
      .Field("skin", &FrozenBody::skin)
      .Field("shattered", &FrozenBody::shattered)
      .Operation("Burst", &FrozenBody::Burst);
}

void FrozenBody::Update() {
  if (shattered) return;
  const Vector3 chest = object().position() + Vector3(0, chestHeight, 0);
  if (CheckSphere(scene(), chest, reach, kCreatureLayerMask)) Burst();
}

void FrozenBody::Burst() {
  if (shattered) return;
  shattered = true;
  // The bones held the creature off; the shards are all that is left to stand in its way.
  for (Collider* bone : object().GetComponentsInChildren<Collider>()) bone->SetEnabled(false);
  if (Shatter* shatter = skin.get()) shatter->StartRoutine(shatter->SplitMesh(true));
  scene().Destroy(object(), linger);
}

void BuildFrozenBodies(Scene& scene) {
  PhysicsWorld& physics = scene.Service<PhysicsWorld>();
  physics.SetLayerCollision(kParticleLayer, kParticleLayer, false);
  physics.SetLayerCollision(kParticleLayer, kCreatureLayer, false);
  const StaffLook look = IceLook();
  for (const Spot& spot : kSpots) BuildOne(scene, spot, look);
}

}  // namespace vork
