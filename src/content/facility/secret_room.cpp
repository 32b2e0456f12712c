/*
 * Turns the enclosed space around the plan's secret cell into a locked, reinforced and furnished
 * room. Created finds the door's piece, swaps it if it is the breakable kind and locks its leaf.
 * RoomCells then floods the open floor, RingAround collects the walls and doors touching it, and
 * Reinforce changes their pieces. All of this reads GenMap's position lists and the pieces under
 * "blocks", so the map must have been generated first.
 */
#include "content/facility/secret_room.h"

#include <algorithm>
#include <deque>
#include <set>
#include <utility>

#include "content/facility/facility_plan.h"
#include "content/layers.h"
#include "creature/door_script.h"
#include "creature/secret_room.h"
#include "map/gen_map.h"
#include "map/piece_shape.h"
#include "platform/core/error_log.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/picture/picture.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

using Cell = std::pair<int, int>;
using CellSet = std::set<Cell>;

constexpr float kLockThickness = 0.6f;  // (world units) thicker than a navigation cell

Vector3 PositionOf(Cell cell) {
  return GenMap::CellPosition(cell.first, cell.second);
}

bool Holds(const std::vector<Vector3>& list, Vector3 p) {
  return std::find(list.begin(), list.end(), p) != list.end();
}

bool Solid(const GenMap& gen, Cell cell) {
  const Vector3 p = PositionOf(cell);
  return Holds(gen.innerWalls, p) || Holds(gen.outerWalls, p) || Holds(gen.doorPos, p);
}

// The open floor reached from the room's cell without passing a wall or a door.
CellSet RoomCells(const GenMap& gen) {
  // Without gen.e both sizes are 0, so even the starting cell is out of bounds and the room comes
  // out empty.
  const int width = gen.e ? gen.e->width() : 0;
  const int height = gen.e ? gen.e->height() : 0;
  CellSet room;
  std::deque<Cell> next{{kSecretRoomCell.i, kSecretRoomCell.j}};
  while (!next.empty()) {
    const Cell cell = next.front();
    next.pop_front();
    const auto [i, j] = cell;
    if (i < 0 || j < 0 || i >= width || j >= height) continue;
    // A cell can be queued by several neighbours; dropping repeats here keeps the search finite.
    // Solid cells are not expanded, so the flood stops at them.
    if (room.contains(cell) || Solid(gen, cell)) continue;
    room.insert(cell);
    // Only the four sides: a diagonal step could slip out between two walls that touch at a
    // corner.
    for (const Cell& step : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
      next.push_back({i + step.first, j + step.second});
    }
  }
  return room;
}

// Every wall or door cell that touches the room, corners included.
CellSet RingAround(const GenMap& gen, const CellSet& room) {
  CellSet ring;
  for (const auto& [i, j] : room) {
    for (int di = -1; di <= 1; ++di) {
      for (int dj = -1; dj <= 1; ++dj) {
        if (Solid(gen, {i + di, j + dj})) ring.insert({i + di, j + dj});
      }
    }
  }
  return ring;
}

// Returns a list of its own, so a caller can destroy or spawn children of "blocks" while walking
// the result.
std::vector<SceneObject*> PiecesAt(const SceneObject& blocks, Vector3 cell) {
  std::vector<SceneObject*> pieces;
  for (SceneObject* piece : blocks.children()) {
    if (piece->position() == cell) pieces.push_back(piece);
  }
  return pieces;
}

// The room's door is one that opens, never the breakable alternative.
SceneObject* OpeningDoorAt(Scene& scene, const GenMap& gen, SceneObject& blocks, Vector3 cell) {
  for (SceneObject* piece : PiecesAt(blocks, cell)) {
    const std::string& name = piece->name();
    if (name == "doorx(Clone)" || name == "doorz(Clone)") return piece;
    if (name != "doorx2(Clone)" && name != "doorz2(Clone)") continue;
    // "doorx2(Clone)" also starts with "doorx", so the swap keeps the door's direction. The
    // template is chosen and checked before the piece is destroyed, because the name may live in
    // that piece and a missing template must leave the old door standing.
    const TemplateRef& opening = name.starts_with("doorx") ? gen.doorx : gen.doorz;
    if (!opening) return nullptr;
    scene.DestroyNow(*piece);
    return &scene.Spawn(*opening, cell, Quaternion::Identity(), &blocks);
  }
  return nullptr;
}

