#pragma once

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourTileCache.h>
#include <recastnavigation/DetourTileCacheBuilder.h>

#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/core/result.h"
#include "platform/nav/detail/layer_builder.h"
#include "platform/nav/nav_settings.h"

// Only the navigation facility includes this: it is where Recast and Detour live.
namespace vork::nav_detail {

struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
struct TileCacheDeleter {
  void operator()(dtTileCache* cache) const { dtFreeTileCache(cache); }
};

/// The navigation mesh in tiles, with the layers that each tile is rebuilt from when a
/// removable obstacle comes or goes. Static obstacles are cut into the layers once; removable
/// ones are DetourTileCache boxes, widened by the agent radius because the tile cache marks
/// them after the walls have already been eroded.
class TiledMesh {
 public:
  struct Stats {
    int tiles = 0;
    int layers = 0;
    int polygons = 0;
  };

  /// Builds every tile from the floor, the static obstacles and the removable obstacles given.
  static Result<std::unique_ptr<TiledMesh>> Build(
      const NavSettings& settings, const FloorTriangles& floor,
      std::span<const NavBox> static_obstacles,
      std::span<const std::pair<NavObstacleId, NavBox>> removable);
  ~TiledMesh();

  dtNavMesh& mesh() { return *mesh_; }
  const dtNavMesh& mesh() const { return *mesh_; }
  const Stats& stats() const { return stats_; }

  /// Removable obstacles: the change reaches the mesh through Update().
  void AddObstacle(NavObstacleId id, const NavBox& box);
  void RemoveObstacle(NavObstacleId id);
  bool HasObstacle(NavObstacleId id) const { return obstacles_.contains(id); }

  /// Rebuilds at most `max_tiles` tiles; returns how many were rebuilt.
  int Update(int max_tiles);
  bool upToDate() const { return ops_.empty() && cache_up_to_date_; }

 private:
  struct Obstacle {
    NavBox box;
    dtObstacleRef ref = 0;  // 0 until the tile cache holds it
  };
  struct Op {
    NavObstacleId id;
    bool add;
  };
  struct Passthrough : dtTileCacheCompressor {
    int maxCompressedSize(const int size) override { return size; }
    dtStatus compress(const unsigned char* in, const int size, unsigned char* out, const int max,
                      int* written) override;
    dtStatus decompress(const unsigned char* in, const int size, unsigned char* out, const int max,
                        int* written) override;
  };
  struct WalkFlags : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char* areas,
                 unsigned short* flags) override;
  };

  TiledMesh() = default;
  bool SubmitOps();
  bool Submit(const Op& op);
  void ObstacleTiles(const NavBox& box, std::vector<dtCompressedTileRef>& tiles) const;

  NavSettings settings_;
  Stats stats_;
  Passthrough compressor_;
  WalkFlags walk_flags_;
  dtTileCacheAlloc allocator_;
  std::unique_ptr<dtTileCache, TileCacheDeleter> cache_;
  std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh_;
  std::unordered_map<NavObstacleId, Obstacle> obstacles_;
  std::vector<Op> ops_;  // waiting for room in the tile cache's request list
  bool cache_up_to_date_ = true;
};

/// The polygon flag every walkable polygon carries; queries include only these.
inline constexpr unsigned short kWalkFlag = 1;

}  // namespace vork::nav_detail
