/*
 * Makes bare piece boxes and slabs visible, solid and known to navigation. MakePieceDressing
 * returns Dress as the decorator that piece templates run on each box, while DressSlab is called
 * directly for floor and ceiling. Both take their materials from the one FacilityLook behind Look.
 */
#include "content/facility/piece_dressing.h"

#include "content/facility/doors.h"
#include "content/layers.h"
#include "platform/nav/nav_floor.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/physics/box_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/scene/scene_object.h"

namespace vork {
namespace {

// The facility's surfaces (colour in 0..1).
struct FacilityLook {
  MaterialRef outer_wall = MakeMaterial({0.32f, 0.33f, 0.35f});
  MaterialRef inner_wall = MakeMaterial({0.62f, 0.63f, 0.60f});
  MaterialRef door = MakeMaterial({0.35f, 0.45f, 0.55f});
  MaterialRef breakable_door = MakeMaterial({0.62f, 0.40f, 0.20f});
  MaterialRef floor = MakeMaterial({0.22f, 0.23f, 0.24f});
  MaterialRef ceiling = MakeMaterial({0.16f, 0.16f, 0.17f});
};

// Built on the first call and kept until the program ends, so the references handed out below stay
// valid and all pieces share the same materials.
const FacilityLook& Look() {
  static const FacilityLook look;
  return look;
}

// The layers are tested before the flag: a breakable door is breakable too and would otherwise get
// the inner wall's material.
const MaterialRef& MaterialFor(const PieceBox& box) {
  const FacilityLook& look = Look();
  if (box.layer == kDoorLayer) return look.door;
  if (box.layer == kBreakableDoorLayer) return look.breakable_door;
  return box.breakable ? look.inner_wall : look.outer_wall;
}

void Dress(SceneObject& part, const PieceBox& box) {
  // Collider, mesh and obstacle use this returned size rather than box.size, so that the three
  // agree.
  const Vector3 size = SquareDoorLeaf(part, box);
  BoxCollider& collider = part.AddComponent<BoxCollider>();
  collider.size = size;
  part.AddComponent<MeshRenderer>(SharedBoxMesh(size), std::vector{MaterialFor(box)});
  if (box.layer == kDoorLayer) {
    DressOpeningDoor(part);
    return;  // staff open doors and walk through
  }
  part.AddComponent<NavObstacle>(size, box.breakable);
}

}  // namespace

PieceDecorator MakePieceDressing() {
  return Dress;
}

const MaterialRef& InnerWallMaterial() {
  return Look().inner_wall;
}
const MaterialRef& BreakableDoorMaterial() {
  return Look().breakable_door;
}

void DressSlab(SceneObject& slab, Vector3 size, bool walkable) {
  BoxCollider& collider = slab.AddComponent<BoxCollider>();
  collider.size = size;
  const MaterialRef& material = walkable ? Look().floor : Look().ceiling;
  slab.AddComponent<MeshRenderer>(SharedBoxMesh(size), std::vector{material});
  if (walkable) slab.AddComponent<NavFloor>(size);
}

}  // namespace vork
