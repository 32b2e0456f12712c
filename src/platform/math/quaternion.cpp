#include "platform/math/quaternion.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

// The world's "left-handed" axes only change how the axes are named: numerically every formula is
// the standard one (Ry(θ) maps (0,0,1) to (sinθ,0,cosθ), Rx(θ) maps it to (0,-sinθ,cosθ)), so
// glm's quaternions compute them directly. Work is done in double and rounded once at the end.

namespace vork {
namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;

glm::dquat ToGlm(Quaternion q) {
  return glm::dquat(q.w, q.x, q.y, q.z);
}  // glm: (w, x, y, z)
glm::dvec3 ToGlm(Vector3 v) {
  return glm::dvec3(v.x, v.y, v.z);
}
Quaternion FromGlm(glm::dquat q) {
  return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z),
          static_cast<float>(q.w)};
}

// Unit rotation of `degrees` about a unit `axis`.
glm::dquat AxisRotation(double degrees, glm::dvec3 axis) {
  double half = degrees * kDegToRad * 0.5;
  return glm::dquat(std::cos(half), axis * std::sin(half));
}

// Normalised copy; identity for a (near) zero quaternion.
glm::dquat Unit(Quaternion q) {
  glm::dquat d = ToGlm(q);
  double length = glm::length(d);
  return length > 1e-12 ? d / length : glm::dquat(1, 0, 0, 0);
}

}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  glm::dvec3 a = ToGlm(axis);
  double length = glm::length(a);
  if (!(length > 1e-5)) return Identity();  // as Vector3::Normalized
  return FromGlm(AxisRotation(degrees, a / length));
}

Quaternion Quaternion::Euler(float x_degrees, float y_degrees, float z_degrees) {
  return FromGlm(AxisRotation(y_degrees, {0, 1, 0}) * AxisRotation(x_degrees, {1, 0, 0}) *
                 AxisRotation(z_degrees, {0, 0, 1}));
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  glm::dvec3 f = ToGlm(forward);
  double length = glm::length(f);
  if (!(length > 1e-5)) return Identity();
  f /= length;
  // Right = Cross(up, forward) (Cross(Up, Forward) = Right). When `up` is unusable, fall back to
  // world up, and for a vertical forward to the up a pure pitch would give (back or forward).
  const glm::dvec3 candidates[] = {ToGlm(up), {0, 1, 0}, {0, 0, f.y > 0 ? -1.0 : 1.0}};
  glm::dvec3 r(1, 0, 0);
  for (const glm::dvec3& candidate : candidates) {
    glm::dvec3 c = glm::cross(candidate, f);
    if (glm::length(c) > 1e-6 * glm::length(candidate)) {
      r = glm::normalize(c);
      break;
    }
  }
  glm::dvec3 u = glm::cross(f, r);
  return FromGlm(glm::normalize(glm::quat_cast(glm::dmat3(r, u, f))));  // columns r, u, f
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  double s = std::clamp(static_cast<double>(t), 0.0, 1.0);
  glm::dquat qa = Unit(a), qb = Unit(b);
  double cos_angle = glm::dot(qa, qb);
  if (cos_angle < 0) {  // q and -q are the same rotation: take the shorter arc
    qb = -qb;
    cos_angle = -cos_angle;
  }
  if (cos_angle > 0.9999) return FromGlm(glm::normalize(qa * (1 - s) + qb * s));
  double angle = std::acos(cos_angle);
  double sin_angle = std::sin(angle);
  return FromGlm(qa * (std::sin((1 - s) * angle) / sin_angle) +
                 qb * (std::sin(s * angle) / sin_angle));
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  glm::dquat r = glm::conjugate(Unit(a)) * Unit(b);
  // atan2 stays precise for tiny angles, where acos(w) would not.
  double half = std::atan2(glm::length(glm::dvec3(r.x, r.y, r.z)), std::abs(r.w));
  return static_cast<float>(2 * half * kRadToDeg);
}

Vector3 Quaternion::EulerAngles() const {
  glm::dquat q = Unit(*this);
  double x = q.x, y = q.y, z = q.z, w = q.w;
  // Entries m(row, col) of the rotation matrix Ry(yaw) * Rx(pitch) * Rz(roll).
  double m02 = 2 * (x * z + w * y), m22 = 1 - 2 * (x * x + y * y);
  double m12 = 2 * (y * z - w * x);
  double cos_pitch = std::hypot(m02, m22);
  double pitch = std::atan2(-m12, cos_pitch);
  double yaw, roll;
  if (cos_pitch > 2e-6) {  // ~1e-4 degrees from the lock; float noise is ~1.5e-7
    yaw = std::atan2(m02, m22);
    roll = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));  // m10, m11
  } else {  // gimbal lock: roll and yaw turn about the same axis; keep it all in yaw
    yaw = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));  // -m20, m00
    roll = 0;
  }
  auto degrees = [](double radians) {
    return WrapDegrees(static_cast<float>(radians * kRadToDeg));
  };
  return {degrees(pitch), degrees(yaw), degrees(roll)};
}

Quaternion Quaternion::Normalized() const {
  return FromGlm(Unit(*this));
}

bool Quaternion::IsFinite() const {
  return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w);
}

Quaternion Quaternion::operator*(Quaternion o) const {
  return FromGlm(ToGlm(*this) * ToGlm(o));
}

Vector3 Quaternion::operator*(Vector3 v) const {
  glm::dvec3 r = ToGlm(*this) * ToGlm(v);
  return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.z)};
}

float WrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);  // exact, same sign as `degrees`
  if (wrapped < 0) wrapped += 360.0f;          // may round up to 360 for tiny negatives
  // -0 is 0 too, and must read back as "0", not "-0".
  return wrapped >= 360.0f || wrapped == 0 ? 0.0f : wrapped;
}

}  // namespace vork
