#pragma once

#include "platform/physics/collider.h"

namespace vork {

/// A capsule along one local axis: a cylinder of `radius` capped by two half balls, `height` from
/// end to end (a height below twice the radius gives a ball).
class CapsuleCollider : public Collider {
  VORK_COMPONENT(CapsuleCollider)

 public:
  Vector3 center;       ///< (local units)
  float radius = 0.5f;  ///< (local units) [Limit: >= 0]
  float height = 2;     ///< end to end, caps included (local units) [Limit: >= 0]
  int direction = 1;    ///< axis: 0 x, 1 y, 2 z

  ColliderGeometry geometry() const override;
  static void Describe(TypeBuilder<CapsuleCollider>& t);
};

}  // namespace vork
