#include "platform/render/frame_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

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
  FramePlanTest() : engine_(std::make_unique<MemoryStore>()) {
    engine_.scenes().Register(0, "Plan", [](Scene&) {});
    engine_.scenes().LoadNow(0);
  }

  Scene& scene() { return engine_.scene(); }
  FramePlan& Plan() {
    planner_.Plan(&scene(), 1280, 720, plan_);
    return plan_;
  }
  Camera& AddCamera() { return scene().CreateObject("Camera").AddComponent<Camera>(); }
  MeshRenderer& AddRenderer(MeshRef mesh, MaterialRef material, Vector3 position = {0, 0, 5}) {
    SceneObject& object = scene().CreateObject("Piece");
    object.SetPosition(position);
    return object.AddComponent<MeshRenderer>(std::move(mesh), std::vector<MaterialRef>{material});
  }

  Light& AddLamp(Vector3 position, float range) {
    SceneObject& lamp = scene().CreateObject("Lamp");
    lamp.SetPosition(position);
    Light& light = lamp.AddComponent<Light>(LightType::kPoint);
    light.range = range;
    return light;
  }
  // The x of each lamp lighting the renderer's copy, strongest first.
  std::vector<float> LampsOf(const MeshRenderer& renderer) const {
    const Vector3 at = renderer.object().position();
    for (const DrawGroup& group : plan_.groups) {
      for (std::uint32_t i = 0; i < group.instance_count; ++i) {
        const InstanceData& copy = plan_.instances[group.first_instance + i];
        if (Vector3(copy.model[12], copy.model[13], copy.model[14]) != at) continue;
        std::vector<float> lamps;
        for (int k = 0; k < group.lights.count; ++k)
          lamps.push_back(plan_.lights[static_cast<std::size_t>(copy.lights[k])].position.x);
        return lamps;
      }
    }
    ADD_FAILURE() << "no copy stands at the renderer";
    return {};
  }

  Engine engine_;
  FramePlanner planner_;
  FramePlan plan_;
  const MaterialRef stone_ = MakeMaterial({0.5f, 0.5f, 0.5f, 1});
};

TEST_F(FramePlanTest, WithoutAnEnabledCameraNothingIsPlanned) {
  AddRenderer(SharedBoxMesh({1, 1, 1}), MakeMaterial(Color::Red()));
  EXPECT_FALSE(Plan().has_camera);
  Camera& camera = AddCamera();
  camera.SetEnabled(false);
  EXPECT_FALSE(Plan().has_camera);
  camera.SetEnabled(true);
  EXPECT_TRUE(Plan().has_camera);
  EXPECT_EQ(plan_.groups.size(), 1u);
}

TEST_F(FramePlanTest, CopiesGroupByMeshAndMaterialAndSeeThroughOnesComeLast) {
  AddCamera();
  const MeshRef box = SharedBoxMesh({1, 1, 1});
  const MaterialRef glass = MakeMaterial({1, 1, 1, 0.5f});
  const MaterialRef stone = MakeMaterial({0.5f, 0.5f, 0.5f, 1});
  AddRenderer(box, glass);
  for (int i = 0; i < 10; ++i) AddRenderer(box, stone, {static_cast<float>(i) - 4.5f, 0, 8});
  AddRenderer(ShareMesh(MakeBox({1, 1, 1})), stone);  // same shape, another mesh
  AddRenderer(box, stone).SetEnabled(false);
  AddRenderer(box, stone).object().SetActive(false);
  Plan();
  ASSERT_EQ(plan_.groups.size(), 3u);
  // The opaque groups go nearest first: the lone copy stands nearer than the row.
  EXPECT_EQ(plan_.groups[0].instance_count, 1u);
  EXPECT_NE(plan_.groups[0].mesh, box);
  EXPECT_EQ(plan_.groups[1].instance_count, 10u);
  EXPECT_EQ(plan_.groups[1].mesh, box);
  EXPECT_TRUE(plan_.groups[2].see_through);
  EXPECT_EQ(plan_.instances.size(), 12u);
}

