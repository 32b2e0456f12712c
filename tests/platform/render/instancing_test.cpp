/*
 * Draws scenes of shared wall pieces with the real renderer and checks its counters and the
 * picture read back. AddWalls fills the scene, Draw() renders one frame, and stats() then gives
 * that frame's numbers, so they are read after each Draw(). Together the tests cover how copies
 * are gathered into few draw calls and how pieces are left out by view, tag or distance.
 */
#include <string>

#include "platform/render/gl_fixture.h"
#include "platform/render/visibility_culling.h"

namespace vork::render_test {
namespace {

// A facility's worth of wall pieces: two shapes in two materials, shared the way the map's
// templates share them.
class InstancedWallsTest : public GlSceneTest {
 protected:
  /// `count` pieces in rows of `across`, the first row `z_offset` ahead of the origin.
  SceneObject& AddWalls(int count, float z_offset = 0, const std::string& tag = "Untagged",
                        int across = 60) {
    // The pieces hang under one parent, which is returned so that a test can switch the whole
    // batch off at once.
    SceneObject& blocks = scene().CreateObject("blocks");
    for (int i = 0; i < count; ++i) {
      SceneObject& piece = scene().CreateObject("wall", &blocks);
      // Integer arithmetic centres the row: with 60 across, x runs from -90 to 87 in steps of 3.
      const float x = (i % across - across / 2) * 3.0f;
      piece.SetPosition({x, 0, (i / across) * 3.0f + z_offset});
      piece.SetTag(tag);
      // The two indices run through all four pairs of shape and paint in every four pieces: 0/0,
      // 1/0, 0/1, 1/1.
      piece.AddComponent<MeshRenderer>(shapes[i % 2],
                                       std::vector<MaterialRef>{paints[(i / 2) % 2]});
    }
    return blocks;
  }

  const MeshRef shapes[2] = {SharedBoxMesh({3, 5, 0.3f}), SharedBoxMesh({0.3f, 5, 3})};
  const MaterialRef paints[2] = {MakeMaterial({0.6f, 0.6f, 0.6f, 1}),
                                 MakeMaterial({0.3f, 0.3f, 0.35f, 1})};
};

TEST_F(InstancedWallsTest, ThreeThousandPiecesTakeOneDrawPerMeshAndMaterial) {
  // High up and tilted down, so that all 50 rows, z = 0 to 147, are in view.
  AddCamera({0, 150, -100}, {0, -1.2f, 1});
  AddWalls(3000);
  Draw();
  EXPECT_EQ(renderer().stats().draw_calls, 4u);
  EXPECT_EQ(renderer().stats().instances, 3000u);
  // A box has six faces of two triangles each.
  EXPECT_EQ(renderer().stats().triangles, 3000u * 12);
}

TEST_F(InstancedWallsTest, ThePiecesAreDrawnWhereTheyStand) {
  AddCamera({0, 0, -10});
  SceneObject& piece = scene().CreateObject("wall");
  piece.AddComponent<MeshRenderer>(SharedBoxMesh({1, 1, 1}), std::vector<MaterialRef>{MakeMaterial(
                                                                 Color::Black(), Color::Red())});
  SceneObject& other = scene().CreateObject("wall");
  other.SetPosition({3, 0, 0});
  const MeshRenderer& first = *piece.GetComponent<MeshRenderer>();
  // Passing on the first piece's own mesh and materials is what lets both go into one draw call.
  other.AddComponent<MeshRenderer>(first.mesh(), first.materials);
  const Image picture = Draw();
  EXPECT_EQ(renderer().stats().draw_calls, 1u);
  const int w = picture.width, h = picture.height;
  // The square holds 100 pixels, and nearly all must be red.
  EXPECT_GT(CountNear(picture, Color::Red(), 40, w / 2 - 5, h / 2 - 5, w / 2 + 5, h / 2 + 5), 90);
  // The first box ends about 8 pixels from the middle, so red from 20 pixels on belongs to the
  // second.
  EXPECT_GT(CountNear(picture, Color::Red(), 40, w / 2 + 20, 0, w, h), 100);
}

TEST_F(InstancedWallsTest, CullingByTagLeavesOutThePiecesBehindTheCamera) {
  AddCamera({0, 2, 0});
  SceneObject& ahead = AddWalls(120, 30, "iswall", 10);
  // Twelve rows from z = -40 to -7, all behind the camera at z = 0.
  AddWalls(120, -40, "iswall", 10);
  AddGlowingBox("crate", {0, 0, -5}, Color::Red());  // behind too, but not tagged
  Draw();
  // Nothing out of the view is drawn, tagged or not.
  EXPECT_EQ(renderer().stats().instances, 120u);
  // The 120 walls behind and the crate.
  EXPECT_EQ(renderer().stats().outside_view, 121u);
  EXPECT_EQ(renderer().stats().culled, 0u);
  EXPECT_EQ(renderer().stats().draw_calls, 4u);  // the walls' four pairs

  VisibilityCulling& culling = scene().CreateObject("culling").AddComponent<VisibilityCulling>();
  // One matching tag in the list is enough; the first matches no piece.
  culling.tags = {"Untagged-not-this", "iswall"};
  Draw();
  // A piece left out is counted once: the walls move from outside_view to culled, and the crate
  // stays where it was.
  EXPECT_EQ(renderer().stats().culled, 120u);  // the culler's own count: its tag, out of view
  EXPECT_EQ(renderer().stats().outside_view, 1u);
  EXPECT_EQ(renderer().stats().instances, 120u);

  // Switches off the only pieces in view, through their parent.
  ahead.SetActive(false);
  Draw();
  EXPECT_EQ(renderer().stats().draw_calls, 0u);
  culling.SetEnabled(false);
  Draw();
  EXPECT_EQ(renderer().stats().draw_calls, 0u);
  EXPECT_EQ(renderer().stats().culled, 0u);
  // Without the culler, the walls behind count as outside the view again.
  EXPECT_EQ(renderer().stats().outside_view, 121u);
}

TEST_F(InstancedWallsTest, CullingByDistanceLeavesOutFarPiecesInView) {
  AddCamera({0, 2, 0});
  AddWalls(120, 30, "iswall", 10);
  // These rows start at z = 200, ahead of the camera but past maxDistance, so distance alone
  // leaves them out. The nearer batch ends at z = 63.
  AddWalls(120, 200, "iswall", 10);
  VisibilityCulling& culling = scene().CreateObject("culling").AddComponent<VisibilityCulling>();
  culling.tags = {"iswall"};
  culling.maxDistance = 100;
  Draw();
  EXPECT_EQ(renderer().stats().culled, 120u);
  EXPECT_EQ(renderer().stats().instances, 120u);
}

}  // namespace
}  // namespace vork::render_test
