#pragma once

#include "platform/physics/collider.h"

namespace vork {

/// Which sides of the capsule touched something during the last Move.
enum CollisionFlags : int {
  kCollidedNone = 0,
  kCollidedSides = 1,
  kCollidedAbove = 2,
  kCollidedBelow = 4,
};

/// A walking capsule moved by displacements: it slides along what it meets instead of passing
/// into it, climbs steps up to `stepOffset`, and tells ControllerHitListener components on its
/// object of everything it touched. The capsule stays upright whatever the object's rotation, it
/// belongs to no rigid body, and it counts as a collider for queries and for other bodies.
class CharacterMover : public Collider {
  VORK_COMPONENT(CharacterMover)

 public:
  Vector3 center = {0, 1, 0};  ///< capsule centre relative to the object (local units)
  float radius = 0.5f;         ///< (local units) [Limit: > 0]
  float height = 2;            ///< end to end, caps included (local units)
  float skinWidth = 0.02f;     ///< gap kept to every surface (world units) [Limit: > 0]
  float stepOffset = 0.1f;     ///< highest ledge climbed while walking (world units) [Limit: >= 0]
  float slopeLimit = 45;       ///< steepest ground still walked on (degrees)

  /// Moves by `displacement` (world units) with collide-and-slide; returns CollisionFlags.
  /// Non-finite displacements are refused with an error line.
  int Move(Vector3 displacement);
  /// Puts the object at `position` (world units) at once, as a jump rather than a walk: the
  /// capsule, and the static colliders its object carries, touch nothing on the way, and the
  /// next Move starts there, neither grounded nor moved. False, and nothing moves, for a
  /// non-finite position (with an error line).
  bool Warp(Vector3 position);
  /// Touched walkable ground during the last Move.
  bool isGrounded() const { return grounded_; }
  /// Actual displacement of the last Move (world units).
  Vector3 lastMotion() const { return last_motion_; }

  ColliderGeometry geometry() const override;
  static void Describe(TypeBuilder<CharacterMover>& t);

 private:
  friend struct physics_detail::WorldState;

  bool grounded_ = false;
  Vector3 last_motion_;
};

}  // namespace vork