TEST_F(FramePlanTest, EachSubmeshTakesItsOwnMaterialAndTheLastOneCarriesOn) {
  AddCamera();
  Mesh two = MakeBox({1, 1, 1});
  two.submeshes.push_back(two.submeshes[0]);
  two.submeshes.push_back(two.submeshes[0]);
  const MaterialRef red = MakeMaterial(Color::Red()), blue = MakeMaterial({0, 0, 1, 1});
  MeshRenderer& renderer = AddRenderer(ShareMesh(two), red);
  renderer.materials.push_back(blue);
  Plan();
  ASSERT_EQ(plan_.groups.size(), 3u);
  EXPECT_EQ(plan_.groups[0].material, red);
  EXPECT_EQ(plan_.groups[1].material, blue);
  EXPECT_EQ(plan_.groups[2].material, blue);
  EXPECT_EQ(plan_.groups[2].submesh, 2u);
}

TEST_F(FramePlanTest, TheFirstSunLightsEverythingAndLampsOnlyWhatTheyReach) {
  AddCamera();
  scene().CreateObject("Sun").AddComponent<Light>(LightType::kDirectional).color = Color::Red();
  scene().CreateObject("Second sun").AddComponent<Light>(LightType::kDirectional);
  AddLamp({-3, 0, 10}, 2);
  AddLamp({3, 0, 10}, 2);
  AddLamp({0, 0, 10}, 1.4f).SetEnabled(false);
  MeshRenderer& left = AddRenderer(SharedBoxMesh({1, 1, 1}), stone_, {-3, 0, 11});
  MeshRenderer& middle = AddRenderer(SharedBoxMesh({1, 1, 1}), stone_, {0, 0, 10});
  Plan();
  EXPECT_TRUE(plan_.has_sun);
  EXPECT_EQ(plan_.sun_color, Vector3(1, 0, 0));
  ASSERT_EQ(plan_.lights.size(), 2u);  // the lamp that is off is left out
  EXPECT_EQ(LampsOf(left), std::vector<float>{-3});
  EXPECT_TRUE(LampsOf(middle).empty());
}

TEST_F(FramePlanTest, ACopyIsLitByItsFourStrongestLampsHoweverManyThereAre) {
  AddCamera();
  MeshRenderer& wall = AddRenderer(SharedBoxMesh({1, 1, 1}), stone_, {0.2f, 0, 20});
  // Forty lamps along the row; the wall is in reach of eight of them, the nearer the stronger.
  for (int i = 0; i < 40; ++i) AddLamp({static_cast<float>(i) - 19.5f, 0, 21}, 3.5f);
  Plan();
  EXPECT_EQ(LampsOf(wall), (std::vector<float>{0.5f, -0.5f, 1.5f, -1.5f}));
  for (const DrawGroup& group : plan_.groups) EXPECT_EQ(group.lights.count, 4);
}

TEST_F(FramePlanTest, CopiesWithAsManyLightsAreDrawnTogether) {
  AddCamera();
  const MeshRef box = SharedBoxMesh({1, 1, 1});
  AddLamp({-10, 0, 20}, 3);
  AddLamp({10, 0, 20}, 3);
  for (const float x : {-10.0f, 10.0f, 0.0f}) AddRenderer(box, stone_, {x, 0, 20});
  Plan();
  ASSERT_EQ(plan_.groups.size(), 2u);
  const DrawGroup& lit = plan_.groups[0].lights.count == 1 ? plan_.groups[0] : plan_.groups[1];
  const DrawGroup& dark = &lit == &plan_.groups[0] ? plan_.groups[1] : plan_.groups[0];
  EXPECT_EQ(lit.instance_count, 2u);  // each by its own lamp
  EXPECT_EQ(dark.lights.count, 0);
  EXPECT_EQ(dark.instance_count, 1u);
}

TEST_F(FramePlanTest, ASkinnedCopyCarriesItsBonesAndItsOwnTransformInThePalette) {
  AddCamera().object().SetPosition({0, 2, -6});
  SceneObject& body = scene().CreateObject("Body");
  SceneObject& bone = scene().CreateObject("Bone", &body);
  SkinnedMeshRenderer& skinned = body.AddComponent<SkinnedMeshRenderer>();
  Mesh mesh = MakeBox({1, 1, 1});
  mesh.skin.assign(mesh.positions.size(), SkinWeights{{0, 0, 0, 0}, {1, 0, 0, 0}});
  skinned.SetMesh(mesh);
  skinned.bones = {&bone, nullptr};
  skinned.BindCurrentPose();
  bone.SetLocalPosition({0, 2, 0});
  Plan();
  ASSERT_EQ(plan_.groups.size(), 1u);
  EXPECT_TRUE(plan_.groups[0].skinned);
  EXPECT_EQ(plan_.bone_palette.size(), 3u * 12);  // two bones and the body
  EXPECT_FLOAT_EQ(plan_.bone_palette[7], 2);      // bone 0's row y, translation column
  EXPECT_FLOAT_EQ(plan_.instances[0].extra[1], 2);
  EXPECT_NEAR(skinned.bounds().min.y, 1.5f, 1e-5f);
}

