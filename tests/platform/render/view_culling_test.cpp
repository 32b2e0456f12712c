// What the renderer leaves out as out of view must never be something the player would see:
// a model half in the picture, a body whose bones have carried it into view, an outline rim.

#include "platform/render/gl_fixture.h"
#include "platform/render/outline_highlight.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace vork::render_test {
namespace {

using ViewCullingTest = GlSceneTest;

struct EdgeCase {
  const char* name;
  Vector3 offset;  // of a 2-unit box from a camera at the origin looking along +z
  bool seen;
};

void PrintTo(const EdgeCase& edge, std::ostream* out) {
  *out << edge.name;
}

class ViewEdgeTest : public GlSceneTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(ViewEdgeTest, ABoxIsDrawnWhileAnyOfItIsInTheView) {
  const EdgeCase& edge = GetParam();
  AddCamera({0, 0, 0});
  AddGlowingBox("Box", edge.offset, Color::Red(), 2);
  const Image picture = Draw();
  EXPECT_EQ(CountNear(picture, Color::Red()) > 0, edge.seen);
  EXPECT_EQ(renderer().stats().instances, edge.seen ? 1u : 0u);
  EXPECT_EQ(renderer().stats().outside_view, edge.seen ? 0u : 1u);
}

// At 10 units the view reaches 5.77 up and down and 10.26 to either side (320 × 180, 60°).
INSTANTIATE_TEST_SUITE_P(Edges, ViewEdgeTest,
                         ::testing::Values(EdgeCase{"HalfOutOnTheLeft", {-10.5f, 0, 10}, true},
                                           EdgeCase{"HalfOutAtTheTop", {0, 6, 10}, true},
                                           EdgeCase{"WhollyOutOnTheRight", {14, 0, 10}, false},
                                           EdgeCase{"WhollyOutBelow", {0, -7.5f, 10}, false},
                                           EdgeCase{"Behind", {0, 0, -4}, false},
                                           EdgeCase{"CutByTheNearPlane", {1.5f, 0, 1}, true},
                                           EdgeCase{"BeyondTheFarPlane", {0, 0, 1002}, false}),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) {
                           return std::string(info.param.name);
                         });

// A body whose object stays put while its bone moves: the box that counts is the bones'.
SkinnedMeshRenderer& AddBody(Scene& scene, Vector3 at, SceneObject*& bone) {
  Mesh mesh = MakeBox({1, 1, 1});
  mesh.skin.assign(mesh.positions.size(), SkinWeights{{0, 0, 0, 0}, {1, 0, 0, 0}});
  SceneObject& body = scene.CreateObject("Body");
  body.SetPosition(at);
  bone = &scene.CreateObject("Bone", &body);
  SkinnedMeshRenderer& skinned = body.AddComponent<SkinnedMeshRenderer>();
  skinned.SetMesh(mesh);
  skinned.materials = {MakeMaterial(Color::Black(), Color::Red())};
  skinned.bones = {bone};
  skinned.BindCurrentPose();
  return skinned;
}

TEST_F(ViewCullingTest, ABodyIsDrawnWhereItsBonesAreNotWhereItsObjectStands) {
  AddCamera({0, 0, 0});
  SceneObject* bone = nullptr;
  AddBody(scene(), {0, 0, -5}, bone);  // behind the camera
  EXPECT_EQ(CountNear(Draw(), Color::Red()), 0);
  EXPECT_EQ(renderer().stats().outside_view, 1u);
  bone->SetLocalPosition({0, 0, 11});  // carried six units ahead
  EXPECT_GT(CountNear(Draw(), Color::Red()), 100);
  EXPECT_EQ(renderer().stats().outside_view, 0u);
}

TEST_F(ViewCullingTest, AnOutlinedModelOutOfViewTakesNeitherItsCopyNorItsRim) {
  AddCamera({0, 0, 0});
  SceneObject& member = scene().CreateObject("member");
  AddGlowingBox("model", {0, 0, 0}, Color::Red()).SetParent(&member, false);
  OutlineHighlight& outline = member.AddComponent<OutlineHighlight>();
  outline.color = {0, 1, 0, 1};
  member.SetPosition({0, 0, 6});
  const Image seen = Draw();
  EXPECT_GT(CountNear(seen, {0, 1, 0, 1}), 50);
  EXPECT_EQ(renderer().stats().rim_triangles, 12u);
  member.SetPosition({0, 0, -6});
  EXPECT_EQ(CountNear(Draw(), {0, 1, 0, 1}), 0);
  EXPECT_EQ(renderer().stats().rim_triangles, 0u);
  EXPECT_EQ(renderer().stats().instances, 0u);
}

}  // namespace
}  // namespace vork::render_test
