#include "map/gen_map.h"

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include "map/map_pieces.h"
#include "map/piece_shape.h"
#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/picture/picture.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

constexpr std::string_view kBlocksName = "blocks";
constexpr std::string_view kWallTag = "iswall";

// Answers "does the list hold P" in constant time with the list's own exact equality, so a large
// plan stays linear. Adding 0 folds -0 into +0, which compare equal.
struct PositionHash {
  std::size_t operator()(const Vector3& p) const {
    const std::uint64_t x = std::bit_cast<std::uint32_t>(p.x + 0.0f);
    const std::uint64_t y = std::bit_cast<std::uint32_t>(p.y + 0.0f);
    const std::uint64_t z = std::bit_cast<std::uint32_t>(p.z + 0.0f);
    return static_cast<std::size_t>(((x << 32 | z) * 0x9E3779B97F4A7C15ull) ^ y);
  }
};
using PositionSet = std::unordered_set<Vector3, PositionHash>;

constexpr Vector3 kStepX(GenMap::kCellSize, 0, 0);
constexpr Vector3 kStepZ(0, 0, GenMap::kCellSize);

bool SameRedBlue(const Color& pixel, const Color& reference) {
  return pixel.b == reference.b && pixel.r == reference.r;
}

// Puts pieces under "blocks", and says once per generation what it could not place.
class PiecePlacer {
 public:
  explicit PiecePlacer(Scene& scene) : scene_(scene) {}

  void Place(const GenMap& gen, const MapPiece& row, Vector3 position) {
    const TemplateRef& piece = gen.*(row.field);
    if (!piece) {
      ReportUnset(row.name);
      return;
    }
    SceneObject* blocks = scene_.Find(kBlocksName);
    if (!blocks) {
      ReportNoBlocks();
      return;
    }
    scene_.Spawn(*piece, position, Quaternion::Identity(), blocks);
  }

 private:
  void ReportUnset(std::string_view field) {
    for (std::string_view reported : unset_reported_) {
      if (reported == field) return;
    }
    unset_reported_.push_back(field);
    LogError("GenMap: template " + std::string(field) + " is not set; its cells stay empty");
  }

  void ReportNoBlocks() {
    if (blocks_reported_) return;
    blocks_reported_ = true;
    LogError("GenMap: no active scene object \"blocks\" to hold the pieces; none placed");
  }

  Scene& scene_;
  std::vector<std::string_view> unset_reported_;
  bool blocks_reported_ = false;
};

void Classify(GenMap& gen, const Picture& picture) {
  for (int i = 0; i < picture.width(); ++i) {
    for (int j = 0; j < picture.height(); ++j) {
      const Color pixel = picture.GetPixel(i, j);
      const Vector3 cell = GenMap::CellPosition(i, j);
      if (SameRedBlue(pixel, gen.outerColor)) gen.outerWalls.push_back(cell);
      if (SameRedBlue(pixel, gen.innerColor)) gen.innerWalls.push_back(cell);
      if (SameRedBlue(pixel, gen.doorColor)) gen.doorPos.push_back(cell);
      if (SameRedBlue(pixel, gen.spawnColor)) gen.spawnablePos->push_back(cell);
    }
  }
}

bool Joins(const PositionSet& walls, Vector3 cell, const PieceJoins& joins) {
  return joins == PieceJoins{walls.contains(cell + kStepX), walls.contains(cell - kStepX),
                             walls.contains(cell + kStepZ), walls.contains(cell - kStepZ)};
}

// A door wants inner walls on both sides along its wall; the others do not matter.
bool FitsDoor(const PositionSet& walls, Vector3 cell, const PieceJoins& joins) {
  return (!joins.pos_x || walls.contains(cell + kStepX)) &&
         (!joins.neg_x || walls.contains(cell - kStepX)) &&
         (!joins.pos_z || walls.contains(cell + kStepZ)) &&
         (!joins.neg_z || walls.contains(cell - kStepZ));
}

// Along x first, then along z, one draw each: a cell between walls both ways gets both doors.
void PlaceDoors(GenMap& gen, const PositionSet& walls, PiecePlacer& placer) {
  Random& random = gen.engine().random();
  for (const Vector3& door : gen.doorPos) {
    for (const MapPiece& row : kMapPieces) {
      if (row.kind != PieceKind::kDoor || !FitsDoor(walls, door, row.joins)) continue;
      const bool opening = random.Range(0, 2) == 1;
      placer.Place(gen, opening ? row : BreakableTwin(row), door);
    }
  }
}

