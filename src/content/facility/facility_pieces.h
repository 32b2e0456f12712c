#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "map/map_pieces.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"
#include "platform/scene/layers.h"
#include "platform/scene/value.h"

namespace vork {

class GenMap;
class SceneObject;

/// One solid box of a map piece. A piece stands at its cell's centre, 2.5 above the floor, so
/// a full-height box spans y from -2.5 to 2.5 in the piece's space.
struct PieceBox {
  std::string name;           // name of the box's scene object under the piece
  Vector3 centre;             // (world units) from the cell position
  Vector3 size;               // (world units) full extents along x, y, z
  int layer = kDefaultLayer;  // collision layer (content/layers.h)
  std::string tag = "Untagged";
  bool breakable = false;  // the creature's attack knocks it down
};

/// A map piece as authored: a template named after the GenMap field that it fills, made of
/// boxes.
struct PieceDesign {
  std::string name;
  std::vector<PieceBox> boxes;
};

/// The designs of the generator's pieces, one per row of its piece table and in that order.
std::vector<PieceDesign> FacilityPieceDesigns();

/// Runs for every box object as a piece is spawned, so that the facilities that draw, collide
/// and navigate (and the doors' components) can be attached from the box.
using PieceDecorator = std::function<void(SceneObject& part, const PieceBox& box)>;

/// A template that builds one child object per box, each at its box's centre, carrying the
/// box's layer and tag and a PieceShape with its size.
TemplateRef MakePieceTemplate(const PieceDesign& design, PieceDecorator decorate = {});

/// Everything GenMap is authored with, apart from the picture.
struct FacilityPieces {
  Color outerColor;
  Color innerColor;
  Color doorColor;
  Color spawnColor;
  /// One template per row of the generator's piece table, in that order.
  std::array<TemplateRef, kMapPieceCount> templates;

  /// The template of the piece named `name`, or null.
  TemplateRef Find(std::string_view name) const;
};

/// The facility's colours and a template for every piece. Names the game's layers first.
FacilityPieces MakeFacilityPieces(PieceDecorator decorate = {});

/// Copies the colours and templates into the generator's fields.
void ConfigureGenMap(const FacilityPieces& pieces, GenMap& gen);

}  // namespace vork