TEST_F(FramePlanTest, ThePiecesOfAShatteredModelAreDrawnTogetherPerMaterial) {
  AddCamera();
  const MaterialRef red = MakeMaterial(Color::Red()), blue = MakeMaterial({0, 0, 1, 1});
  for (int i = 0; i < 300; ++i) {
    Mesh piece;
    piece.positions = {{0, 0, 0}, {0, 0.1f, 0}, {0.1f, 0, 0}};
    piece.normals.assign(3, {0, 0, -1});
    piece.submeshes.push_back({{0, 1, 2, 2, 1, 0}});  // seen from both sides
    AddRenderer(
        ShareMesh(std::move(piece)), i % 2 ? red : blue,
        {static_cast<float>(i % 20) * 0.2f - 2, static_cast<float>(i / 20) * 0.2f - 1.5f, 6});
  }
  Plan();
  EXPECT_TRUE(plan_.groups.empty());
  ASSERT_EQ(plan_.loose_groups.size(), 2u);
  EXPECT_EQ(plan_.loose_groups[0].vertex_count, 150u * 6);
  EXPECT_EQ(plan_.loose_groups[1].vertex_count, 150u * 6);
  EXPECT_TRUE(plan_.loose_groups[0].faceted);
  // Already placed: the first piece's corners stand where its object does.
  const LooseVertex& corner = plan_.loose_vertices[plan_.loose_groups[0].first_vertex + 1];
  EXPECT_FLOAT_EQ(corner.position[0], -2);
  EXPECT_FLOAT_EQ(corner.position[1], -1.4f);
  EXPECT_FLOAT_EQ(corner.position[2], 6);
}

TEST_F(FramePlanTest, AFarModelWithManyTrianglesIsDrawnCoarse) {
  AddCamera();
  SceneObject& body = scene().CreateObject("Body");
  SceneObject& bone = scene().CreateObject("Bone", &body);
  SkinnedMeshRenderer& skinned = body.AddComponent<SkinnedMeshRenderer>();
  Mesh mesh = MakeCapsule(0.3f, 1.8f, 16, 8);
  mesh.skin.assign(mesh.positions.size(), SkinWeights{{0, 0, 0, 0}, {1, 0, 0, 0}});
  skinned.SetMesh(mesh);
  skinned.bones = {&bone};
  skinned.BindCurrentPose();
  const MeshRef& full = skinned.mesh();
  // 1.8 units tall: 130 pixels at 10 units on a 720-pixel screen, 26 at 50.
  for (const auto& [distance, coarse] : {std::pair{10.0f, false}, std::pair{50.0f, true}}) {
    body.SetPosition({0, 0, distance});
    Plan();
    ASSERT_EQ(plan_.groups.size(), 1u);
    EXPECT_EQ(plan_.coarse, coarse ? 1u : 0u) << distance;
    EXPECT_EQ(plan_.groups[0].mesh == full, !coarse) << distance;
    EXPECT_LT(plan_.groups[0].mesh->triangle_count(), coarse ? 200u : 10000u);
  }
}

TEST(RenderCameraTest, ThePictureShowsPlusXOnTheRightAndPlusYAtTheTop) {
  Engine engine(std::make_unique<MemoryStore>());
  engine.scenes().Register(0, "Plan", [](Scene&) {});
  engine.scenes().LoadNow(0);
  SceneObject& eye = engine.scene().CreateObject("Eye");
  Camera& camera = eye.AddComponent<Camera>();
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
  wall.SetEulerAngles({0, 90, 0});
  EXPECT_NEAR(renderer.bounds().extents().x, 0.15f, 1e-5f);
  EXPECT_NEAR(renderer.bounds().extents().z, 1.5f, 1e-5f);
  EXPECT_NEAR(renderer.bounds().center().x, 3, 1e-5f);
}

TEST(RenderMatrixTest, InverseUndoesATransform) {
  const Matrix4 m = Matrix4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 1, 0.5f});
  const Vector3 p = (m.Inverse() * m).TransformPoint({4, -5, 6});
  EXPECT_NEAR(p.x, 4, 1e-4f);
  EXPECT_NEAR(p.y, -5, 1e-4f);
  EXPECT_NEAR(p.z, 6, 1e-4f);
}

}  // namespace
}  // namespace vork
