#include "content/facility/facility_pieces.h"

#include <cassert>
#include <string_view>
#include <utility>

#include "content/facility/facility_plan.h"
#include "content/layers.h"
#include "map/gen_map.h"
#include "map/piece_shape.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"

namespace vork {
namespace {

constexpr float kCell = GenMap::kCellSize;
constexpr float kHalfCell = kCell / 2;
constexpr float kHeight = 2 * GenMap::kPieceHeight;  // (world units) floor to ceiling
constexpr float kWallThickness = 0.3f;               // (world units)
constexpr float kLeafThickness = 0.2f;               // (world units) a door leaf
// A junction arm runs from the post's face to the cell's edge, where the neighbour's piece
// carries on. At 1.35 long it is small enough that a bite makes it vanish instead of crumbling.
constexpr float kArmLength = kHalfCell - kWallThickness / 2;
constexpr float kArmCentre = kWallThickness / 2 + kArmLength / 2;

struct PieceSlot {
  std::string_view name;
  TemplateRef FacilityPieces::*pieces_field;
  TemplateRef GenMap::*gen_field;
};

constexpr PieceSlot kSlots[] = {
    {"walls1", &FacilityPieces::walls1, &GenMap::walls1},
    {"walls2", &FacilityPieces::walls2, &GenMap::walls2},
    {"blocks3", &FacilityPieces::blocks3, &GenMap::blocks3},
    {"wallAllSides", &FacilityPieces::wallAllSides, &GenMap::wallAllSides},
    {"wall3posx", &FacilityPieces::wall3posx, &GenMap::wall3posx},
    {"wall3negx", &FacilityPieces::wall3negx, &GenMap::wall3negx},
    {"wall3posz", &FacilityPieces::wall3posz, &GenMap::wall3posz},
    {"wall3negz", &FacilityPieces::wall3negz, &GenMap::wall3negz},
    {"wall2posxz", &FacilityPieces::wall2posxz, &GenMap::wall2posxz},
    {"wall2posx", &FacilityPieces::wall2posx, &GenMap::wall2posx},
    {"wall2posz", &FacilityPieces::wall2posz, &GenMap::wall2posz},
    {"wall2pos", &FacilityPieces::wall2pos, &GenMap::wall2pos},
    {"doorx", &FacilityPieces::doorx, &GenMap::doorx},
    {"doorx2", &FacilityPieces::doorx2, &GenMap::doorx2},
    {"doorz", &FacilityPieces::doorz, &GenMap::doorz},
    {"doorz2", &FacilityPieces::doorz2, &GenMap::doorz2},
};

PieceBox InnerWall(std::string name, Vector3 centre, Vector3 size) {
  return {std::move(name), centre, size, kBreakableWallLayer, "Untagged", true};
}

Vector3 AlongX(float length, float thickness) {
  return {length, kHeight, thickness};
}
Vector3 AlongZ(float length, float thickness) {
  return {thickness, kHeight, length};
}

PieceDesign StraightWall(std::string name, bool along_x) {
  const Vector3 size = along_x ? AlongX(kCell, kWallThickness) : AlongZ(kCell, kWallThickness);
  return {std::move(name), {InnerWall("wall", Vector3::Zero(), size)}};
}

PieceDesign OuterBlock() {
  return {"blocks3",
          {{"block", Vector3::Zero(), {kCell, kHeight, kCell}, kDefaultLayer, "Untagged", false}}};
}

PieceDesign Junction(std::string name, bool pos_x, bool neg_x, bool pos_z, bool neg_z) {
  PieceDesign design{std::move(name), {}};
  design.boxes.push_back(
      InnerWall("post", Vector3::Zero(), {kWallThickness, kHeight, kWallThickness}));
  const Vector3 arm_x = AlongX(kArmLength, kWallThickness);
  const Vector3 arm_z = AlongZ(kArmLength, kWallThickness);
  if (pos_x) design.boxes.push_back(InnerWall("armPosX", {kArmCentre, 0, 0}, arm_x));
  if (neg_x) design.boxes.push_back(InnerWall("armNegX", {-kArmCentre, 0, 0}, arm_x));
  if (pos_z) design.boxes.push_back(InnerWall("armPosZ", {0, 0, kArmCentre}, arm_z));
  if (neg_z) design.boxes.push_back(InnerWall("armNegZ", {0, 0, -kArmCentre}, arm_z));
  return design;
}

// A wall cell never counts a door as its neighbour: it does not reach towards the door, and
// one left with only its far neighbour gets no piece at all. So a door brings the wall on
// either side of its leaf, one whole cell each way along its wall.
PieceDesign Door(std::string name, bool along_x, int leaf_layer, bool breakable_leaf) {
  const Vector3 leaf = along_x ? AlongX(kCell, kLeafThickness) : AlongZ(kCell, kLeafThickness);
  const Vector3 jamb = along_x ? AlongX(kCell, kWallThickness) : AlongZ(kCell, kWallThickness);
  const Vector3 step = along_x ? Vector3(kCell, 0, 0) : Vector3(0, 0, kCell);
  PieceDesign design{std::move(name), {}};
  design.boxes.push_back({"door", Vector3::Zero(), leaf, leaf_layer, "Untagged", breakable_leaf});
  design.boxes.push_back(InnerWall(along_x ? "jambNegX" : "jambNegZ", -step, jamb));
  design.boxes.push_back(InnerWall(along_x ? "jambPosX" : "jambPosZ", step, jamb));
  return design;
}

}  // namespace

std::vector<PieceDesign> FacilityPieceDesigns() {
  return {
      StraightWall("walls1", true),
      StraightWall("walls2", false),
      OuterBlock(),
      Junction("wallAllSides", true, true, true, true),
      Junction("wall3posx", true, false, true, true),
      Junction("wall3negx", false, true, true, true),
      Junction("wall3posz", true, true, true, false),
      Junction("wall3negz", true, true, false, true),
      Junction("wall2posxz", true, false, true, false),
      Junction("wall2posx", true, false, false, true),
      Junction("wall2posz", false, true, true, false),
      Junction("wall2pos", false, true, false, true),
      Door("doorx", true, kDoorLayer, false),
      Door("doorx2", true, kBreakableDoorLayer, true),
      Door("doorz", false, kDoorLayer, false),
      Door("doorz2", false, kBreakableDoorLayer, true),
  };
}

TemplateRef MakePieceTemplate(const PieceDesign& design, PieceDecorator decorate) {
  return Template::Make(design.name, [design, decorate](SceneObject& root) {
    for (const PieceBox& box : design.boxes) {
      SceneObject& part = root.scene().CreateObject(box.name, &root);
      part.SetLocalPosition(box.centre);
      part.SetLayer(box.layer);
      part.SetTag(box.tag);
      PieceShape& shape = part.AddComponent<PieceShape>();
      shape.size = box.size;
      shape.breakable = box.breakable;
      if (decorate) decorate(part, box);
    }
  });
}

FacilityPieces MakeFacilityPieces(PieceDecorator decorate) {
  NameGameLayers();
  FacilityPieces pieces;
  pieces.outerColor = kOuterWallColour;
  pieces.innerColor = kInnerWallColour;
  pieces.doorColor = kDoorColour;
  pieces.spawnColor = kSpawnColour;
  const std::vector<PieceDesign> designs = FacilityPieceDesigns();
  assert(designs.size() == std::size(kSlots) && "one design per GenMap template field");
  for (std::size_t i = 0; i < designs.size(); ++i) {
    assert(designs[i].name == kSlots[i].name && "designs come in GenMap's field order");
    pieces.*(kSlots[i].pieces_field) = MakePieceTemplate(designs[i], decorate);
  }
  return pieces;
}

void ConfigureGenMap(const FacilityPieces& pieces, GenMap& gen) {
  gen.outerColor = pieces.outerColor;
  gen.innerColor = pieces.innerColor;
  gen.doorColor = pieces.doorColor;
  gen.spawnColor = pieces.spawnColor;
  for (const PieceSlot& slot : kSlots) gen.*(slot.gen_field) = pieces.*(slot.pieces_field);
}

}  // namespace vork
