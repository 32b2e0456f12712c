#pragma once

#include <recastnavigation/DetourTileCacheBuilder.h>
#include <recastnavigation/Recast.h>

#include <span>
#include <utility>
#include <vector>

#include "platform/math/vector3.h"
#include "platform/nav/nav_settings.h"

namespace vork::nav_detail {

/// Walkable floor as world-space triangles.
struct FloorTriangles {
  std::vector<float> vertices;  // x, y, z per vertex
  std::vector<int> triangles;   // three vertex indices per triangle

  /// Corner i takes x from bit 0, y from bit 1 and z from bit 2.
  void AddBox(const Vector3 corners[8]);
};

/// A tile's layer as the tile cache stores it; dtFree releases `data`.
struct CompressedLayer {
  unsigned char* data = nullptr;
  int size = 0;
};

/// Turns the floor and the fixed obstacles into the compressed layers of one tile at a time.
/// The obstacles are cut out of the walkable cells before the agent radius is eroded from every
/// edge, so agents keep their radius from walls and from the floor's rim alike.
class LayerBuilder {
 public:
  /// `world_min` and `world_max` bound the whole floor; tile (0, 0) starts at `world_min`.
  LayerBuilder(const NavSettings& settings, const FloorTriangles& floor,
               std::span<const NavBox> obstacles, const float world_min[3],
               const float world_max[3]);

  /// Appends the layers of tile (tx, tz); false when Recast gave up.
  bool Build(int tx, int tz, dtTileCacheCompressor& compressor,
             std::vector<CompressedLayer>& layers);

 private:
  struct Area {
    float min_x, min_z, max_x, max_z;

    bool Overlaps(const Area& o) const {
      return min_x <= o.max_x && o.min_x <= max_x && min_z <= o.max_z && o.min_z <= max_z;
    }
  };

  bool RasterizeFloor(const Area& tile, rcHeightfield& field);
  void CutObstacles(const Area& tile, rcCompactHeightfield& compact);
  bool Compress(int tx, int tz, int index, const rcHeightfieldLayer& layer,
                dtTileCacheCompressor& compressor, std::vector<CompressedLayer>& layers);

  const NavSettings& settings_;
  const FloorTriangles& floor_;
  std::span<const NavBox> obstacles_;
  std::vector<Area> triangle_areas_;
  std::vector<Area> obstacle_areas_;
  rcConfig config_{};
  rcContext context_{false};
  float world_min_[3], world_max_[3];
};

}  // namespace vork::nav_detail
