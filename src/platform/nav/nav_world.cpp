/*
 * Keeps the navigation mesh, query, crowd and planner of a scene in step with its floors and
 * obstacles. A change to a floor, a fixed obstacle or the settings only sets geometry_dirty_, and
 * the next SceneBuilt or LateStep replaces the mesh as a whole in Rebuild. Removable obstacles go
 * straight to an existing mesh and also stay in obstacles_, from which a rebuild cuts them in
 * again. Whenever polygons change, the region labels are redone and mesh_revision_ goes up, which
 * makes the agents' remembered answers stale.
 */
#include "platform/nav/nav_world.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/core/error_log.h"
#include "platform/core/frame_phases.h"
#include "platform/core/result.h"
#include "platform/nav/detail/nav_world_core.h"
#include "platform/nav/nav_floor.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/nav/path_agent.h"
#include "platform/scene/refusal.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace vork {
namespace {

using nav_detail::Load;
using nav_detail::Store;

constexpr int kMiscQueryNodes = 2048;
constexpr int kPlannerNodes = 8192;

// Slot 0 of the avoidance parameters and of the filters is the one AgentParams selects, so these
// edits reach the whole crowd.
void SetUpCrowd(dtCrowd& crowd) {
  // Medium-quality avoidance; agents steer round each other only when one is near (see
  // SteerAgent), which keeps a thousand walking staff affordable.
  dtObstacleAvoidanceParams avoidance = *crowd.getObstacleAvoidanceParams(0);
  avoidance.velBias = 0.5f;
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 2;
  crowd.setObstacleAvoidanceParams(0, &avoidance);
  crowd.getEditableFilter(0)->setIncludeFlags(nav_detail::kWalkFlag);
}

// A size of zero passes; a negative, infinite or NaN value does not. Boxes made by hand and boxes
// from components are both held to this before they reach the mesh.
bool Finite(const NavBox& box) {
  return box.center.IsFinite() && box.size.IsFinite() && std::isfinite(box.yaw) &&
         box.size.x >= 0 && box.size.y >= 0 && box.size.z >= 0;
}

/// Done when the settings can build a mesh and a crowd; otherwise what is wrong with them.
Result<void> CheckSettings(const NavSettings& s) {
  auto wrong = [](const char* why) { return Result<void>::Fail(why); };
  auto finite = [](float value) { return std::isfinite(value); };
  if (!finite(s.agentRadius) || s.agentRadius <= 0) return wrong("agentRadius must be > 0");
  if (!finite(s.agentHeight) || s.agentHeight <= 0) return wrong("agentHeight must be > 0");
  if (!finite(s.maxClimb) || s.maxClimb < 0) return wrong("maxClimb must be >= 0");
  // NaN fails both comparisons, so the negated form refuses it without a separate finite test.
  if (!(s.maxSlope >= 0 && s.maxSlope <= 90)) return wrong("maxSlope must lie in 0..90");
  if (!finite(s.cellSize) || s.cellSize <= 0) return wrong("cellSize must be > 0");
  if (!finite(s.cellHeight) || s.cellHeight <= 0) return wrong("cellHeight must be > 0");
  // An agent 2 units tall spans 10 cells of 0.2, while cells of 0.005 would make it 400 and are
  // refused.
  if (s.agentHeight / s.cellHeight > 250)
    return wrong("cellHeight too small for the agent's height");
  if (s.tileSize < 16 || s.tileSize > 200) return wrong("tileSize must lie in 16..200");
  // A tile's layer, with its border of the agent radius and three cells, spans at most 255.
  if (s.tileSize + 2 * (std::ceil(s.agentRadius / s.cellSize) + 3) > 255) {
    // At tileSize 200 a radius of 24 cells gives 200 + 2 * 27 = 254 and passes; 25 cells gives 256
    // and ends here.
    return wrong("tileSize too large for the agent radius in cells");
  }
  if (s.maxAgents < 1 || s.maxAgents > 65535) return wrong("maxAgents must lie in 1..65535");
  if (!finite(s.maxAcceleration) || s.maxAcceleration < 0)
    return wrong("maxAcceleration must be >= 0");
  if (!finite(s.arriveDistance) || s.arriveDistance < 0)
    return wrong("arriveDistance must be >= 0");
  const Vector3 extents[2] = {s.placementExtent, s.destinationExtent};
  for (const Vector3& e : extents) {
    if (!e.IsFinite() || e.x <= 0 || e.y <= 0 || e.z <= 0) return wrong("extents must be > 0");
  }
  if (s.planIterationsPerFrame < 1) return wrong("planIterationsPerFrame must be >= 1");
  if (s.maxTileRebuildsPerFrame < 1) return wrong("maxTileRebuildsPerFrame must be >= 1");
  return Result<void>::Ok();
}

// The tile a coordinate lies in, as a whole number: the sort below needs keys with a strict
// order, which a float key does not have once it is NaN.
std::int64_t TileIndex(float coordinate, float tile_width) {
  constexpr double kFarthest = 1e15;  // (tiles) far past any map, well inside std::int64_t
  // Rounding down keeps the tiles on both sides of zero apart: with tiles 12.8 wide, -0.5 lies in
  // tile -1 and 0.5 in tile 0, where truncation would put both in 0.
  const double tile = std::floor(static_cast<double>(coordinate) / tile_width);
  // Casting NaN or a value outside the integer's range is undefined, so both ends are bounded
  // before the cast.
  if (!(tile > -kFarthest)) return static_cast<std::int64_t>(-kFarthest);  // NaN too
  return static_cast<std::int64_t>(std::min(tile, kFarthest));
}

// The removable obstacles in rows of tiles: neighbours in a row share the tiles they touch, so
// the tile cache rebuilds fewer of them.
std::vector<std::pair<NavObstacleId, NavBox>> ByTile(
    const std::unordered_map<NavObstacleId, NavBox>& obstacles, float tile_width) {
  std::vector<std::pair<NavObstacleId, NavBox>> sorted(obstacles.begin(), obstacles.end());
  auto key = [tile_width](const std::pair<NavObstacleId, NavBox>& entry) {
    const Vector3 centre = entry.second.center;
    // The id comes last to settle ties within a tile, so the order does not depend on how the hash
    // map happens to iterate.
    return std::tuple{TileIndex(centre.z, tile_width), TileIndex(centre.x, tile_width),
                      entry.first};
  };
  std::sort(sorted.begin(), sorted.end(),
            [&](const auto& a, const auto& b) { return key(a) < key(b); });
  return sorted;
}

}  // namespace

