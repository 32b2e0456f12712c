#pragma once

#include "platform/physics/collider.h"

namespace vork {

/// A ball; the largest axis of the world scale scales its radius.
class SphereCollider : public Collider {
  VORK_COMPONENT(SphereCollider)

 public:
  Vector3 center;       ///< (local units)
  float radius = 0.5f;  ///< (local units) [Limit: >= 0]

  ColliderGeometry geometry() const override;
  static void Describe(TypeBuilder<SphereCollider>& t);
};

}  // namespace vork
