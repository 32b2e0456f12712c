/*
 * Checks how a scene becomes a frame plan: whether there is a camera, which copies share a group,
 * which lights are kept and what the bone palette holds. The fixture loads an empty scene, a test
 * fills it with objects, and Plan() writes the result into plan_, which the checks read. The tests
 * at the end leave the planner out and check the camera's projection, a renderer's bounds and the
 * matrix inverse directly.
 */
#include "platform/render/frame_plan.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/world_matrix.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"

namespace vork {
namespace {

// The planning half of the renderer needs no display: these run everywhere.
class FramePlanTest : public ::testing::Test {
 protected:
  // Scene 0 has to be registered before it can be loaded, and scene() is used only after that
  // load.
  FramePlanTest() : engine_(std::make_unique<MemoryStore>()) {
    engine_.scenes().Register(0, "Plan", [](Scene&) {});
    engine_.scenes().LoadNow(0);
  }

  Scene& scene() { return engine_.scene(); }
  // Each call plans into the same plan_, so a reference from an earlier call shows the newest
  // plan.
  FramePlan& Plan() {
    planner_.Plan(&scene(), 1280, 720, plan_);
    return plan_;
  }
  Camera& AddCamera() { return scene().CreateObject("Camera").AddComponent<Camera>(); }
  // The default position is five units along +z, the way an unturned camera looks.
  MeshRenderer& AddRenderer(MeshRef mesh, MaterialRef material, Vector3 position = {0, 0, 5}) {
    SceneObject& object = scene().CreateObject("Piece");
    object.SetPosition(position);
    return object.AddComponent<MeshRenderer>(std::move(mesh), std::vector<MaterialRef>{material});
  }