void Lock(SceneObject& leaf, std::int32_t levels_needed) {
  if (DoorScript* door = leaf.GetComponent<DoorScript>()) door->SetEnabled(false);
  SceneObject& lock = leaf.scene().CreateObject("secretRoom", &leaf);
  SecretRoom& room = lock.AddComponent<SecretRoom>();
  room.levelsNeeded = levels_needed;
  const PieceShape* shape = leaf.GetComponent<PieceShape>();
  const Vector3 size = shape ? shape->size : Vector3(GenMap::kCellSize, 5, 0.2f);
  // The width is read from size.x, so the leaf's local x has to run along the doorway.
  lock.AddComponent<NavObstacle>(Vector3(size.x, size.y, kLockThickness), true);
}

void Reinforce(SceneObject& piece) {
  static const MaterialRef reinforced = MakeMaterial({0.40f, 0.43f, 0.47f});
  for (SceneObject* part : piece.children()) {
    PieceShape* shape = part->GetComponent<PieceShape>();
    // Picks out breakable wall boxes only. In a door piece that means the jambs; the leaf is on a
    // door layer and keeps its behaviour.
    if (!shape || part->layer() != kBreakableWallLayer) continue;
    part->SetLayer(kDefaultLayer);
    shape->breakable = false;
    if (MeshRenderer* look = part->GetComponent<MeshRenderer>()) look->SetMaterial(reinforced);
  }
}

void FurnishWithin(Scene& scene, const CellSet& room, Vector3 door) {
  const float half = GenMap::kCellSize / 2;
  // Needs a room with at least one cell, which Created checks before calling.
  Vector3 low = PositionOf(*room.begin());
  Vector3 high = low;
  for (const Cell& cell : room) {
    const Vector3 p = PositionOf(cell);
    low = {std::min(low.x, p.x), 0, std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), 0, std::max(high.z, p.z)};
  }
  // Cell positions are centres, so the bounds grow by half a cell: with a cell of 3, centres from
  // 30 to 36 give a floor from 28.5 to 37.5.
  FurnishSecretRoom(scene, low - Vector3(half, 0, half), high + Vector3(half, 0, half), door);
}

}  // namespace

void SecretRoomFitting::Describe(TypeBuilder<SecretRoomFitting>& type) {
  type.Field("levelsNeeded", &SecretRoomFitting::levelsNeeded);
}

void SecretRoomFitting::Created() {
  SceneObject* holder = scene().Find("Gen");
  GenMap* gen = holder ? holder->GetComponent<GenMap>() : nullptr;
  SceneObject* blocks = scene().Find("blocks");
  if (!gen || !blocks || blocks->children().empty()) return;  // no map, so no room
  const Vector3 door_cell = PositionOf({kSecretDoorCell.i, kSecretDoorCell.j});
  // A swap replaces only the piece under "blocks". The generator's doorPos is untouched, so the
  // flood below still stops at this cell.
  SceneObject* door = OpeningDoorAt(scene(), *gen, *blocks, door_cell);
  SceneObject* leaf = door ? door->FindChild("door") : nullptr;
  if (!leaf) {
    LogError("SecretRoomFitting: no door piece at the secret room's door cell");
    return;
  }
  Lock(*leaf, levelsNeeded);
  const CellSet room = RoomCells(*gen);
  for (const Cell& cell : RingAround(*gen, room)) {
    for (SceneObject* piece : PiecesAt(*blocks, PositionOf(cell))) Reinforce(*piece);
  }
  gen->SetOC();  // a swapped door's walls are tagged like the rest
  if (!room.empty()) FurnishWithin(scene(), room, door_cell);
}

void AddSecretRoomFitting(Scene& scene) {
  scene.CreateObject("SecretRoomFitting").AddComponent<SecretRoomFitting>();
}

}  // namespace vork