// Core receives the world while the members declared after core_ do not exist yet, so its
// constructor may keep the reference but must not use those members.
NavWorld::NavWorld(Scene& scene) : scene_(scene), core_(std::make_unique<Core>(*this)) {
  core_->filter.setIncludeFlags(nav_detail::kWalkFlag);
}

NavWorld::~NavWorld() {
  // The scene drops its services before its objects, so the components outlive the world and
  // must not call back into it.
  for (NavFloor* floor : floors_) floor->world_ = nullptr;
  for (NavObstacle* obstacle : static_obstacles_) obstacle->world_ = nullptr;
  for (NavObstacle* obstacle : removables_) obstacle->world_ = nullptr;
  for (const auto& record : agents_) {
    if (record) record->agent->world_ = nullptr;
  }
}

// Settings are taken whole or not at all: one bad value leaves the old set in force. Point queries
// read the new extents at once, while the mesh keeps its old radius and cell size until Rebuild.
void NavWorld::SetSettings(const NavSettings& settings) {
  if (Result<void> checked = CheckSettings(settings); !checked) {
    LogError("navigation: settings refused: " + checked.error());
    return;
  }
  settings_ = settings;
  geometry_dirty_ = true;
}

bool NavWorld::built() const {
  return core_->mesh != nullptr;
}

bool NavWorld::upToDate() const {
  return !core_->mesh || core_->mesh->upToDate();
}

NavMeshStats NavWorld::stats() const {
  NavMeshStats stats;
  if (core_->mesh) {
    stats.tiles = core_->mesh->stats().tiles;
    const dtNavMesh& mesh = std::as_const(*core_->mesh).mesh();
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
      const dtMeshTile* tile = mesh.getTile(i);
      // getMaxTiles counts slots, not loaded tiles; a slot without a header is empty.
      if (tile->header) stats.polygons += tile->header->polyCount;
    }
  }
  for (const auto& record : agents_) {
    if (record && record->crowd >= 0) ++stats.agentsOnMesh;
  }
  return stats;
}

NavObstacleId NavWorld::AddObstacle(const NavBox& box) {
  if (!Finite(box)) {
    LogError("navigation: a removable obstacle needs a finite box of size >= 0; left out");
    return 0;
  }
  // Ids count up from 1, so 0 can stand for no obstacle, both here and in NavObstacle's id_.
  const NavObstacleId id = next_obstacle_++;
  // The box is kept even when the mesh takes it now, because Rebuild starts a new mesh from this
  // map.
  obstacles_[id] = box;
  if (core_->mesh) core_->mesh->AddObstacle(id, box);
  return id;
}

bool NavWorld::RemoveObstacle(NavObstacleId id) {
  if (obstacles_.erase(id) == 0) {
    LogError("navigation: there is no removable obstacle " + std::to_string(id));
    return false;
  }
  if (core_->mesh) core_->mesh->RemoveObstacle(id);
  return true;
}

