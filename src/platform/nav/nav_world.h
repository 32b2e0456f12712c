#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/math/vector3.h"
#include "platform/nav/nav_settings.h"
#include "platform/scene/scene_service.h"

namespace vork {

class Scene;
class PathAgent;
class NavFloor;
class NavObstacle;
namespace nav_detail {
struct Access;
}

/// What the navigation holds at the moment.
struct NavMeshStats {
  int tiles = 0;
  int polygons = 0;
  int agentsOnMesh = 0;
};

/// The navigation of one scene: the mesh, the removable obstacles cut into it and the one
/// crowd that every PathAgent walks in. Get it with scene.Service<NavWorld>().
///
/// The mesh comes from the scene's own components: every NavFloor is walkable ground and every
/// NavObstacle is a wall standing on it. It is built when the scene has been built, and again
/// at the next navigation step whenever a floor or a fixed obstacle comes or goes. Removable
/// obstacles (breakable walls and doors) change only the tiles around them, within a frame or
/// two of being destroyed or switched off.
class NavWorld : public SceneService {
 public:
  explicit NavWorld(Scene& scene);
  ~NavWorld() override;
  NavWorld(const NavWorld&) = delete;
  NavWorld& operator=(const NavWorld&) = delete;

  Scene& scene() const { return scene_; }
  const NavSettings& settings() const { return settings_; }
  /// New settings take effect with a rebuild at the next navigation step.
  void SetSettings(const NavSettings& settings);

  /// A mesh exists (it may still be catching up with obstacle changes).
  bool built() const;
  /// No obstacle change is waiting to reach the mesh.
  bool upToDate() const;
  NavMeshStats stats() const;

  /// A removable obstacle by hand; NavObstacle components use the same two calls. Before the
  /// mesh exists the box waits for the build. Boxes should be smaller than a tile
  /// (settings().tileSize × cellSize units across). A box that is not finite, or of negative
  /// size, is refused with a log line and 0.
  NavObstacleId AddObstacle(const NavBox& box);
  /// False (and a log line) for an id that names no obstacle.
  bool RemoveObstacle(NavObstacleId id);

  /// The point of the mesh nearest to `point` within the box of half size `extent`, or none.
  std::optional<Vector3> NearestPoint(Vector3 point, Vector3 extent) const;
  std::optional<Vector3> NearestPoint(Vector3 point) const {
    return NearestPoint(point, settings_.destinationExtent);
  }
  /// A walkable polygon lies within `tolerance` of `point` across and one step up or down.
  bool IsOnMesh(Vector3 point, float tolerance = 0.05f) const;
  /// Both points are on the mesh and a walk leads from one to the other.
  bool IsReachable(Vector3 from, Vector3 to) const;

  void SceneBuilt() override;
  void LateStep(float dt) override;

 private:
  friend class PathAgent;
  friend class NavFloor;
  friend class NavObstacle;
  friend struct nav_detail::Access;
  struct Core;
  struct Agent;

  // Geometry, from the components.
  void AddFloor(NavFloor& floor);
  void RemoveFloor(NavFloor& floor);
  void AddStaticObstacle(NavObstacle& obstacle);
  void RemoveStaticObstacle(NavObstacle& obstacle);
  void TrackRemovable(NavObstacle& obstacle);
  void UntrackRemovable(NavObstacle& obstacle);
  void Rebuild();
  void UpdateTiles();
  void SyncRemovables();
  void MeshChanged();

  // Agents in the crowd (nav_world_agents.cpp).
  void AddAgent(PathAgent& agent);
  void RemoveAgent(PathAgent& agent);
  bool Warp(PathAgent& agent, Vector3 position);
  /// Hands the agent's new speed to the crowd; one off the mesh takes it when it joins.
  void SpeedChanged(const PathAgent& agent);
  bool HasPath(const PathAgent& agent) const;
  bool PathPending(const PathAgent& agent) const;
  bool AgentOnMesh(const PathAgent& agent) const;
  Vector3 Velocity(const PathAgent& agent) const;
  void DetachAll();
  bool Attach(Agent& record);
  void Detach(Agent& record);
  void SyncAgent(Agent& record);
  void SteerAgent(Agent& record);
  void FinishAgent(Agent& record, float dt);
  void MoveAgents(float dt);

  // Agents' paths (nav_world_paths.cpp).
  bool SetDestination(PathAgent& agent, Vector3 destination);
  void ResetPath(PathAgent& agent);
  float RemainingDistance(const PathAgent& agent) const;
  bool PlanTo(Agent& record, Vector3 destination);
  void Stop(Agent& record);
  void Queue(Agent& record);

  Scene& scene_;
  NavSettings settings_;
  std::unique_ptr<Core> core_;
  std::vector<NavFloor*> floors_;
  std::vector<NavObstacle*> static_obstacles_;
  std::vector<NavObstacle*> removables_;
  std::unordered_map<NavObstacleId, NavBox> obstacles_;  // removable ones, present or waiting
  NavObstacleId next_obstacle_ = 1;
  std::vector<std::unique_ptr<Agent>> agents_;  // by slot; null where free
  std::vector<std::uint32_t> free_slots_;
  std::uint32_t mesh_revision_ = 1;  // bumped whenever polygons change
  bool geometry_dirty_ = false;
  bool logged_full_crowd_ = false;
  std::uint64_t steps_ = 0;
};

}  // namespace vork

// How the navigation works
//
// The floor boxes are rasterised tile by tile (64 × 64 cells of 0.2 units by default). Fixed
// obstacles are cut out of the walkable cells, then the agent radius is eroded from every edge,
// and each tile's layers are kept by DetourTileCache. A removable obstacle is a tile cache box,
// widened by the radius itself since the cache marks it after the erosion; adding or removing
// one rebuilds only the tiles it touches, in batches small enough for the cache to track.
//
// Paths are searched by the world's own planner, not by the crowd's request queue, which serves
// only a handful of agents a frame: a fixed number of A* steps per frame is shared first come
// first served, so a thousand re-targeted staff all walk on full paths within a few frames.
// Before the search, a label per connected region of the mesh tells an unreachable destination
// at once. The crowd then gets the path a short stretch at a time (it pulls corners out of its
// whole corridor every frame), and steers with obstacle avoidance only where another agent is
// close; a stopped agent sits out the update so that nobody pushes it. The crowd's own replans
// (after a tile under an agent was rebuilt) are taken over by the planner as well.
