#include "platform/render/mesh_chunks.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/gl_fixture.h"
#include "platform/render/mesh_lod.h"
#include "platform/render/primitives.h"

namespace vork {
namespace {

double Area(const Mesh& mesh, const SubMesh& submesh) {
  double area = 0;
  for (std::size_t i = 0; i + 2 < submesh.indices.size(); i += 3) {
    const Vector3 a = mesh.positions[submesh.indices[i]];
    const Vector3 b = mesh.positions[submesh.indices[i + 1]];
    const Vector3 c = mesh.positions[submesh.indices[i + 2]];
    area += Vector3::Cross(b - a, c - a).Length() / 2;
  }
  return area;
}

Vector3 FaceNormal(const Mesh& mesh, const std::vector<std::uint32_t>& list, std::size_t i) {
  const Vector3 a = mesh.positions[list[i]];
  return Vector3::Cross(mesh.positions[list[i + 1]] - a, mesh.positions[list[i + 2]] - a);
}

TEST(MeshChunksTest, ASlabCutIntoChunksCoversTheSameSurfaceFacingTheSameWay) {
  Mesh slab = MakeBox({40, 0.5f, 30});
  slab.submeshes.push_back(slab.submeshes[0]);  // a second material over the same faces
  const MeshChunks chunks = CutIntoChunks(slab, 12);
  // x from -20 to 20 and z from -15 to 15 meet the planes at ±12 and 0: 4 × 4 cells, in two
  // layers either side of y = 0.
  EXPECT_EQ(chunks.bounds.size(), 32u);
  ASSERT_EQ(chunks.source_submeshes, 2u);
  ASSERT_EQ(chunks.mesh->submeshes.size(), chunks.bounds.size() * 2);
  for (std::uint32_t s = 0; s < 2; ++s) {
    double area = 0;
    for (std::size_t c = 0; c < chunks.bounds.size(); ++c)
      area += Area(*chunks.mesh, chunks.mesh->submeshes[c * 2 + s]);
    EXPECT_NEAR(area, Area(slab, slab.submeshes[s]), 1e-2) << "submesh " << s;
  }
  // Which way a face turns to its normals, as the box winds them.
  const float winding = Vector3::Dot(FaceNormal(slab, slab.submeshes[0].indices, 0),
                                     slab.normals[slab.submeshes[0].indices[0]]);
  ASSERT_NE(winding, 0);
  for (std::size_t c = 0; c < chunks.bounds.size(); ++c) {
    const Bounds& box = chunks.bounds[c];
    EXPECT_LE(box.size().x, 12.001f);
    EXPECT_LE(box.size().z, 12.001f);
    // Every piece keeps its triangle's winding.
    const std::vector<std::uint32_t>& list = chunks.mesh->submeshes[c * 2].indices;
    for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
      const Vector3 normal = chunks.mesh->normals[list[i]];
      EXPECT_GT(Vector3::Dot(FaceNormal(*chunks.mesh, list, i), normal) * winding, 0);
    }
  }
  EXPECT_TRUE(chunks.faceted);
}

TEST(MeshChunksTest, AMeshInsideOneCellStaysWhole) {
  const Mesh box = MakeBox({2, 2, 2});
  const MeshChunks chunks = CutIntoChunks(box, 12);
  // The planes through 0 still part it; each of the eight cells holds a corner of the box.
  EXPECT_EQ(chunks.bounds.size(), 8u);
  double area = 0;
  for (const SubMesh& submesh : chunks.mesh->submeshes) area += Area(*chunks.mesh, submesh);
  EXPECT_NEAR(area, 24, 1e-4);
  const Mesh away = MakeBox({2, 2, 2});
  Mesh moved = away;
  for (Vector3& p : moved.positions) p += Vector3(5, 5, 5);
  EXPECT_EQ(CutIntoChunks(moved, 12).bounds.size(), 1u);
  EXPECT_EQ(CutIntoChunks(moved, 12).mesh->triangle_count(), 12u);
}

// A coarse copy for far away: fewer triangles, every vertex on one bone, within its limb.
TEST(MeshLodTest, AFarBodyKeepsItsLimbsWithAFractionOfTheTriangles) {
  Mesh body;
  body.submeshes.resize(2);
  const Vector3 places[2] = {{0, 0.5f, 0}, {0.4f, 1.2f, 0}};
  for (int bone = 0; bone < 2; ++bone) {
    const Mesh limb = MakeCapsule(0.08f, 0.5f, 8, 4);
    const auto first = static_cast<std::uint32_t>(body.positions.size());
    for (std::size_t i = 0; i < limb.positions.size(); ++i) {
      body.positions.push_back(limb.positions[i] + places[bone]);
      body.normals.push_back(limb.normals[i]);
      body.uv.push_back(limb.uv[i]);
      SkinWeights weights;
      weights.bones[0] = static_cast<std::uint16_t>(bone);
      weights.weights[0] = 1;
      body.skin.push_back(weights);
    }
    for (std::uint32_t index : limb.submeshes[0].indices)
      body.submeshes[bone].indices.push_back(first + index);
  }
  const Mesh coarse = SimplifyMesh(body);
  EXPECT_LT(coarse.triangle_count() * 3, body.triangle_count());
  ASSERT_EQ(coarse.submeshes.size(), 2u);
  ASSERT_EQ(coarse.skin.size(), coarse.positions.size());
  for (int bone = 0; bone < 2; ++bone) {
    EXPECT_GE(coarse.submeshes[bone].indices.size(), 12u) << "limb " << bone << " vanished";
    for (std::uint32_t index : coarse.submeshes[bone].indices) {
      const Vector3 p = coarse.positions[index];
      EXPECT_EQ(coarse.skin[index].bones[0], bone);
      EXPECT_EQ(coarse.skin[index].weights[0], 1);
      EXPECT_LT(Vector3::Distance(p, places[bone]), 0.34f);
    }
  }
}

TEST(MeshLodTest, SmallMeshesHaveNoCoarseCopy) {
  LodCache cache;
  EXPECT_EQ(cache.For(SharedBoxMesh({1, 1, 1})), nullptr);
  const MeshRef sphere = ShareMesh(MakeSphere(1, 24, 16));
  ASSERT_NE(cache.For(sphere), nullptr);
  EXPECT_EQ(cache.For(sphere), cache.For(sphere));  // made once
}

}  // namespace

namespace render_test {
namespace {

using ChunkedSlabTest = GlSceneTest;

// A floor much wider than a chunk, seen from above: every pixel is the floor's, no crack along
// the cuts lets the background through.
TEST_F(ChunkedSlabTest, AFloorDrawnInChunksShowsNoCracks) {
  AddCamera({0.37f, 9, 0.21f}, {0.05f, -1, 0.03f});
  AddGlowingBox("Floor", {0, 0, 0}, Color::Red()).SetLocalScale({80, 0.5f, 80});
  const Image picture = Draw();
  EXPECT_EQ(CountNear(picture, Color::Red(), 8), picture.width * picture.height);
  EXPECT_GT(renderer().stats().outside_view, 0u);  // the chunks out of sight are left out
}

}  // namespace
}  // namespace render_test
}  // namespace vork
