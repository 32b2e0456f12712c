/*
 * Turns a matrix into six inward half-spaces and tests boxes and balls against them, stopping at
 * the first plane that rules the shape out.
 */
#include "platform/render/view_frustum.h"

#include <algorithm>

namespace vork {

ViewFrustum::ViewFrustum(const Matrix4& m) {
  auto combine = [&m](float sign, int row) {
    // A visible point satisfies -w <= x <= w in clip space, so w + x >= 0 and w - x >= 0 become
    // two planes, and likewise for y and z.
    return Plane{{m.at(3, 0) + sign * m.at(row, 0), m.at(3, 1) + sign * m.at(row, 1),
                  m.at(3, 2) + sign * m.at(row, 2)},
                 m.at(3, 3) + sign * m.at(row, 3)};
  };
  for (int row = 0; row < 3; ++row) {
    planes_[row * 2] = combine(1, row);
    planes_[row * 2 + 1] = combine(-1, row);
  }
}

bool ViewFrustum::Sees(const Bounds& box) const {
  for (const Plane& p : planes_) {
    // The corner furthest along the normal; if even this one is behind the plane, the whole box
    // is.
    const Vector3 far_corner(p.normal.x > 0 ? box.max.x : box.min.x,
                             p.normal.y > 0 ? box.max.y : box.min.y,
                             p.normal.z > 0 ? box.max.z : box.min.z);
    if (Vector3::Dot(p.normal, far_corner) + p.offset < 0) return false;
  }
  return true;
}

bool ViewFrustum::Sees(Vector3 centre, float radius) const {
  for (const Plane& p : planes_) {
    // The normals are not unit length, so the radius is scaled to match the dot product.
    if (Vector3::Dot(p.normal, centre) + p.offset < -radius * p.normal.Length()) return false;
  }
  return true;
}

float DistanceToBox(Vector3 point, const Bounds& box) {
  const Vector3 nearest(std::clamp(point.x, box.min.x, box.max.x),
                        std::clamp(point.y, box.min.y, box.max.y),
                        std::clamp(point.z, box.min.z, box.max.z));
  return Vector3::Distance(point, nearest);
}

}  // namespace vork
