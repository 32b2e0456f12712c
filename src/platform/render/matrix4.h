#pragma once

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace vork {

/// A 4×4 transform, stored column by column (m[column * 4 + row]) as OpenGL reads it. Points
/// are columns multiplied on the right: world = model * local.
struct Matrix4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Matrix4 Identity() { return {}; }
  static Matrix4 Translation(Vector3 offset);
  /// Translation * rotation * scale: the local-to-parent transform of a scene object.
  static Matrix4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  /// Left-handed perspective: the camera looks along +z with +x on its right and +y up; depth
  /// from `near_plane` to `far_plane` (world units, 0 < near < far) maps to -1..1.
  /// `vertical_fov` in degrees; `aspect` is width / height.
  static Matrix4 Perspective(float vertical_fov, float aspect, float near_plane, float far_plane);
  /// Maps pixels (x right, y up from the bottom-left corner) onto the clip square.
  static Matrix4 Orthographic(float width, float height);

  float at(int row, int column) const { return m[column * 4 + row]; }
  float& at(int row, int column) { return m[column * 4 + row]; }

  Matrix4 operator*(const Matrix4& o) const;
  Vector3 TransformPoint(Vector3 p) const;
  Vector3 TransformDirection(Vector3 d) const;
  /// The general inverse; the identity for a matrix that has none.
  Matrix4 Inverse() const;
  Vector3 translation() const { return {m[12], m[13], m[14]}; }
};

}  // namespace vork
