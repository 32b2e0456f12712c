#pragma once

#include "content/facility/facility_pieces.h"
#include "platform/render/material.h"

namespace vork {

/// Gives every box of a map piece what lets the player see it, the creature and the staff
/// collide with it, and the staff walk round it: a box collider, a shared box mesh drawn with
/// the material of its kind, and a navigation obstacle (removable for what the creature can
/// knock down; none for doors that open, which the staff walk through). Doors that open get
/// their DoorScript (doors.h).
PieceDecorator MakePieceDressing();

/// The same for the floor and ceiling slabs: the floor is walkable ground.
void DressSlab(SceneObject& slab, Vector3 size, bool walkable);

/// The looks of the walls and doors that the creature breaks, which their debris shares.
const MaterialRef& InnerWallMaterial();
const MaterialRef& BreakableDoorMaterial();

}  // namespace vork
