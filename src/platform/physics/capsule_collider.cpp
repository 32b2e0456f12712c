/*
 * Turns the capsule's fields into a ColliderGeometry and exposes them by name.
 */
#include "platform/physics/capsule_collider.h"

namespace vork {

ColliderGeometry CapsuleCollider::geometry() const {
  ColliderGeometry g;
  g.kind = ColliderKind::kCapsule;
  g.center = center;
  g.radius = radius;
  // Passed on with the caps included: height 2 and radius 0.5 leave a cylinder 1 long between
  // them.
  g.height = height;
  g.direction = direction;
  return g;
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
  t.Field("center", &CapsuleCollider::center)
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction)
      .Field("isTrigger", &CapsuleCollider::isTrigger);
}

}  // namespace vork
