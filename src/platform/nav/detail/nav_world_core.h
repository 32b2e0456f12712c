#pragma once

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/vector3.h"
#include "platform/nav/detail/islands.h"
#include "platform/nav/detail/path_planner.h"
#include "platform/nav/detail/tiled_mesh.h"
#include "platform/nav/nav_world.h"

namespace vork {

namespace nav_detail {

struct CrowdDeleter {
  void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};

inline void Store(Vector3 v, float out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
inline Vector3 Load(const float* v) {
  return {v[0], v[1], v[2]};
}
inline float FlatDistance(Vector3 a, Vector3 b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace nav_detail

/// The navigation state of one agent, kept by the world.
struct NavWorld::Agent {
  PathAgent* agent = nullptr;
  std::uint32_t slot = 0;
  int crowd = -1;            // index in the crowd; -1 while off the mesh
  std::uint32_t serial = 0;  // bumped when a path is dropped, so a search for it is dropped too
  bool has_path = false;
  bool pending = false;          // a full path is being searched
  bool leg = false;              // the crowd's corridor ends short of the destination
  std::vector<dtPolyRef> route;  // the searched path beyond what the crowd's corridor holds
  bool route_complete = false;   // the searched path ends at the destination
  bool waiting = false;          // a destination waits for the agent to reach the mesh
  Vector3 asked;                 // the destination last given to SetDestination, as given
  bool answer = false;           // what SetDestination said to it
  std::uint32_t answered = 0;    // the mesh revision of that answer; 0 for none
  dtPolyRef target = 0;          // the destination's polygon
  Vector3 planned;               // the destination the search in progress is for
  Vector3 written;               // the position last written to the object
};

/// Everything that holds Recast and Detour objects. Members are destroyed bottom up: the crowd
/// and the queries before the mesh they point into.
struct NavWorld::Core : nav_detail::PlanHost {
  explicit Core(NavWorld& owner) : world(owner) {}

  Start Begin(const nav_detail::PlanJob& job, nav_detail::PlanEnds& ends) override;
  bool StillWanted(const nav_detail::PlanJob& job) override;
  void Finish(const nav_detail::PlanJob& job, const nav_detail::PlanEnds& ends, dtStatus status,
              const dtPolyRef* path, int count) override;
  /// Hands the next stretch of the agent's path to the crowd.
  void SetCorridor(Agent& record, dtCrowdAgent& agent, const dtPolyRef* polys, int count);
  /// Moves more of the searched path into a corridor running short; false when none is left.
  bool ExtendCorridor(Agent& record, dtCrowdAgent& agent);

  NavWorld& world;
  dtQueryFilter filter;
  std::unique_ptr<nav_detail::TiledMesh> mesh;
  nav_detail::Islands islands;
  std::unique_ptr<dtNavMeshQuery, nav_detail::QueryDeleter> query;  // lookups on the main path
  std::unique_ptr<dtCrowd, nav_detail::CrowdDeleter> crowd;
  nav_detail::PathPlanner planner;
  std::vector<int> held;  // stopped agents kept out of this step's crowd update
};

}  // namespace vork
