#pragma once

// Moving a character mover's capsule: collide-and-slide with steps, then the listeners are told
// what it touched. Inside the physics facility only.

#include "platform/math/vector3.h"
#include "platform/physics/detail/slots.h"

namespace vork {
class CharacterMover;
}

namespace vork::physics_detail {

class BodySync;
class ColliderSync;
class LayerMatrix;
class Queries;
class SceneSync;
class ShapeCaster;

class CharacterMoves {
 public:
  CharacterMoves(const LayerMatrix& layers, SceneSync& sync, BodySync& bodies,
                 ColliderSync& colliders, Queries& queries, ShapeCaster& caster)
      : layers_(layers),
        sync_(sync),
        bodies_(bodies),
        colliders_(colliders),
        queries_(queries),
        caster_(caster) {}
  CharacterMoves(const CharacterMoves&) = delete;
  CharacterMoves& operator=(const CharacterMoves&) = delete;

  /// Moves the mover (whose record is `self`) by `displacement` (world units); CollisionFlags.
  int Move(CharacterMover& mover, ColliderSlot& self, Vector3 displacement);

 private:
  const LayerMatrix& layers_;
  SceneSync& sync_;
  BodySync& bodies_;
  ColliderSync& colliders_;
  Queries& queries_;
  ShapeCaster& caster_;
};

}  // namespace vork::physics_detail