// Every set of two or more inner-wall neighbours has its own piece; a wall end or a lone wall
// cell has nothing to join.
const MapPiece* MatchWall(const PositionSet& walls, Vector3 cell) {
  for (const MapPiece& row : kMapPieces) {
    const bool inner_wall =
        row.kind == PieceKind::kStraightWall || row.kind == PieceKind::kJunction;
    if (inner_wall && Joins(walls, cell, row.joins)) return &row;
  }
  return nullptr;
}

void PlaceInnerWalls(GenMap& gen, const PositionSet& walls, PiecePlacer& placer) {
  for (const Vector3& cell : gen.innerWalls) {
    const MapPiece* wall = MatchWall(walls, cell);
    if (wall) placer.Place(gen, *wall, cell);
  }
}

// The objects that carry the pieces' wall colliders: every part of a piece is dressed with a box
// collider made from its PieceShape box (content/facility/piece_dressing), so the PieceShape
// carriers are the wall colliders, with or without the dressing (the tests build bare pieces).
std::vector<SceneObject*> WallColliderCarriers(const SceneObject& blocks) {
  std::vector<SceneObject*> carriers;
  for (PieceShape* shape : blocks.GetComponentsInChildren<PieceShape>()) {
    carriers.push_back(&shape->object());
  }
  return carriers;
}

}  // namespace

void GenMap::Describe(TypeBuilder<GenMap>& type) {
  type.Field("innerWalls", &GenMap::innerWalls)
      .Field("outerWalls", &GenMap::outerWalls)
      .Field("doorPos", &GenMap::doorPos)
      .Field("spawnablePos", &GenMap::spawnablePos)
      .Field("RunIt", &GenMap::RunIt)
      .Field("ClearIt", &GenMap::ClearIt)
      .Field("e", &GenMap::e)
      .Field("outerColor", &GenMap::outerColor)
      .Field("innerColor", &GenMap::innerColor)
      .Field("doorColor", &GenMap::doorColor)
      .Field("spawnColor", &GenMap::spawnColor);
  for (const MapPiece& piece : kMapPieces) type.Field(piece.name, piece.field);
  type.Field("SetLightMapstuff", &GenMap::SetLightMapstuff)
      .Field("SetTags", &GenMap::SetTags)
      .Operation("GenerateMap", &GenMap::GenerateMap)
      .Operation("ClearMap", &GenMap::ClearMap)
      .Operation("SetOC", &GenMap::SetOC);
}

Vector3 GenMap::CellPosition(int i, int j) {
  return {kCellSize * static_cast<float>(i), kPieceHeight, kCellSize * static_cast<float>(j)};
}

void GenMap::Start() {
  RunIt = false;
  SetLightMapstuff = false;
  SetTags = false;
}

void GenMap::GenerateMap() {
  RunIt = false;
  if (!e) {
    LogError("GenMap: the map picture (e) is not set; nothing generated");
    return;
  }
  if (!spawnablePos) spawnablePos = std::make_shared<std::vector<Vector3>>();
  Classify(*this, *e);
  const PositionSet walls(innerWalls.begin(), innerWalls.end());
  PiecePlacer placer(scene());
  PlaceDoors(*this, walls, placer);
  PlaceInnerWalls(*this, walls, placer);
  for (const MapPiece& row : kMapPieces) {
    if (row.kind != PieceKind::kOuterBlock) continue;
    for (const Vector3& cell : outerWalls) placer.Place(*this, row, cell);
  }
}

void GenMap::ClearMap() {
  ClearIt = false;
  outerWalls.clear();
  innerWalls.clear();
  doorPos.clear();
  if (spawnablePos) spawnablePos->clear();
  SceneObject* blocks = scene().Find(kBlocksName);
  if (!blocks) {
    LogError("GenMap: no active scene object \"blocks\"; the lists are emptied, no piece removed");
    return;
  }
  // Destroying a child takes it out of the children being walked, so walk a copy.
  const std::vector<SceneObject*> pieces = blocks->children();
  for (SceneObject* piece : pieces) scene().DestroyNow(*piece);
}

void GenMap::SetOC() {
  SetTags = false;
  SceneObject* blocks = scene().Find(kBlocksName);
  if (!blocks) {
    LogError("GenMap: no active scene object \"blocks\"; no wall tagged");
    return;
  }
  for (SceneObject* carrier : WallColliderCarriers(*blocks)) carrier->SetTag(std::string(kWallTag));
}

}  // namespace vork