  Engine engine_;
  FramePlanner planner_;
  FramePlan plan_;
};

TEST_F(FramePlanTest, WithoutAnEnabledCameraNothingIsPlanned) {
  AddRenderer(SharedBoxMesh({1, 1, 1}), MakeMaterial(Color::Red()));
  EXPECT_FALSE(Plan().has_camera);
  Camera& camera = AddCamera();
  camera.SetEnabled(false);
  EXPECT_FALSE(Plan().has_camera);
  camera.SetEnabled(true);
  EXPECT_TRUE(Plan().has_camera);
  // The box was there all along; it is planned once a camera is enabled.
  EXPECT_EQ(plan_.groups.size(), 1u);
}

TEST_F(FramePlanTest, CopiesGroupByMeshAndMaterialAndSeeThroughOnesComeLast) {
  AddCamera();
  const MeshRef box = SharedBoxMesh({1, 1, 1});
  const MaterialRef glass = MakeMaterial({1, 1, 1, 0.5f});
  const MaterialRef stone = MakeMaterial({0.5f, 0.5f, 0.5f, 1});
  // The glass is added first, so its place at the end cannot come from the order of adding.
  AddRenderer(box, glass);
  for (int i = 0; i < 10; ++i) AddRenderer(box, stone, {static_cast<float>(i), 0, 5});
  AddRenderer(ShareMesh(MakeBox({1, 1, 1})), stone);  // same shape, another mesh
  // A disabled renderer and an inactive object are both left out, so the stone group stays at 10.
  AddRenderer(box, stone).SetEnabled(false);
  AddRenderer(box, stone).object().SetActive(false);
  Plan();
  ASSERT_EQ(plan_.groups.size(), 3u);
  EXPECT_EQ(plan_.groups[0].instance_count, 10u);
  EXPECT_EQ(plan_.groups[1].instance_count, 1u);
  EXPECT_TRUE(plan_.groups[2].see_through);
  // 10 shared stone boxes, 1 with its own mesh and 1 of glass.
  EXPECT_EQ(plan_.instances.size(), 12u);
}

TEST_F(FramePlanTest, EachSubmeshTakesItsOwnMaterialAndTheLastOneCarriesOn) {
  AddCamera();
  Mesh two = MakeBox({1, 1, 1});
  // The copies make three submeshes, one more than the two materials given below.
  two.submeshes.push_back(two.submeshes[0]);
  two.submeshes.push_back(two.submeshes[0]);
  const MaterialRef red = MakeMaterial(Color::Red()), blue = MakeMaterial({0, 0, 1, 1});
  MeshRenderer& renderer = AddRenderer(ShareMesh(two), red);
  renderer.materials.push_back(blue);
  Plan();
  ASSERT_EQ(plan_.groups.size(), 3u);
  EXPECT_EQ(plan_.groups[0].material, red);
  EXPECT_EQ(plan_.groups[1].material, blue);
  // Submesh 2 has no material at its own index, so it takes the last in the list.
  EXPECT_EQ(plan_.groups[2].material, blue);
  EXPECT_EQ(plan_.groups[2].submesh, 2u);
}

TEST_F(FramePlanTest, TheSunAndTheNearestEightLampsAreKept) {
  AddCamera();
  scene().CreateObject("Sun").AddComponent<Light>(LightType::kDirectional);
  // Added from the farthest to the nearest, so keeping the first eight added would fail. The lamp
  // at z = 1 is off.
  for (int i = 12; i > 0; --i) {
    SceneObject& lamp = scene().CreateObject("Lamp");
    lamp.SetPosition({0, 0, static_cast<float>(i)});
    lamp.AddComponent<Light>(LightType::kPoint).SetEnabled(i != 1);
  }
  Plan();
  EXPECT_TRUE(plan_.has_sun);
  ASSERT_EQ(plan_.lights.size(), 8u);
  // With z = 1 off, the nearest eight stand at z = 2 to 9, sorted nearest first. The sun is not
  // counted among them.
  EXPECT_FLOAT_EQ(plan_.lights.front().position.z, 2);
  EXPECT_FLOAT_EQ(plan_.lights.back().position.z, 9);
}

TEST_F(FramePlanTest, ASkinnedCopyCarriesItsBonesAndItsOwnTransformInThePalette) {
  AddCamera();
  SceneObject& body = scene().CreateObject("Body");
  SceneObject& bone = scene().CreateObject("Bone", &body);
  SkinnedMeshRenderer& skinned = body.AddComponent<SkinnedMeshRenderer>();
  Mesh mesh = MakeBox({1, 1, 1});
  // Each vertex follows bone 0 with its full weight, so the mesh moves exactly as that bone does.
  mesh.skin.assign(mesh.positions.size(), SkinWeights{{0, 0, 0, 0}, {1, 0, 0, 0}});
  skinned.SetMesh(mesh);
  // A null bone still takes its place in the palette, which keeps the indices in the skin weights
  // valid.
  skinned.bones = {&bone, nullptr};
  // Must come before the bone moves: the bound pose is what later movement is measured from.
  skinned.BindCurrentPose();
  bone.SetLocalPosition({0, 2, 0});
  Plan();
  ASSERT_EQ(plan_.groups.size(), 1u);
  EXPECT_TRUE(plan_.groups[0].skinned);
  EXPECT_EQ(plan_.bone_palette.size(), 3u * 12);  // two bones and the body
  // A matrix takes 12 floats, three rows of four, so row 1, column 3 is at 1 * 4 + 3 = 7.
  EXPECT_FLOAT_EQ(plan_.bone_palette[7], 2);      // bone 0's row y, translation column
  EXPECT_FLOAT_EQ(plan_.instances[0].extra[1], 2);
  // The unit box reaches down to y = -0.5, and the bone lifts it by 2.
  EXPECT_NEAR(skinned.bounds().min.y, 1.5f, 1e-5f);
}

TEST(RenderCameraTest, ThePictureShowsPlusXOnTheRightAndPlusYAtTheTop) {
  Engine engine(std::make_unique<MemoryStore>());
  engine.scenes().Register(0, "Plan", [](Scene&) {});
  engine.scenes().LoadNow(0);
  SceneObject& eye = engine.scene().CreateObject("Eye");
  Camera& camera = eye.AddComponent<Camera>();
  // In a 200 x 100 picture the middle is (100, 50), and z comes back as the distance ahead.
  const Vector3 right = camera.WorldToScreenPoint({1, 0, 5}, 200, 100);
  const Vector3 up = camera.WorldToScreenPoint({0, 1, 5}, 200, 100);
  EXPECT_GT(right.x, 100);
  EXPECT_FLOAT_EQ(right.y, 50);
  EXPECT_GT(up.y, 50);
  EXPECT_FLOAT_EQ(right.z, 5);
  // Turned to look along +x, the world's -z is on its right.
  eye.SetEulerAngles({0, 90, 0});
  EXPECT_GT(camera.WorldToScreenPoint({5, 0, -1}, 200, 100).x, 100);
}

TEST(RenderBoundsTest, AWallTurnedAQuarterSwapsItsHalfSizes) {
  Engine engine(std::make_unique<MemoryStore>());
  engine.scenes().Register(0, "Plan", [](Scene&) {});
  engine.scenes().LoadNow(0);
  SceneObject& wall = engine.scene().CreateObject("Wall");
  wall.SetPosition({3, 2.5f, 6});
  MeshRenderer& renderer = wall.AddComponent<MeshRenderer>();
  renderer.SetMesh(MakeBox({3, 5, 0.3f}));
  EXPECT_NEAR(renderer.bounds().extents().x, 1.5f, 1e-5f);
  EXPECT_NEAR(renderer.bounds().extents().z, 0.15f, 1e-5f);
  // A quarter turn about y swaps the x and z sizes. The bounds must follow the new transform with
  // no other call in between.
  wall.SetEulerAngles({0, 90, 0});
  EXPECT_NEAR(renderer.bounds().extents().x, 0.15f, 1e-5f);
  EXPECT_NEAR(renderer.bounds().extents().z, 1.5f, 1e-5f);
  EXPECT_NEAR(renderer.bounds().center().x, 3, 1e-5f);
}

TEST(RenderMatrixTest, InverseUndoesATransform) {
  // The uneven scale matters: transposing the rotation part would not undo it. No factor is zero,
  // as such a matrix has no inverse.
  const Matrix4 m = Matrix4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 1, 0.5f});
  const Vector3 p = (m.Inverse() * m).TransformPoint({4, -5, 6});
  EXPECT_NEAR(p.x, 4, 1e-4f);
  EXPECT_NEAR(p.y, -5, 1e-4f);
  EXPECT_NEAR(p.z, 6, 1e-4f);
}

}  // namespace
}  // namespace vork
