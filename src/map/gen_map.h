#pragma once

#include <memory>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "platform/scene/component_type.h"
#include "platform/scene/template.h"

namespace vork {

/// The facility's map generator, on the scene object "Gen". It reads the floor plan `e`, one
/// pixel per 3 x 3 cell, sorts the cells by colour into four position lists and places one
/// wall, door or outer block per cell as a child of the scene object "blocks".
///
/// GenerateMap appends to the lists and places pieces without removing earlier ones, so a fresh
/// build is ClearMap, GenerateMap, then SetOC once the pieces exist. The running game never
/// calls them: it plays on the map as built, and the game flow keeps `spawnablePos` itself.
class GenMap : public Component {
  VORK_COMPONENT(GenMap)

 public:
  static constexpr float kCellSize = 3.0f;     // (world units) along x and along z
  static constexpr float kPieceHeight = 2.5f;  // (world units) y of every cell position

  std::vector<Vector3> innerWalls;  // cells drawn in innerColor, column by column from the left
  std::vector<Vector3> outerWalls;  // cells drawn in outerColor
  std::vector<Vector3> doorPos;     // cells drawn in doorColor
  /// Cells drawn in spawnColor. The game flow holds this very list, so it is emptied and
  /// refilled in place, never replaced.
  std::shared_ptr<std::vector<Vector3>> spawnablePos = std::make_shared<std::vector<Vector3>>();
  bool RunIt = false;    // asks for GenerateMap; GenerateMap resets it
  bool ClearIt = false;  // asks for ClearMap; ClearMap resets it
  PictureRef e;  // the floor plan, cell (i, j) at column i from the left, row j from the bottom
  // The reference colours. Only red and blue take part, compared exactly as read.
  Color outerColor;
  Color innerColor;
  Color doorColor;
  Color spawnColor;
  // The pieces; map_pieces.h says what each one is and which neighbours it joins.
  TemplateRef walls1;   // straight inner wall along x
  TemplateRef walls2;   // straight inner wall along z
  TemplateRef blocks3;  // solid outer-wall block
  // Inner-wall junctions and corners, named after the neighbours that they join.
  TemplateRef wallAllSides;
  TemplateRef wall3posx;
  TemplateRef wall3negx;
  TemplateRef wall3posz;
  TemplateRef wall3negz;
  TemplateRef wall2posxz;
  TemplateRef wall2posx;
  TemplateRef wall2posz;
  TemplateRef wall2pos;
  // Two alternatives each for a door in a wall along x and in a wall along z.
  TemplateRef doorx;
  TemplateRef doorx2;
  TemplateRef doorz;
  TemplateRef doorz2;
  bool SetLightMapstuff = false;  // lighting set-up switch; reset at start, read by nothing here
  bool SetTags = false;           // asks for SetOC; SetOC resets it

  static void Describe(TypeBuilder<GenMap>& type);

  /// The world position of cell (i, j): (3i, 2.5, 3j).
  static Vector3 CellPosition(int i, int j);

  /// Sorts the picture's cells into the four lists, then places the door pieces, the inner
  /// walls and the outer blocks, each group in list order.
  void GenerateMap();
  /// Empties the four lists and destroys every piece under "blocks" at once.
  void ClearMap();
  /// Tags every wall collider under "blocks" "iswall" for the visibility culling.
  void SetOC();

 protected:
  void Start() override;
};

}  // namespace vork
