#pragma once

#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "platform/scene/component_type.h"

namespace vork {

/// The solid box of one part of a map piece (a wall, a junction arm, a door leaf, a floor
/// slab), as authored. The collider, the mesh renderer and the navigation obstacle of the part
/// are all made from this one box, so they cannot disagree about where the wall is.
class PieceShape : public Component {
  VORK_COMPONENT(PieceShape)

 public:
  Vector3 centre;                 // (world units) box centre in the object's own space
  Vector3 size = Vector3::One();  // (world units) full extents along the object's x, y, z [> 0]
  bool breakable = false;         // the creature's attack knocks it down
  bool walkable = false;          // its top is floor that the staff's path finding walks on

  static void Describe(TypeBuilder<PieceShape>& type);
};

}  // namespace vork
