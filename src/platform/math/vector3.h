/*
 * Gives the math, mesh and navigation code a small value type for points and directions, with
 * arithmetic that returns new vectors. The compound operators are built on the plain ones, and the
 * length helpers share the same sum of squares. Most of it is constexpr; what needs a square root
 * or a finiteness test runs only at run time.
 */
#pragma once

#include <cmath>

namespace vork {

/// A position or direction in world units: +x right, +y up, +z forward (left-handed).
struct Vector3 {
  float x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
  static constexpr Vector3 Up() { return {0, 1, 0}; }
  static constexpr Vector3 Right() { return {1, 0, 0}; }
  static constexpr Vector3 Forward() { return {0, 0, 1}; }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  // There is no zero check: dividing by 0 yields infinities or NaN, which IsFinite can detect.
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  constexpr Vector3& operator*=(float s) { return *this = *this * s; }
  // Compares components exactly, without tolerance; -0 equals 0, and a vector holding NaN differs
  // even from itself.
  constexpr bool operator==(const Vector3&) const = default;

  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  // Enough for comparing distances without the square root, provided the limit is squared too.
  constexpr float SqrLength() const { return x * x + y * y + z * z; }
  /// Unit vector along this one; the zero vector for vectors shorter than 1e-5.
  Vector3 Normalized() const {
    float length = Length();
    // A NaN length fails the comparison as well, so it also gives the zero vector.
    return length > 1e-5f ? *this / length : Zero();
  }
  bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  /// Cross product with the left-handed convention of the world: Cross(Right, Up) = Forward.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    // Swapping a and b flips the sign: Cross(Up, Right) is (0, 0, -1).
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
  // t is not clamped, so t = 2 lands as far beyond b as b is from a.
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
};

constexpr Vector3 operator*(float s, Vector3 v) {
  return v * s;
}

}  // namespace vork
