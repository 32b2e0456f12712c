/*
 * Builds, combines, applies and inverts 4 by 4 transforms stored column by column, so element
 * (row, column) is m[column * 4 + row] and a translation sits in m[12] to m[14]. Vectors are
 * columns, multiplied from the right. The factories write only the entries they need and rely on a
 * new Matrix4 being the identity.
 */
#include "platform/render/matrix4.h"

#include <cmath>

namespace vork {

Matrix4 Matrix4::Translation(Vector3 offset) {
  Matrix4 out;
  out.m[12] = offset.x;
  out.m[13] = offset.y;
  out.m[14] = offset.z;
  return out;
}

Matrix4 Matrix4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  // The columns are the rotated, scaled axes: v + 2 (w (q × v) + q × (q × v)) for each axis,
  // as Quaternion itself rotates, written out (this runs for every bone of every frame).
  const float x = rotation.x, y = rotation.y, z = rotation.z, w = rotation.w;
  Matrix4 out;
  // Each scale factor multiplies a whole column, so scaling acts along the object's own axes
  // before the rotation. The quaternion must have length 1. A quarter turn about y (y = w =
  // 0.7071) gives m[0] = 0 and m[2] = -1: the x axis turns to -z.
  out.m[0] = (1 - 2 * (y * y + z * z)) * scale.x;
  out.m[1] = 2 * (w * z + x * y) * scale.x;
  out.m[2] = 2 * (x * z - w * y) * scale.x;
  out.m[4] = 2 * (x * y - w * z) * scale.y;
  out.m[5] = (1 - 2 * (x * x + z * z)) * scale.y;
  out.m[6] = 2 * (w * x + y * z) * scale.y;
  out.m[8] = 2 * (w * y + x * z) * scale.z;
  out.m[9] = 2 * (y * z - w * x) * scale.z;
  out.m[10] = (1 - 2 * (x * x + y * y)) * scale.z;
  out.m[12] = position.x, out.m[13] = position.y, out.m[14] = position.z;
  return out;
}

// Maps depth to -1 at the near plane and 1 at the far one. With planes 1 and 3, m[10] = 2 and
// m[14] = -3: z = 1 gives -1 / 1 and z = 3 gives 3 / 3. The planes must differ and the aspect must
// not be 0.
Matrix4 Matrix4::Perspective(float vertical_fov, float aspect, float near_plane, float far_plane) {
  // The angle is in degrees; dividing by 360 rather than 180 takes its half. 60 degrees gives 1 /
  // tan(30°), about 1.73.
  const float f = 1.0f / std::tan(vertical_fov * 3.14159265358979f / 360.0f);
  Matrix4 out;
  out.m[0] = f / aspect;
  out.m[5] = f;
  out.m[10] = (far_plane + near_plane) / (far_plane - near_plane);
  out.m[11] = 1;  // w = view-space z: the camera looks along +z
  out.m[14] = -2 * far_plane * near_plane / (far_plane - near_plane);
  out.m[15] = 0;
  return out;
}

// Puts (0, 0) at the bottom-left and (width, height) at the top-right: with width 800, x = 200
// becomes 0.5 - 1 = -0.5. Neither size may be 0.
Matrix4 Matrix4::Orthographic(float width, float height) {
  Matrix4 out;
  out.m[0] = 2 / width;
  out.m[5] = 2 / height;
  out.m[12] = -1;
  out.m[13] = -1;
  return out;
}

// The product applies `o` first and this matrix second, so the order of the factors matters. The
// result is built apart, as both inputs are read until the end.
Matrix4 Matrix4::operator*(const Matrix4& o) const {
  Matrix4 out;
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, column);
      out.at(row, column) = sum;
    }
  }
  return out;
}

// Skips the bottom row and does not divide by w, so it suits moves, turns and scales but not a
// Perspective matrix.
Vector3 Matrix4::TransformPoint(Vector3 p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
          m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out the translation but keeps the scale, so a unit direction may come back with another
// length.
Vector3 Matrix4::TransformDirection(Vector3 d) const {
  return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
          m[2] * d.x + m[6] * d.y + m[10] * d.z};
}

Matrix4 Matrix4::Inverse() const {
  // Cofactor expansion; small enough to read and exact enough for transforms.
  const float* a = m;
  // Holds the cofactors already transposed, so dividing by the determinant is all that remains.
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
           a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
            a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
           a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // The first column of the input times the first row of `inv` reuses cofactors already worked
  // out.
  const float determinant = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  // A matrix that cannot be inverted gives the identity, with no other sign to the caller. The
  // limit also catches very small scales: a uniform 0.00005 has determinant 1.25e-13. NaN passes
  // the first comparison, hence the isfinite test.
  if (std::fabs(determinant) < 1e-12f || !std::isfinite(determinant)) return Identity();
  Matrix4 out;
  for (int i = 0; i < 16; ++i) out.m[i] = inv[i] / determinant;
  return out;
}

}  // namespace vork
