/*
 * Describes a box collider by its fields and hands them to the physics as a ColliderGeometry.
 */
#include "platform/physics/box_collider.h"

#include "platform/mesh/mesh.h"

namespace vork {

void BoxCollider::FitTo(const Mesh& mesh) {
  const Bounds bounds = mesh.bounds();
  center = bounds.center();
  size = bounds.size();
  // Called only after both fields are set, so the new centre and size are read together.
  Resync();
}

ColliderGeometry BoxCollider::geometry() const {
  ColliderGeometry g;
  g.kind = ColliderKind::kBox;
  g.center = center;
  g.size = size;
  return g;
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
  t.Field("center", &BoxCollider::center)
      .Field("size", &BoxCollider::size)
      .Field("isTrigger", &BoxCollider::isTrigger);
}

}  // namespace vork
