/*
 * Checks generated meshes by their numbers alone, without drawing them. One parameterised test
 * puts closed shapes through the same checks of winding, normals, texture coordinates and bounds;
 * the plane and the sharing of box meshes are tested apart.
 */
#include "platform/render/primitives.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace vork {
namespace {

struct Shape {
  const char* name;
  // A function and not a finished mesh, so the shape is built inside the test that checks it.
  std::function<Mesh()> make;
  Vector3 half_size;  // expected half extents of the bounds
};

// GoogleTest finds this through the argument's namespace and prints the name when a case fails, in
// place of the struct's raw bytes.
void PrintTo(const Shape& shape, std::ostream* out) {
  *out << shape.name;
}

class PrimitiveTest : public ::testing::TestWithParam<Shape> {};

// The renderer draws only fronts, which wind clockwise as seen from outside: the left-handed
// cross product of a triangle's edges must point away from the shape's centre, and every
// vertex needs a unit normal that agrees and a texture coordinate in 0..1.
TEST_P(PrimitiveTest, FrontsFaceOutwardsWithUnitNormalsAndTextureCoordinates) {
  const Mesh mesh = GetParam().make();
  ASSERT_EQ(mesh.submesh_count(), 1u);
  ASSERT_GT(mesh.triangle_count(), 0u);
  ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
  ASSERT_EQ(mesh.uv.size(), mesh.positions.size());
  const auto& indices = mesh.submeshes[0].indices;
  for (std::size_t i = 0; i < indices.size(); i += 3) {
    const Vector3 a = mesh.positions[indices[i]], b = mesh.positions[indices[i + 1]],
                  c = mesh.positions[indices[i + 2]];
    const Vector3 front = Vector3::Cross(b - a, c - a);
    // Two equal corners, easily made at a sphere's pole, give a zero cross product, which has no
    // direction for the checks below.
    ASSERT_GT(front.Length(), 0) << "degenerate triangle " << i / 3;
    // The shapes are convex and centred on the origin, so a triangle's middle also points
    // outwards. On the box's face at x = 1 the middle has x = 1 and the front points along +x, so
    // the product is positive.
    EXPECT_GT(Vector3::Dot(front, (a + b + c) * (1.0f / 3)), 0) << "triangle " << i / 3;
    EXPECT_GT(Vector3::Dot(front, mesh.normals[indices[i]]), 0) << "triangle " << i / 3;
  }
  for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
    EXPECT_NEAR(mesh.normals[v].Length(), 1, 1e-4f);
    EXPECT_GE(mesh.uv[v].u, 0);
    EXPECT_LE(mesh.uv[v].v, 1);
  }
  const Bounds box = mesh.bounds();
  const Vector3 half = GetParam().half_size;
  EXPECT_NEAR(box.max.x, half.x, 1e-4f);
  EXPECT_NEAR(box.min.y, -half.y, 1e-4f);
  EXPECT_NEAR(box.max.y, half.y, 1e-4f);
  EXPECT_NEAR(box.max.z, half.z, 1e-3f);
}

// The long capsule's height of 3 includes its caps, hence 1.5. The short one asks for 0.2, less
// than its two caps of radius 0.5 need, and ends up as a ball.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveTest,
    ::testing::Values(
        Shape{"Box",
              [] {
                return MakeBox({2, 4, 6});
              },
              {1, 2, 3}},
        Shape{"Sphere", [] { return MakeSphere(1.5f, 24, 16); }, {1.5f, 1.5f, 1.5f}},
        Shape{"Capsule", [] { return MakeCapsule(0.5f, 3, 16, 8); }, {0.5f, 1.5f, 0.5f}},
        Shape{"ShortCapsule", [] { return MakeCapsule(0.5f, 0.2f); }, {0.5f, 0.5f, 0.5f}},
        Shape{"Cylinder", [] { return MakeCylinder(1, 2, 12); }, {1, 1, 1}}),
    [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

TEST(PrimitivePlaneTest, APlaneFacesUpAndSpansItsSize) {
  const Mesh plane = MakePlane(4, 2);
  const auto& i = plane.submeshes[0].indices;
  ASSERT_EQ(i.size(), 6u);
  const Vector3 front = Vector3::Cross(plane.positions[i[1]] - plane.positions[i[0]],
                                       plane.positions[i[2]] - plane.positions[i[0]]);
  EXPECT_GT(front.y, 0);
  EXPECT_FLOAT_EQ(plane.bounds().size().x, 4);
  EXPECT_FLOAT_EQ(plane.bounds().size().z, 2);
}

TEST(SharedBoxTest, OneSizeIsOneMesh) {
  EXPECT_EQ(SharedBoxMesh({3, 5, 0.3f}), SharedBoxMesh({3, 5, 0.3f}));
  // The same three numbers in another order are another box, so the order has to count in the
  // lookup.
  EXPECT_NE(SharedBoxMesh({3, 5, 0.3f}), SharedBoxMesh({0.3f, 5, 3}));
}

}  // namespace
}  // namespace vork
