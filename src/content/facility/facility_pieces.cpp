/*
 * Turns the generator's piece table, kMapPieces, into box designs and then into spawnable
 * templates. DesignOf picks a builder by the row's kind, and MakePieceTemplate wraps a design so
 * that each spawn creates its boxes afresh. MakeFacilityPieces bundles the templates with the
 * plan's colours, and ConfigureGenMap hands the bundle to a GenMap. The row index ties table,
 * designs and templates together, so none of them may be reordered alone.
 */
#include "content/facility/facility_pieces.h"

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
// With a cell of 3 the arm is centred at 0.15 + 0.675 = 0.825 and covers 0.15 to 1.5: it touches
// the post without overlapping it and ends on the cell's edge.
constexpr float kArmCentre = kWallThickness / 2 + kArmLength / 2;

// Sets the breakable layer and the breakable flag together; Reinforce in secret_room.cpp finds
// these boxes by that layer and resets both.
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

PieceDesign OuterBlock(std::string name) {
  return {std::move(name),
          {{"block", Vector3::Zero(), {kCell, kHeight, kCell}, kDefaultLayer, "Untagged", false}}};
}

// The post does not depend on the joins, so a junction with none set is still a pillar. Joins on
// +x and +z alone add armPosX and armPosZ, which makes a corner.
PieceDesign Junction(std::string name, const PieceJoins& joins) {
  PieceDesign design{std::move(name), {}};
  design.boxes.push_back(
      InnerWall("post", Vector3::Zero(), {kWallThickness, kHeight, kWallThickness}));
  const Vector3 arm_x = AlongX(kArmLength, kWallThickness);
  const Vector3 arm_z = AlongZ(kArmLength, kWallThickness);
  if (joins.pos_x) design.boxes.push_back(InnerWall("armPosX", {kArmCentre, 0, 0}, arm_x));
  if (joins.neg_x) design.boxes.push_back(InnerWall("armNegX", {-kArmCentre, 0, 0}, arm_x));
  if (joins.pos_z) design.boxes.push_back(InnerWall("armPosZ", {0, 0, kArmCentre}, arm_z));
  if (joins.neg_z) design.boxes.push_back(InnerWall("armNegZ", {0, 0, -kArmCentre}, arm_z));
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
  // With a cell of 3 the leaf covers -1.5 to 1.5 along the wall and the jambs -4.5 to -1.5 and 1.5
  // to 4.5, so they meet without a gap.
  design.boxes.push_back(InnerWall(along_x ? "jambNegX" : "jambNegZ", -step, jamb));
  design.boxes.push_back(InnerWall(along_x ? "jambPosX" : "jambPosZ", step, jamb));
  return design;
}

PieceDesign DesignOf(const MapPiece& piece) {
  std::string name(piece.name);
  // Matters to straight walls and doors only: joins other than kAlongX lay them along z. A
  // junction reads the joins themselves.
  const bool along_x = piece.joins == kAlongX;
  switch (piece.kind) {
    case PieceKind::kStraightWall:
      return StraightWall(std::move(name), along_x);
    case PieceKind::kJunction:
      return Junction(std::move(name), piece.joins);
    case PieceKind::kOuterBlock:
      return OuterBlock(std::move(name));
    case PieceKind::kDoor:
      return Door(std::move(name), along_x, kDoorLayer, false);
    case PieceKind::kBreakableDoor:
      return Door(std::move(name), along_x, kBreakableDoorLayer, true);
  }
  // Reached only by a kind without a case above; such a piece spawns with no boxes.
  return {std::move(name), {}};
}

}  // namespace

std::vector<PieceDesign> FacilityPieceDesigns() {
  std::vector<PieceDesign> designs;
  for (const MapPiece& piece : kMapPieces) designs.push_back(DesignOf(piece));
  return designs;
}

TemplateRef MakePieceTemplate(const PieceDesign& design, PieceDecorator decorate) {
  // The design and the decorator are captured by value, because spawns run this later, when the
  // caller's arguments may be gone.
  return Template::Make(design.name, [design, decorate](SceneObject& root) {
    for (const PieceBox& box : design.boxes) {
      SceneObject& part = root.scene().CreateObject(box.name, &root);
      part.SetLocalPosition(box.centre);
      part.SetLayer(box.layer);
      part.SetTag(box.tag);
      PieceShape& shape = part.AddComponent<PieceShape>();
      shape.size = box.size;
      shape.breakable = box.breakable;
      // Comes last so that the decorator finds the position, layer, tag and PieceShape in place.
      // Calling an empty std::function would throw, hence the test.
      if (decorate) decorate(part, box);
    }
  });
}

TemplateRef FacilityPieces::Find(std::string_view name) const {
  for (std::size_t i = 0; i < kMapPieceCount; ++i) {
    if (kMapPieces[i].name == name) return templates[i];
  }
  return nullptr;
}

FacilityPieces MakeFacilityPieces(PieceDecorator decorate) {
  NameGameLayers();
  FacilityPieces pieces;
  pieces.outerColor = kOuterWallColour;
  pieces.innerColor = kInnerWallColour;
  pieces.doorColor = kDoorColour;
  pieces.spawnColor = kSpawnColour;
  const std::vector<PieceDesign> designs = FacilityPieceDesigns();
  for (std::size_t i = 0; i < kMapPieceCount; ++i) {
    pieces.templates[i] = MakePieceTemplate(designs[i], decorate);
  }
  return pieces;
}

void ConfigureGenMap(const FacilityPieces& pieces, GenMap& gen) {
  gen.outerColor = pieces.outerColor;
  gen.innerColor = pieces.innerColor;
  gen.doorColor = pieces.doorColor;
  gen.spawnColor = pieces.spawnColor;
  // The row's field is a pointer to a GenMap member, so the table decides which member each
  // template fills and a new row needs no change here.
  for (std::size_t i = 0; i < kMapPieceCount; ++i) gen.*(kMapPieces[i].field) = pieces.templates[i];
}

}  // namespace vork
