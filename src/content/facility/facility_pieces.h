#pragma once

#include <functional>
#include <string>
#include <vector>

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

/// The sixteen pieces, in the order of GenMap's template fields: walls1, walls2, blocks3, the
/// nine junctions from wallAllSides to wall2pos, then doorx, doorx2, doorz, doorz2.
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
  TemplateRef walls1;
  TemplateRef walls2;
  TemplateRef blocks3;
  TemplateRef wallAllSides;
  TemplateRef wall3posx;
  TemplateRef wall3negx;
  TemplateRef wall3posz;
  TemplateRef wall3negz;
  TemplateRef wall2posxz;
  TemplateRef wall2posx;
  TemplateRef wall2posz;
  TemplateRef wall2pos;
  TemplateRef doorx;
  TemplateRef doorx2;
  TemplateRef doorz;
  TemplateRef doorz2;
};

/// The facility's colours and its sixteen templates. Names the game's layers first.
FacilityPieces MakeFacilityPieces(PieceDecorator decorate = {});

/// Copies the colours and templates into the generator's fields of the same names.
void ConfigureGenMap(const FacilityPieces& pieces, GenMap& gen);

}  // namespace vork
