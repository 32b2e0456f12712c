#pragma once

// Sweeping and overlap tests of a whole convex shape (the mover's capsule, a moved bullet)
// against the colliders of the scene. The caller brings the asked layers up to date first.
// Inside the physics facility only.

#include <vector>

#include "platform/physics/detail/collider_scan.h"

namespace vork::physics_detail {

struct ShapeHit {
  ColliderSlot* slot = nullptr;
  btScalar t = 0;  // distance along the motion; for overlaps, the (negative) separation
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 1, 0};  // out of the collider, towards the moving shape
};

class ShapeCaster {
 public:
  explicit ShapeCaster(ColliderScan& scan) : scan_(scan) {}
  ShapeCaster(const ShapeCaster&) = delete;
  ShapeCaster& operator=(const ShapeCaster&) = delete;

  /// Sweeps the shape (rotation held) from `from` by `delta`: the first contact with each
  /// collider that `accept` lets through, nearest first (or only the nearest), added to `hits`.
  /// Colliders it touches at the start are not reported.
  void Cast(const Geometry& moving, const btQuaternion& rotation, const btVector3& from,
            const btVector3& delta, std::uint32_t mask, const ColliderFilter& accept,
            bool nearest_only, std::vector<ShapeHit>& hits);
  /// The deepest overlap of the shape placed at `centre`: t < 0 with the normal to push it out,
  /// or t = 0 and no slot when it overlaps nothing.
  ShapeHit DeepestOverlap(const Geometry& moving, const btQuaternion& rotation,
                          const btVector3& centre, std::uint32_t mask,
                          const ColliderFilter& accept);

 private:
  ColliderScan& scan_;
};

}  // namespace vork::physics_detail
