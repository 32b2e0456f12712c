// Tiny meshes, each its own (a shattered object's triangles), joined per material into one
// mesh in world space that costs one draw; a few of them, or bigger meshes, drawn as before.

#include "platform/render/small_mesh_batch.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/frame_plan.h"
#include "platform/render/gl_fixture.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/world_matrix.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"

namespace vork {
namespace {

// One two-sided triangle of its own, as a shattered piece has.
MeshRef Shard(float size = 0.2f) {
  Mesh mesh;
  mesh.positions = {{0, 0, 0}, {size, 0, 0}, {0, size, 0}};
  mesh.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
  mesh.uv = {{0, 0}, {1, 0}, {0, 1}};
  // The second triangle is the first one backwards. Only fronts are drawn, so one of the two shows
  // from either side.
  mesh.submeshes = {SubMesh{{0, 1, 2, 2, 1, 0}}};
  // Each call gives a new mesh, so shards cannot be drawn as instances of a common one.
  return ShareMesh(std::move(mesh));
}

// Plans frames without drawing them: the tests read the draw groups and instances the planner
// writes into plan_.
class SmallMeshBatchTest : public ::testing::Test {
 protected:
  SmallMeshBatchTest() : engine_(std::make_unique<MemoryStore>()) {
    engine_.scenes().Register(0, "Plan", [](Scene&) {});
    // The scene has to be loaded before the next line, which puts the camera into it.
    engine_.scenes().LoadNow(0);
    scene().CreateObject("Camera").AddComponent<Camera>();
  }

  Scene& scene() { return engine_.scene(); }
  FramePlan& Plan() {
    // Each call writes into the same plan_, so a reference from an earlier call shows the new
    // frame afterwards. The planner is kept between calls too, which lets it use a joined mesh
    // again.
    planner_.Plan(&scene(), 1280, 720, plan_);
    return plan_;
  }
  /// `count` shards in a row ahead of the camera, each turned a quarter about y and scaled.
  std::vector<MeshRenderer*> AddShards(int count, const MaterialRef& material) {
    std::vector<MeshRenderer*> shards;
    for (int i = 0; i < count; ++i) {
      SceneObject& piece = scene().CreateObject("Triangle " + std::to_string(i));
      piece.SetPosition({0.3f * static_cast<float>(i), 0, 5});
      piece.SetEulerAngles({0, 90, 0});
      piece.SetLocalScale({2, 2, 2});
      // The pieces have the material in common but not the mesh, which is the case that joining is
      // for.
      shards.push_back(
          &piece.AddComponent<MeshRenderer>(Shard(), std::vector<MaterialRef>{material}));
    }
    return shards;
  }