std::optional<Vector3> NavWorld::NearestPoint(Vector3 point, Vector3 extent) const {
  if (!core_->query) return std::nullopt;
  float center[3], half[3], nearest[3];
  Store(point, center);
  Store(extent, half);
  dtPolyRef ref = 0;
  core_->query->findNearestPoly(center, half, &core_->filter, &ref, nearest);
  // A zero reference means that no polygon was found in the box, and then nearest holds no result.
  if (!ref) return std::nullopt;
  return Load(nearest);
}

bool NavWorld::IsOnMesh(Vector3 point, float tolerance) const {
  // maxClimb may be 0 and mesh heights come in steps of cellHeight, so at least two cells up and
  // down are searched.
  const float reach = std::max(settings_.maxClimb, settings_.cellHeight * 2);
  std::optional<Vector3> nearest = NearestPoint(point, {tolerance, reach, tolerance});
  // The search box is square, so its corners reach past the tolerance: with 0.05, a point 0.04 off
  // in both x and z is found but lies about 0.057 away and is turned down.
  return nearest && nav_detail::FlatDistance(*nearest, point) <= tolerance;
}

bool NavWorld::IsReachable(Vector3 from, Vector3 to) const {
  if (!core_->query) return false;
  dtPolyRef ends[2] = {0, 0};
  const Vector3 points[2] = {from, to};
  float half[3], center[3], nearest[3];
  Store(settings_.placementExtent, half);
  for (int i = 0; i < 2; ++i) {
    Store(points[i], center);
    core_->query->findNearestPoly(center, half, &core_->filter, &ends[i], nearest);
    if (!ends[i]) return false;
  }
  const dtNavMesh& mesh = core_->mesh->mesh();
  // No path is searched. Label gives connected polygons the same label after each mesh change, so
  // comparing the two labels answers the question.
  return core_->islands.Of(mesh, ends[0]) == core_->islands.Of(mesh, ends[1]);
}

void NavWorld::SceneBuilt() {
  // Building here already lets queries work before the first LateStep.
  if (geometry_dirty_) Rebuild();
  if (!core_->mesh && !agents_.empty()) {
    LogError("navigation: scene \"" + scene_.name() +
             "\" has path agents but no NavFloor for them to walk on");
  }
}

// The order matters. Obstacles switched on or off reach the tile cache before UpdateTiles runs,
// and the agents move last, so that they plan with labels that match the current polygons.
void NavWorld::LateStep(float dt) {
  PhaseMark crowd(FramePhase::kCrowd);
  ++steps_;
  if (geometry_dirty_) Rebuild();
  if (!core_->mesh) return;
  SyncRemovables();
  UpdateTiles();
  MoveAgents(dt);
}

// The world keeps a plain pointer and does not own the floor, which must be removed before it
// dies. Any number of changes between two steps costs one rebuild.
void NavWorld::AddFloor(NavFloor& floor) {
  floors_.push_back(&floor);
  geometry_dirty_ = true;
}

void NavWorld::RemoveFloor(NavFloor& floor) {
  if (std::erase(floors_, &floor) > 0) geometry_dirty_ = true;
}

void NavWorld::AddStaticObstacle(NavObstacle& obstacle) {
  static_obstacles_.push_back(&obstacle);
  geometry_dirty_ = true;
}

void NavWorld::RemoveStaticObstacle(NavObstacle& obstacle) {
  if (std::erase(static_obstacles_, &obstacle) > 0) geometry_dirty_ = true;
}

void NavWorld::TrackRemovable(NavObstacle& obstacle) {
  removables_.push_back(&obstacle);
  // An obstacle that is inactive now keeps id_ 0, and SyncRemovables adds it once it is switched
  // on.
  if (obstacle.IsActiveAndEnabled()) obstacle.id_ = AddObstacle(obstacle.WorldBox());
}

void NavWorld::UntrackRemovable(NavObstacle& obstacle) {
  // A second call, or one for an obstacle that was not tracked, ends here and leaves id_ alone.
  if (std::erase(removables_, &obstacle) == 0) return;
  if (obstacle.id_ != 0) RemoveObstacle(obstacle.id_);
  obstacle.id_ = 0;
}

void NavWorld::SyncRemovables() {
  // A breakable piece that is merely switched off must open the way as well.
  for (NavObstacle* obstacle : removables_) {
    // A nonzero id_ means that the obstacle is cut into the mesh or waiting for it, so the calls
    // below run only when its state flips.
    const bool present = obstacle->IsActiveAndEnabled();
    if (present && obstacle->id_ == 0) {
      const NavBox box = obstacle->WorldBox();
      // AddObstacle would log a refusal at every step for a box that is not finite; testing first
      // lets the obstacle be tried again quietly.
      if (Finite(box)) obstacle->id_ = AddObstacle(box);
    } else if (!present && obstacle->id_ != 0) {
      RemoveObstacle(obstacle->id_);
      obstacle->id_ = 0;
    }
  }
}

