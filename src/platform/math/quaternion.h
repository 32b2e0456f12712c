#pragma once

#include "platform/math/vector3.h"

namespace vork {

/// A rotation. Euler angles are degrees applied roll (z), then pitch (x), then yaw (y), so
/// Euler(x, y, z) = AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward).
/// Yaw θ turns Forward into (sin θ, 0, cos θ); positive pitch tips Forward downwards.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
  /// Rotation of `degrees` around `axis` (need not be unit length; zero axis gives identity).
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  static Quaternion Euler(float x_degrees, float y_degrees, float z_degrees);
  static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  /// Rotation whose forward (+z) axis points along `forward` and whose up axis is as close to
  /// `up` as possible. A zero `forward` gives identity; `forward` parallel to `up` keeps a valid
  /// rotation (up is then replaced by another axis).
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
  /// Spherical interpolation along the shorter arc; t clamped to 0..1.
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  /// Angle in degrees between two rotations (0..180).
  static float Angle(Quaternion a, Quaternion b);

  /// Euler angles (degrees) that rebuild this rotation through Euler(); each lies in [0, 360).
  Vector3 EulerAngles() const;
  Quaternion Normalized() const;
  Quaternion Inverse() const { return {-x, -y, -z, w}; }
  bool IsFinite() const;

  Quaternion operator*(Quaternion o) const;
  Vector3 operator*(Vector3 v) const;
};

/// Wraps an angle in degrees into [0, 360).
float WrapDegrees(float degrees);

}  // namespace vork
