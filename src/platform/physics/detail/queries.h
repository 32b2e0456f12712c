#pragma once

// The scene's ball and ray queries, each run on colliders brought up to date for the layers it
// asks about. Inside the physics facility only.

#include <optional>
#include <vector>

#include "platform/physics/detail/collider_scan.h"
#include "platform/physics/physics_world.h"

namespace vork::physics_detail {

class SceneSync;

class Queries {
 public:
  Queries(SceneSync& sync, ColliderScan& scan) : sync_(sync), scan_(scan) {}
  Queries(const Queries&) = delete;
  Queries& operator=(const Queries&) = delete;

  bool CheckSphere(const btVector3& centre, btScalar radius, std::uint32_t mask);
  std::vector<Collider*> OverlapSphere(const btVector3& centre, btScalar radius,
                                       std::uint32_t mask);
  std::vector<RaycastHit> SphereCastAll(const btVector3& origin, btScalar radius,
                                        const btVector3& direction, btScalar distance,
                                        std::uint32_t mask);
  /// Nearest ray hit among colliders on `mask` that `accept` (when given) lets through; the
  /// collider hit goes to `hit_slot` when asked.
  std::optional<RaycastHit> Raycast(const btVector3& origin, const btVector3& direction,
                                    btScalar distance, std::uint32_t mask,
                                    const ColliderFilter* accept = nullptr,
                                    ColliderSlot** hit_slot = nullptr);

 private:
  SceneSync& sync_;
  ColliderScan& scan_;
};

}  // namespace vork::physics_detail
