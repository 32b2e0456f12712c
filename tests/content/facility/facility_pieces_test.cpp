/*
 * Checks the designs of the map's wall, block and door pieces as plain data, then the templates
 * made from them. Most tests take a fresh list from FacilityPieceDesigns, pick designs by name and
 * measure their boxes: height, reach, the cell edges they join, layer and breakability. Two tests
 * go further and load a small scene, one to see the templates land in the generator's fields, the
 * other to spawn a piece and compare its parts with the boxes. Box positions are relative to the
 * piece's centre, so extents run to both sides of zero.
 */
#include "content/facility/facility_pieces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/facility/facility_plan.h"
#include "content/layers.h"
#include "map/gen_map.h"
#include "map/piece_shape.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"

namespace vork {
namespace {

constexpr float kHalfCell = 1.5f;
constexpr float kHalfHeight = 2.5f;

// Returns a reference into the caller's list, which must therefore outlive it and must not be
// empty. An unknown name records a failure and yields the first design, so the caller can run on
// to its end.
const PieceDesign& Design(const std::vector<PieceDesign>& designs, const std::string& name) {
  for (const PieceDesign& design : designs) {
    if (design.name == name) return design;
  }
  ADD_FAILURE() << "no design " << name;
  return designs.front();
}

// The cell edges that a piece's boxes reach on the cell's centre lines: "+x", "-x", "+z", "-z".
std::set<std::string> EdgesReached(const PieceDesign& design) {
  // A box counts towards an x edge only if it covers z = 0, and towards a z edge only if it covers
  // x = 0. A centred box 3 by 0.3 reaches -1.5 and 1.5 on x but just 0.15 on z, giving "+x" and
  // "-x". Boxes that pass beyond the edge, as door jambs may, count as well.
  std::set<std::string> edges;
  for (const PieceBox& box : design.boxes) {
    const Vector3 low = box.centre - box.size / 2;
    const Vector3 high = box.centre + box.size / 2;
    const bool on_x_line = low.z <= 0 && high.z >= 0;
    const bool on_z_line = low.x <= 0 && high.x >= 0;
    if (on_x_line && high.x >= kHalfCell - 1e-4f) edges.insert("+x");
    if (on_x_line && low.x <= -kHalfCell + 1e-4f) edges.insert("-x");
    if (on_z_line && high.z >= kHalfCell - 1e-4f) edges.insert("+z");
    if (on_z_line && low.z <= -kHalfCell + 1e-4f) edges.insert("-z");
  }
  return edges;
}

TEST(FacilityPiecesTest, SixteenPiecesFillTheGeneratorsFieldsOfTheSameNames) {
  Engine engine;
  engine.scenes().Register(0, "Test",
                           [](Scene& scene) { scene.CreateObject("Gen").AddComponent<GenMap>(); });
  engine.scenes().LoadNow(0);
  GenMap& gen = *engine.scene().Find("Gen")->GetComponent<GenMap>();

  const FacilityPieces pieces = MakeFacilityPieces();
  ConfigureGenMap(pieces, gen);

  const std::vector<PieceDesign> designs = FacilityPieceDesigns();
  ASSERT_EQ(designs.size(), 16u);
  for (const PieceDesign& design : designs) {
    // The field is looked up by the design's name, which ties the two together: renaming a design
    // or a GenMap field alone breaks this.
    const Value held = GenMap::StaticType().FindField(design.name)->get(gen);
    const TemplateRef* piece = held.as<TemplateRef>();
    // Tests two things: that the field holds a TemplateRef at all, and that the reference is not
    // empty.
    ASSERT_TRUE(piece && *piece) << design.name;
    EXPECT_EQ((*piece)->name(), design.name);
    EXPECT_EQ(pieces.Find(design.name), *piece) << design.name;
  }
  // "door" is the name of a box within the door pieces and not of a piece, so the look-up must
  // find nothing.
  EXPECT_EQ(pieces.Find("door"), nullptr);
  EXPECT_EQ(gen.outerColor, kOuterWallColour);
  EXPECT_EQ(gen.innerColor, kInnerWallColour);
  EXPECT_EQ(gen.doorColor, kDoorColour);
  EXPECT_EQ(gen.spawnColor, kSpawnColour);
}

TEST(FacilityPiecesTest, ReferenceColoursDifferInRedOrBlueAndReadBackExactly) {
  const Color colours[] = {kOuterWallColour, kInnerWallColour, kDoorColour, kSpawnColour};
  std::set<std::pair<float, float>> red_blue;
  for (const Color& colour : colours) {
    // Pairs of red and blue go into a set, where equal ones would merge. With both channels
    // limited to 0 or 1 there are just four pairs, so these colours use them all and a fifth could
    // not be told apart this way.
    red_blue.insert({colour.r, colour.b});
    for (float channel : {colour.r, colour.b}) EXPECT_TRUE(channel == 0 || channel == 1);
  }
  EXPECT_EQ(red_blue.size(), 4u);
}

TEST(FacilityPiecesTest, EveryPieceStandsFullHeightWithinItsCell) {
  for (const PieceDesign& design : FacilityPieceDesigns()) {
    ASSERT_FALSE(design.boxes.empty()) << design.name;
    const bool door = design.name.starts_with("door");
    for (const PieceBox& box : design.boxes) {
      const Vector3 low = box.centre - box.size / 2;
      const Vector3 high = box.centre + box.size / 2;
      const std::string what = design.name + "/" + box.name;
      EXPECT_FLOAT_EQ(low.y, -kHalfHeight) << what;
      EXPECT_FLOAT_EQ(high.y, kHalfHeight) << what;
      // A door's jambs reach one cell further each way along its wall.
      const float reach = door ? 3 * kHalfCell : kHalfCell;
      // The limit is 4.5 for doors and 1.5 for the rest, measured from the centre to the farther
      // end on either side.
      for (float extent : {low.x, low.z, high.x, high.z}) {
        EXPECT_LE(std::abs(extent), reach + 1e-4f) << what;
      }
    }
  }
}

TEST(FacilityPiecesTest, EachPieceJoinsTheNeighboursItIsNamedFor) {
  // With three arms, the name gives the one side present on its axis: wall3posx has "+x" but no
  // "-x". With two, an axis named after "pos" is positive and one left out is negative, so
  // wall2posz joins "-x" and "+z", and wall2pos joins "-x" and "-z".
  const std::pair<const char*, std::set<std::string>> cases[] = {
      {"walls1", {"+x", "-x"}},
      {"walls2", {"+z", "-z"}},
      {"blocks3", {"+x", "-x", "+z", "-z"}},
      {"wallAllSides", {"+x", "-x", "+z", "-z"}},
      {"wall3posx", {"+x", "+z", "-z"}},
      {"wall3negx", {"-x", "+z", "-z"}},
      {"wall3posz", {"+x", "-x", "+z"}},
      {"wall3negz", {"+x", "-x", "-z"}},
      {"wall2posxz", {"+x", "+z"}},
      {"wall2posz", {"-x", "+z"}},
      {"wall2posx", {"+x", "-z"}},
      {"wall2pos", {"-x", "-z"}},
      {"doorx", {"+x", "-x"}},
      {"doorx2", {"+x", "-x"}},
      {"doorz", {"+z", "-z"}},
      {"doorz2", {"+z", "-z"}},
  };
  const std::vector<PieceDesign> designs = FacilityPieceDesigns();
  for (const auto& [name, edges] : cases) {
    // Whole sets are compared, so an arm too many fails just as a missing one does.
    EXPECT_EQ(EdgesReached(Design(designs, name)), edges) << name;
  }
}

TEST(FacilityPiecesTest, StraightWallsBreakInOnePieceAndJunctionArmsAreSmall) {
  const std::vector<PieceDesign> designs = FacilityPieceDesigns();
  for (const char* name : {"walls1", "walls2"}) {
    const PieceDesign& wall = Design(designs, name);
    ASSERT_EQ(wall.boxes.size(), 1u) << name;
    const PieceBox& box = wall.boxes[0];
    EXPECT_TRUE(box.breakable);
    EXPECT_EQ(box.layer, kBreakableWallLayer);
    // The longer and shorter sides are taken without regard to axis, so one check serves walls1
    // along x and walls2 along z.
    EXPECT_FLOAT_EQ(std::max(box.size.x, box.size.z), 3) << name;
    EXPECT_FLOAT_EQ(std::min(box.size.x, box.size.z), 0.3f) << name;
  }
  // A struck wall part with both half-sizes under 1 vanishes instead of crumbling.
  for (const PieceDesign& design : designs) {
    // Leaves the corners, junctions and wallAllSides. The straight walls are excluded because
    // their 3-unit length has a half-size of 1.5, over the limit that the arms must stay under.
    if (!design.name.starts_with("wall") || design.name.starts_with("walls")) continue;
    for (const PieceBox& box : design.boxes) {
      EXPECT_TRUE(box.breakable) << design.name << "/" << box.name;
      EXPECT_EQ(box.layer, kBreakableWallLayer) << design.name << "/" << box.name;
      EXPECT_LT(box.size.x / 2, 1) << design.name << "/" << box.name;
      EXPECT_LT(box.size.z / 2, 1) << design.name << "/" << box.name;
    }
  }
  const PieceBox& block = Design(designs, "blocks3").boxes.at(0);
  EXPECT_FALSE(block.breakable);
  EXPECT_EQ(block.size, Vector3(3, 5, 3));
}

TEST(FacilityPiecesTest, DoorsOpenOrBreakOnTheirOwnLayers) {
  const struct {
    const char* name;
    int layer;
    bool breakable;
    bool along_x;
  } cases[] = {
      {"doorx", kDoorLayer, false, true},
      {"doorx2", kBreakableDoorLayer, true, true},
      {"doorz", kDoorLayer, false, false},
      {"doorz2", kBreakableDoorLayer, true, false},
  };
  const std::vector<PieceDesign> designs = FacilityPieceDesigns();
  for (const auto& c : cases) {
    const PieceDesign& door = Design(designs, c.name);
    // The leaf has to be the first box, since the checks here take box 0 as the leaf and the boxes
    // after it as the parts beside it.
    ASSERT_EQ(door.boxes.at(0).name, "door") << c.name;
    const PieceBox& leaf = door.boxes[0];
    EXPECT_EQ(leaf.layer, c.layer) << c.name;
    EXPECT_EQ(leaf.breakable, c.breakable) << c.name;
    EXPECT_EQ(leaf.centre, Vector3::Zero()) << c.name;
    EXPECT_FLOAT_EQ(c.along_x ? leaf.size.x : leaf.size.z, 3) << c.name;
    EXPECT_LT(c.along_x ? leaf.size.z : leaf.size.x, 0.5f) << c.name;
    // Starts at 1 to pass over the leaf. The other boxes are on the breakable wall's layer even
    // where the leaf itself opens.
    for (std::size_t i = 1; i < door.boxes.size(); ++i) {
      EXPECT_EQ(door.boxes[i].layer, kBreakableWallLayer) << c.name << "/" << door.boxes[i].name;
    }
  }
  // The pieces are dropped; what counts is the state this call leaves behind, read back by layer
  // name in the lines that follow.
  MakeFacilityPieces();
  EXPECT_EQ(LayerFromName("Door"), kDoorLayer);
  EXPECT_EQ(LayerFromName("DWall"), kBreakableWallLayer);
  EXPECT_EQ(LayerFromName("DDoor"), kBreakableDoorLayer);
}

TEST(FacilityPiecesTest, SpawnedPieceCarriesEachBoxAsAPartForTheDecorator) {
  const std::vector<PieceDesign> designs = FacilityPieceDesigns();
  const PieceDesign& design = Design(designs, "doorz2");
  std::vector<std::string> decorated;
  // The decorator writes to `decorated` by reference. The count is compared after a spawn, so
  // running it again for the spawned copy would show up as too many entries.
  const TemplateRef piece = MakePieceTemplate(design, [&](SceneObject& part, const PieceBox& box) {
    EXPECT_EQ(part.name(), box.name);
    decorated.push_back(box.name);
  });
  Engine engine;
  engine.scenes().Register(0, "Test", [](Scene& scene) { scene.CreateObject("blocks"); });
  engine.scenes().LoadNow(0);
  Scene& scene = engine.scene();

  SceneObject& door =
      scene.Spawn(*piece, {6, 2.5f, 9}, Quaternion::Identity(), scene.Find("blocks"));

  ASSERT_EQ(door.children().size(), design.boxes.size());
  EXPECT_EQ(decorated.size(), design.boxes.size());
  // Children are matched to boxes by index, so the parts must keep the design's order. With no
  // turn, a part's position is the spawn point plus its box's centre: the leaf, centred on zero,
  // sits at (6, 2.5, 9) itself.
  for (std::size_t i = 0; i < design.boxes.size(); ++i) {
    const PieceBox& box = design.boxes[i];
    SceneObject& part = *door.child(i);
    EXPECT_EQ(part.name(), box.name);
    EXPECT_EQ(part.position(), Vector3(6, 2.5f, 9) + box.centre) << box.name;
    EXPECT_EQ(part.layer(), box.layer) << box.name;
    const PieceShape* shape = part.GetComponent<PieceShape>();
    ASSERT_NE(shape, nullptr) << box.name;
    EXPECT_EQ(shape->size, box.size) << box.name;
    EXPECT_EQ(shape->breakable, box.breakable) << box.name;
  }
}

}  // namespace
}  // namespace vork