  Engine engine_;
  FramePlanner planner_;
  FramePlan plan_;
};

TEST_F(SmallMeshBatchTest, ManyShardsOfOneMaterialAreOneDrawInWorldSpace) {
  const MaterialRef ice = MakeMaterial({0.6f, 0.8f, 1, 1});
  const std::vector<MeshRenderer*> shards = AddShards(40, ice);
  const FramePlan& plan = Plan();
  ASSERT_EQ(plan.groups.size(), 1u);
  const DrawGroup& group = plan.groups[0];
  EXPECT_TRUE(group.streamed);
  EXPECT_EQ(group.material, ice);
  EXPECT_EQ(group.instance_count, 1u);
  EXPECT_EQ(plan.instances[group.first_instance].model[0], 1) << "identity: already in place";
  const Mesh& joined = *group.mesh;
  // 40 shards of 3 vertices make 120, and 40 times 6 indices make 240.
  ASSERT_EQ(joined.vertex_count(), 120u);
  ASSERT_EQ(joined.submeshes.size(), 1u);
  EXPECT_EQ(joined.submeshes[0].indices.size(), 240u);
  // The pieces are joined in the order they were made, so shard i owns the vertices from 3i to 3i
  // + 2.
  for (std::size_t i = 0; i < shards.size(); ++i) {
    SCOPED_TRACE(i);
    const Matrix4 model = WorldMatrix(shards[i]->object());
    for (std::size_t v = 0; v < 3; ++v) {
      const Vector3 at = joined.positions[i * 3 + v];
      const Vector3 expected = model.TransformPoint(shards[i]->mesh()->positions[v]);
      EXPECT_NEAR(Vector3::Distance(at, expected), 0, 1e-5f);
      // A quarter turn about y takes the normal (0, 0, −1) to (−1, 0, 0), whatever the scale.
      EXPECT_NEAR(Vector3::Distance(joined.normals[i * 3 + v], {-1, 0, 0}), 0, 1e-5f);
      EXPECT_EQ(joined.uv[i * 3 + v], shards[i]->mesh()->uv[v]);
    }
    // A shard's indices are shifted by the vertices before it: shard 2 starts at vertex 6, so 0,
    // 1, 2, 2, 1, 0 becomes 6, 7, 8, 8, 7, 6. Without the shift every shard would draw the first
    // one's triangle.
    const std::uint32_t base = static_cast<std::uint32_t>(i * 3);
    const std::vector<std::uint32_t> own(joined.submeshes[0].indices.begin() + i * 6,
                                         joined.submeshes[0].indices.begin() + i * 6 + 6);
    EXPECT_EQ(own,
              (std::vector<std::uint32_t>{base, base + 1, base + 2, base + 2, base + 1, base}));
  }
  // The next frame rebuilds it where the pieces are now, in the same mesh.
  const Mesh* first = group.mesh.get();
  shards[0]->object().SetPosition({0, 3, 5});
  // This refills the plan that `group` points into, so `group` must not be used from here on; the
  // mesh's address was taken beforehand for that reason.
  const FramePlan& again = Plan();
  ASSERT_EQ(again.groups.size(), 1u);
  EXPECT_EQ(again.groups[0].mesh.get(), first);
  // The shard's first vertex is its own origin, so it lands exactly where the object stands.
  EXPECT_NEAR(again.groups[0].mesh->positions[0].y, 3, 1e-5f);
}

TEST_F(SmallMeshBatchTest, FewShardsOrBiggerMeshesAreDrawnAsBefore) {
  struct Case {
    const char* what;
    int shards;
    bool boxes;
    std::size_t groups;
    bool streamed;
  };
  // The first two cases sit on either side of the limit. The third has enough pieces to be joined,
  // but they share a mesh, so instancing already makes them one draw.
  const Case cases[] = {
      {"fifteen shards: each its own draw", 15, false, 15, false},
      {"sixteen shards: one", 16, false, 1, true},
      {"sixteen boxes of one shared mesh: one instanced draw", 16, true, 1, false},
  };
  const MaterialRef paint = MakeMaterial({0.5f, 0.5f, 0.5f, 1});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<MeshRenderer*> made;
    if (c.boxes) {
      const MeshRef box = SharedBoxMesh({1, 1, 1});
      for (int i = 0; i < c.shards; ++i) {
        made.push_back(&scene().CreateObject("Box").AddComponent<MeshRenderer>(
            box, std::vector<MaterialRef>{paint}));
      }
    } else {
      made = AddShards(c.shards, paint);
    }
    const FramePlan& plan = Plan();
    ASSERT_EQ(plan.groups.size(), c.groups);
    EXPECT_EQ(plan.groups[0].streamed, c.streamed);
    std::uint32_t instances = 0;
    for (const DrawGroup& group : plan.groups) instances += group.instance_count;
    // Fifteen groups of one instance add up to 15 and the instanced boxes to 16, while a joined
    // mesh is a single instance however many pieces it holds.
    EXPECT_EQ(instances, c.streamed ? 1u : static_cast<std::uint32_t>(c.shards));
    // The cases share one scene and one material. Left in place, the fifteen shards of the first
    // case would be joined with the sixteen of the second.
    for (MeshRenderer* renderer : made) scene().DestroyNow(renderer->object());
  }
}

TEST_F(SmallMeshBatchTest, EachMaterialIsJoinedApartAndSeeThroughOnesComeLast) {
  const MaterialRef glass = MakeMaterial({1, 1, 1, 0.4f});
  const MaterialRef stone = MakeMaterial({0.4f, 0.4f, 0.4f, 1});
  // The glass is added first, so its place at the end of the plan cannot come from the order of
  // creation.
  AddShards(20, glass);
  AddShards(30, stone);
  std::vector<MeshRenderer*> hidden = AddShards(20, stone);
  for (MeshRenderer* renderer : hidden) renderer->SetEnabled(false);
  const FramePlan& plan = Plan();
  ASSERT_EQ(plan.groups.size(), 2u);
  EXPECT_EQ(plan.groups[0].material, stone);
  // 30 visible stone shards of 3 vertices make 90; with the 20 hidden ones it would be 150.
  EXPECT_EQ(plan.groups[0].mesh->vertex_count(), 90u) << "switched-off pieces left out";
  EXPECT_EQ(plan.groups[1].material, glass);
  EXPECT_TRUE(plan.groups[1].see_through);
  EXPECT_EQ(plan.groups[1].mesh->vertex_count(), 60u);
}

// On the screen: the joined shards show where they stand, and follow them when they move.
class SmallMeshBatchDrawTest : public render_test::GlSceneTest {};

TEST_F(SmallMeshBatchDrawTest, JoinedShardsAreDrawnWhereTheyStand) {
  AddCamera({0, 0, -10});
  const MaterialRef glow = MakeMaterial(Color::Black(), Color::Red());
  SceneObject& cluster = scene().CreateObject("cluster");
  for (int i = 0; i < 100; ++i) {
    SceneObject& piece = scene().CreateObject("Triangle", &cluster);
    // Ten columns and ten rows, 0.15 apart, run from -0.75 to 0.6, and the shards reach 0.2
    // further, so the cluster lies about evenly round the middle of the view.
    piece.SetLocalPosition({0.15f * static_cast<float>(i % 10) - 0.75f,
                            0.15f * static_cast<float>(i / 10) - 0.75f, 0});
    piece.AddComponent<MeshRenderer>(Shard(0.2f), std::vector<MaterialRef>{glow});
  }
  Image picture = Draw();
  EXPECT_EQ(renderer().stats().draw_calls, 1u);
  // Each of the 100 shards counts twice, once for either side.
  EXPECT_EQ(renderer().stats().triangles, 200u);
  const int w = picture.width, h = picture.height;
  // Legs of 0.2 on a step of 0.15 leave a corner of each cell open and cover about 78% of it, so
  // the limit is 300 of the block's 400 pixels and not all of them.
  EXPECT_GT(CountNear(picture, Color::Red(), 40, w / 2 - 10, h / 2 - 10, w / 2 + 10, h / 2 + 10),
            300);
  // Nothing is red this far left yet, so what is counted here after the move cannot have been
  // there before.
  EXPECT_EQ(CountNear(picture, Color::Red(), 40, 0, 0, w / 2 - 25, h), 0);
  // Only the parent moves; the pieces keep their local positions. The joined vertices are in world
  // space, so they have to be worked out again from the whole chain of parents.
  cluster.SetPosition({-3.5f, 0, 0});
  picture = Draw();
  // A mesh kept from the frame before would still fill the middle.
  EXPECT_EQ(CountNear(picture, Color::Red(), 40, w / 2 - 10, h / 2 - 10, w / 2 + 10, h / 2 + 10),
            0);
  EXPECT_GT(CountNear(picture, Color::Red(), 40, 0, 0, w / 2 - 25, h), 300);
}

}  // namespace
}  // namespace vork
