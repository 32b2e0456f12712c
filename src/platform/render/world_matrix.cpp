/*
 * Computes object, view and box transforms afresh on each call; nothing is cached, so a result
 * goes stale once the object or a parent moves.
 */
#include "platform/render/world_matrix.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/scene_object.h"

namespace vork {

Matrix4 WorldMatrix(const SceneObject& object) {
  Matrix4 world = Matrix4::TRS(object.localPosition(), object.localRotation(), object.localScale());
  for (const SceneObject* up = object.parent(); up; up = up->parent()) {
    // Each parent multiplies from the left, so the object's own transform applies first and the
    // root's last.
    world = Matrix4::TRS(up->localPosition(), up->localRotation(), up->localScale()) * world;
  }
  return world;
}

Matrix4 ViewMatrixOf(const SceneObject& object) {
  const Quaternion inverse = object.rotation().Inverse();
  Matrix4 view = Matrix4::TRS({}, inverse, Vector3::One());
  // The inverse moves by the negated position as seen in the object's own axes: unrotated at (0,
  // 0, -10), the translation is (0, 0, 10).
  const Vector3 eye = inverse * object.position();
  view.m[12] = -eye.x;
  view.m[13] = -eye.y;
  view.m[14] = -eye.z;
  return view;
}

Bounds TransformBounds(const Bounds& box, const Matrix4& transform) {
  const Vector3 center = transform.TransformPoint(box.center());
  const Vector3 e = box.extents();
  Vector3 extents;
  // Absolute entries add up the farthest reach of any corner, so a quarter turn about y makes
  // extents (1, 2, 3) into (3, 2, 1).
  extents.x = std::fabs(transform.at(0, 0)) * e.x + std::fabs(transform.at(0, 1)) * e.y +
              std::fabs(transform.at(0, 2)) * e.z;
  extents.y = std::fabs(transform.at(1, 0)) * e.x + std::fabs(transform.at(1, 1)) * e.y +
              std::fabs(transform.at(1, 2)) * e.z;
  extents.z = std::fabs(transform.at(2, 0)) * e.x + std::fabs(transform.at(2, 1)) * e.y +
              std::fabs(transform.at(2, 2)) * e.z;
  return {center - extents, center + extents};
}

Bounds Union(const Bounds& a, const Bounds& b) {
  return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y), std::min(a.min.z, b.min.z)},
          {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y), std::max(a.max.z, b.max.z)}};
}

}  // namespace vork
