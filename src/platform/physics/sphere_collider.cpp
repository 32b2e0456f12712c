/*
 * Hands the sphere's local centre and radius, still unscaled, to the shared collider code as a
 * ColliderGeometry, and registers its fields by name.
 */
#include "platform/physics/sphere_collider.h"

namespace vork {

ColliderGeometry SphereCollider::geometry() const {
  ColliderGeometry g;
  g.kind = ColliderKind::kSphere;
  g.center = center;
  g.radius = radius;
  return g;
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
  t.Field("center", &SphereCollider::center)
      .Field("radius", &SphereCollider::radius)
      .Field("isTrigger", &SphereCollider::isTrigger);
}

}  // namespace vork
