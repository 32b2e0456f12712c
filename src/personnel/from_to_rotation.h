#pragma once

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace vork {

/// The shortest rotation that turns the direction of `from` onto the direction of `to`; the
/// identity when either is zero.
inline Quaternion FromToRotation(Vector3 from, Vector3 to) {
  const Vector3 a = from.Normalized();
  const Vector3 b = to.Normalized();
  if (a == Vector3::Zero() || b == Vector3::Zero()) return Quaternion::Identity();
  const float dot = Vector3::Dot(a, b);
  if (dot < -0.99999f) {
    // Opposite directions: half a turn about any axis across them.
    Vector3 axis = Vector3::Cross(a, Vector3::Right());
    if (axis.SqrLength() < 1e-6f) axis = Vector3::Cross(a, Vector3::Up());
    return Quaternion::AngleAxis(180, axis);
  }
  const Vector3 axis = Vector3::Cross(a, b);
  return Quaternion(axis.x, axis.y, axis.z, 1 + dot).Normalized();
}

}  // namespace vork