void NavWorld::Rebuild() {
  // Clearing the flag first means that a failed build is not repeated every step but waits for the
  // next change of geometry or settings.
  geometry_dirty_ = false;
  // Agents leave while the old crowd still exists, since Detach calls into it. Those that were
  // walking are marked as waiting and set off again on the new mesh.
  DetachAll();
  core_->planner.Clear();
  // Crowd and query hold pointers into the mesh, so they go before it does.
  core_->crowd.reset();
  core_->query.reset();
  core_->mesh.reset();
  if (floors_.empty()) return;
  nav_detail::FloorTriangles floor;
  for (NavFloor* piece : floors_) {
    Vector3 corners[8];
    piece->WorldCorners(corners);
    if (std::all_of(corners, corners + 8, [](Vector3 c) { return c.IsFinite(); })) {
      floor.AddBox(corners);
    } else {
      Refuse(*piece, "the floor is not finite; left out of the navigation mesh");
    }
  }
  std::vector<NavBox> walls;
  walls.reserve(static_obstacles_.size());
  for (NavObstacle* wall : static_obstacles_) {
    const NavBox box = wall->WorldBox();
    if (Finite(box)) {
      walls.push_back(box);
    } else {
      Refuse(*wall, "the obstacle is not finite; left out of the navigation mesh");
    }
  }
  const auto removable = ByTile(obstacles_, settings_.tileSize * settings_.cellSize);
  auto built = nav_detail::TiledMesh::Build(settings_, floor, walls, removable);
  if (!built) {
    LogError("navigation: no mesh for scene \"" + scene_.name() + "\": " + built.error());
    return;
  }
  std::unique_ptr<nav_detail::TiledMesh> mesh = std::move(built).value();
  std::unique_ptr<dtCrowd, nav_detail::CrowdDeleter> crowd(dtAllocCrowd());
  std::unique_ptr<dtNavMeshQuery, nav_detail::QueryDeleter> query(dtAllocNavMeshQuery());
  // The crowd's neighbour grid has cells three times this wide; cells about as wide as the
  // range agents look round them for neighbours keep every lookup to a few cells.
  const float grid_radius = settings_.agentRadius * 2;
  // The tests run left to right, so nothing is initialised through a null pointer. With a radius
  // of 0.5 the grid cells are 3 units wide, against a neighbour range of 2.5.
  if (!crowd || !crowd->init(settings_.maxAgents, grid_radius, &mesh->mesh()) || !query ||
      dtStatusFailed(query->init(&mesh->mesh(), kMiscQueryNodes)) ||
      !core_->planner.Init(mesh->mesh(), kPlannerNodes, core_->filter)) {
    LogError("navigation: no crowd for scene \"" + scene_.name() + "\" (out of memory?)");
    return;
  }
  // This has to follow init, which fills in the default avoidance parameters that SetUpCrowd
  // copies and changes.
  SetUpCrowd(*crowd);
  // The members are set only after every step has succeeded, so a failed build leaves built()
  // false. Moving the owner does not move the mesh itself, and the pointers given to init stay
  // valid.
  core_->mesh = std::move(mesh);
  core_->query = std::move(query);
  core_->crowd = std::move(crowd);
  core_->islands.Label(core_->mesh->mesh());
  ++mesh_revision_;
}

void NavWorld::UpdateTiles() {
  nav_detail::TiledMesh& mesh = *core_->mesh;
  if (mesh.upToDate()) return;
  // A result of 0 is taken as no change to the polygons, which saves new labels and restarted
  // searches.
  if (mesh.Update(std::max(1, settings_.maxTileRebuildsPerFrame)) == 0) return;
  MeshChanged();
}

void NavWorld::MeshChanged() {
  ++mesh_revision_;
  core_->islands.Label(core_->mesh->mesh());
  // A search under way may hold polygons that have just been replaced, so it starts over.
  core_->planner.Restart();
  // One change can take several steps to reach all its tiles. Waiting for the last of them queues
  // the walking agents once instead of after every batch.
  if (!core_->mesh->upToDate()) return;
  // A wall that came down may have opened a shorter way for everyone on the move.
  for (const auto& record : agents_) {
    // Agents without a path are left out; the new mesh_revision_ makes SetDestination plan afresh
    // when they are next given a destination.
    if (record && record->crowd >= 0 && record->has_path) Queue(*record);
  }
}

}  // namespace vork
