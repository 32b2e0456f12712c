/*
 * Draws small scenes and reads the pixels back to check what the renderer shows. A test fills the
 * fixture's scene, calls Draw() and counts the pixels near a colour inside a rectangle measured
 * from the picture's bottom left. Glowing boxes keep their colour without a light, so tests of
 * place and visibility do not depend on lighting. The statistics are read right after the Draw()
 * they describe. The shader tests draw nothing but still need the fixture's OpenGL context, since
 * the driver does the compiling.
 */
#include <ostream>
#include <string>

#include "platform/render/gl/shader.h"
#include "platform/render/gl/shader_sources.h"
#include "platform/render/gl_fixture.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace vork::render_test {
namespace {

struct Placement {
  const char* name;
  Vector3 offset;  // of the box from a camera at the origin looking along +z
  bool right_half;
  // Looked at only when offset.y is not 0; a box level with the camera covers both halves.
  bool top_half;
};

void PrintTo(const Placement& placement, std::ostream* out) {
  *out << placement.name;
}

// GlSceneTest already is a ::testing::Test, so the parameter comes in through the bare interface;
// TestWithParam would add a second Test base.
class RenderViewTest : public GlSceneTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(RenderViewTest, ABoxShowsOnTheSideOfTheCameraItStandsOn) {
  const Placement& placement = GetParam();
  AddCamera({0, 0, 0});
  AddGlowingBox("Box", placement.offset, Color::Red());
  const Image picture = Draw();
  const int w = picture.width, h = picture.height;
  const int left = CountNear(picture, Color::Red(), 40, 0, 0, w / 2, h);
  const int right = CountNear(picture, Color::Red(), 40, w / 2, 0, w, h);
  const int bottom = CountNear(picture, Color::Red(), 40, 0, 0, w, h / 2);
  const int top = CountNear(picture, Color::Red(), 40, 0, h / 2, w, h);
  // Left and right together are the whole picture. Without this check an empty picture would pass
  // the comparisons with 0 below.
  ASSERT_GT(left + right, 50) << "the box is not in the picture";
  // Counts the half the box must stay out of: for "Right", at x = 2.5, that is the left one.
  EXPECT_EQ(placement.right_half ? left : right, 0);
  if (placement.offset.y != 0) {
    EXPECT_EQ(placement.top_half ? bottom : top, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Sides, RenderViewTest,
                         ::testing::Values(Placement{"Right", {2.5f, 0, 6}, true, false},
                                           Placement{"Left", {-2.5f, 0, 6}, false, false},
                                           Placement{"Above", {2.5f, 1.8f, 6}, true, true},
                                           Placement{"Below", {-2.5f, -1.8f, 6}, false, false}),
                         [](const ::testing::TestParamInfo<Placement>& info) {
                           return std::string(info.param.name);
                         });

using RendererTest = GlSceneTest;

TEST_F(RendererTest, ASceneWithoutACameraShowsThePlainClearColour) {
  // The box gives the renderer something it could draw, so the zero draw calls below mean more
  // than an empty scene.
  AddGlowingBox("Box", {0, 0, 3}, Color::Red());
  renderer().SetClearColor({0, 0, 1, 1});
  const Image picture = Draw();
  EXPECT_EQ(CountNear(picture, {0, 0, 1, 1}, 2), picture.width * picture.height);
  EXPECT_EQ(renderer().stats().draw_calls, 0u);
}

TEST_F(RendererTest, TheBackOfABoxSeenFromInsideIsNotDrawnButItsFrontIs) {
  // Faces wind clockwise from the front; from inside the box every face shows its back.
  AddCamera({0, 0, 0});
  AddGlowingBox("Room", {0, 0, 0}, Color::Red(), 4);
  EXPECT_EQ(CountNear(Draw(), Color::Red()), 0);
  // The same object is moved in front of the camera. That it now shows proves the zero above came
  // from its facing and not from its material or a missing object.
  scene().Find("Room")->SetPosition({0, 0, 6});
  EXPECT_GT(CountNear(Draw(), Color::Red()), 100);
}

TEST_F(RendererTest, ASunLightsTheFacesTurnedTowardsIt) {
  AddCamera({0, 0, 0});
  // With no ambient light and a material that does not glow, the sun alone can make the box
  // bright.
  renderer().SetAmbient(Color::Black());
  SceneObject& box = scene().CreateObject("Box");
  box.SetPosition({0, 0, 5});
  box.AddComponent<MeshRenderer>(SharedBoxMesh({2, 2, 2}),
                                 std::vector<MaterialRef>{MakeMaterial(Color::White())});
  SceneObject& sun = scene().CreateObject("Sun");
  Light& light = sun.AddComponent<Light>(LightType::kDirectional);
  sun.SetRotation(Quaternion::LookRotation({0, 0, -1}));  // shines on the box's far face
  EXPECT_EQ(CountNear(Draw(), Color::White(), 60), 0);
  sun.SetRotation(Quaternion::LookRotation({0, 0, 1}));  // from behind the camera
  EXPECT_GT(CountNear(Draw(), Color::White(), 60), 100);
  light.SetEnabled(false);
  EXPECT_EQ(CountNear(Draw(), Color::White(), 60), 0);
}

TEST_F(RendererTest, ASkinnedMeshFollowsItsBone) {
  AddCamera({0, 0, 0});
  Mesh mesh = MakeBox({1, 1, 1});
  // Every vertex hangs with its full weight on bone 0, so the box moves as one piece with the
  // bone.
  mesh.skin.assign(mesh.positions.size(), SkinWeights{{0, 0, 0, 0}, {1, 0, 0, 0}});
  SceneObject& body = scene().CreateObject("Body");
  body.SetPosition({0, 0, 6});
  SceneObject& bone = scene().CreateObject("Bone", &body);
  SkinnedMeshRenderer& skinned = body.AddComponent<SkinnedMeshRenderer>();
  skinned.SetMesh(mesh);
  skinned.materials = {MakeMaterial(Color::Black(), Color::Red())};
  skinned.bones = {&bone};
  // Takes the bone's present place as the rest pose, so it has to come after the bones are set and
  // before the bone moves. Bound after the move, the box would stay where it was.
  skinned.BindCurrentPose();
  const Image rest = Draw();
  const int w = rest.width, h = rest.height;
  EXPECT_GT(CountNear(rest, Color::Red(), 40, w / 2 - 10, h / 2 - 10, w / 2 + 10, h / 2 + 10), 300);
  bone.SetLocalPosition({2.5f, 0, 0});
  const Image bent = Draw();
  EXPECT_EQ(CountNear(bent, Color::Red(), 40, 0, 0, w / 2, h), 0);
  EXPECT_GT(CountNear(bent, Color::Red(), 40, w / 2, 0, w, h), 50);
  // The bone's shift of 2.5 less half the box's width puts the left edge at x = 2. The body itself
  // stays at x = 0, so the bounds have to follow the bone.
  EXPECT_GT(skinned.bounds().min.x, 1.9f);
}

TEST_F(RendererTest, TheOverlayDrawsRoundedRectanglesAndImagesInPixelsFromTheBottomLeft) {
  auto checker = std::make_shared<Image>();
  checker->width = 2;
  checker->height = 1;
  checker->rgba = {0, 255, 0, 255, 0, 0, 255, 255};  // green left, blue right
  renderer().SetOverlayPainter([&](Overlay2D& overlay, int, int) {
    overlay.FillRoundedRect({10, 10, 40, 40}, 12, Color::Red());
    overlay.DrawImage({100, 10, 40, 20}, checker);
  });
  renderer().SetClearColor(Color::Black());
  const Image picture = Draw();
  EXPECT_GT(picture.GetPixel(30, 30).r, 0.9f);   // the middle
  // The corner's circle has its centre at (22, 22) and a radius of 12; this pixel is about 15 away
  // from it. The next one, at y = 30, lies beside the straight edge between the corners.
  EXPECT_LT(picture.GetPixel(11, 11).r, 0.1f);   // cut off by the rounded corner
  EXPECT_GT(picture.GetPixel(12, 30).r, 0.9f);   // the straight edge is kept
  // The image spans x from 100 to 140 and changes colour at 120, so 110 and 130 are the middles of
  // its halves.
  EXPECT_GT(picture.GetPixel(110, 20).g, 0.8f);  // the image's green half
  EXPECT_GT(picture.GetPixel(130, 20).b, 0.8f);
  EXPECT_EQ(renderer().stats().draw_calls, 2u);  // one batch per image
}

using ShaderTest = GlSceneTest;

TEST_F(ShaderTest, AShaderThatDoesNotCompileIsNamedWithTheDriversMessage) {
  // The fragment source is one the renderer itself uses, so the undeclared name in the vertex
  // source is what fails.
  auto vertex = gl::CompileProgram("wall glow", "void main() { gl_Position = vec4(oops); }",
                                   gl::kOutlineFragment);
  ASSERT_FALSE(vertex);
  EXPECT_NE(vertex.error().find("\"wall glow\""), std::string::npos) << vertex.error();
  EXPECT_NE(vertex.error().find("vertex"), std::string::npos) << vertex.error();
  // The rest of the wording is the driver's own, so only the undeclared name is looked for.
  EXPECT_NE(vertex.error().find("oops"), std::string::npos) << vertex.error();
  EXPECT_EQ(vertex.error().find('\n'), std::string::npos) << "one line";

  // The stages change places: a vertex shader of the renderer with a broken fragment shader.
  auto fragment = gl::CompileProgram("wall glow", gl::kOverlayVertex,
                                     "out vec4 c; void main() { c = missing; }");
  ASSERT_FALSE(fragment);
  EXPECT_NE(fragment.error().find("fragment"), std::string::npos) << fragment.error();
  EXPECT_NE(fragment.error().find("missing"), std::string::npos) << fragment.error();
}

TEST_F(ShaderTest, EveryShaderOfTheRendererCompiles) {
  EXPECT_TRUE(gl::CompileProgram("mesh", gl::kMeshVertex, gl::kMeshFragment, "#define SKINNED"));
  EXPECT_TRUE(gl::CompileProgram("outline", gl::kOutlineVertex, gl::kOutlineFragment));
}

}  // namespace
}  // namespace vork::render_test
