#pragma once

#include <recastnavigation/DetourNavMesh.h>

#include <utility>

#include "platform/nav/detail/nav_world_core.h"
#include "platform/nav/nav_world.h"
#include "platform/nav/path_agent.h"

namespace vork::nav_detail {

/// The library objects behind a NavWorld, for the benchmark that holds the facility up against
/// the plain Detour calls doing the same work. Game code has no business here.
struct Access {
  static const dtNavMesh* Mesh(const NavWorld& world) {
    return world.core_->mesh ? &std::as_const(*world.core_->mesh).mesh() : nullptr;
  }
  /// The agent walks on a path searched all the way to its destination.
  static bool OnFullPath(const NavWorld& world, const PathAgent& agent) {
    const NavWorld::Agent& record = *world.agents_[agent.slot_];
    return record.has_path && !record.pending && record.route_complete;
  }
};

}  // namespace vork::nav_detail
