#pragma once

#include <recastnavigation/DetourNavMesh.h>

#include <cstdint>
#include <vector>

namespace vork::nav_detail {

/// Which polygons are connected to which: two polygons with the same island can reach each
/// other. Worked out again whenever tiles change, so that an unreachable destination is known
/// at once instead of after a long failed search.
class Islands {
 public:
  void Label(const dtNavMesh& mesh);
  /// 0 for a polygon that is not on the mesh any more.
  std::uint32_t Of(const dtNavMesh& mesh, dtPolyRef poly) const;

 private:
  std::vector<std::vector<std::uint32_t>> labels_;  // by tile index, then polygon index
  std::vector<unsigned int> salts_;                 // tile salt at labelling time
};

}  // namespace vork::nav_detail
