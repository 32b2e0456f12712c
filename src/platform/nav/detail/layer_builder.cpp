/*
 * Turns floor triangles and box obstacles into compressed tile cache layers, one grid tile per
 * Build call. The constructor converts the settings to cell units and precomputes a ground-plane
 * rectangle for each triangle and obstacle, so that a tile can skip what lies outside it. Build
 * then rasterizes the floor, filters the spans, cuts out the obstacles, shrinks the walkable area
 * by the agent radius, splits the result into layers and compresses them. The order matters,
 * because each stage works on the areas left by the one before.
 */
#include "platform/nav/detail/layer_builder.h"

#include <recastnavigation/DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace vork::nav_detail {
namespace {

constexpr int kMaxLayersPerTile = 32;

// Recast objects must go back through Recast's own free functions; with these deleters, the early
// returns in Build release them too.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* field) const { rcFreeHeightField(field); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* field) const { rcFreeCompactHeightfield(field); }
};
struct LayerSetDeleter {
  void operator()(rcHeightfieldLayerSet* set) const { rcFreeHeightfieldLayerSet(set); }
};

/// The four corners of a box's footprint, x, y, z each.
void Footprint(const NavBox& box, float corners[12]) {
  const float yaw = box.yaw * std::numbers::pi_v<float> / 180;
  const float c = std::cos(yaw), s = std::sin(yaw);
  const float hx = box.size.x / 2, hz = box.size.z / 2;
  const float local[4][2] = {{-hx, -hz}, {hx, -hz}, {hx, hz}, {-hx, hz}};
  for (int i = 0; i < 4; ++i) {
    // Yaw turns +z into (sin, 0, cos) and +x into (cos, 0, -sin).
    corners[i * 3 + 0] = box.center.x + local[i][0] * c + local[i][1] * s;
    // The height is a filler: marking a polygon area reads x and z from the corners and takes its
    // vertical range separately.
    corners[i * 3 + 1] = box.center.y;
    corners[i * 3 + 2] = box.center.z - local[i][0] * s + local[i][1] * c;
  }
}

}  // namespace

// Corners 2, 3, 6 and 7 must be the top ones. The winding fits an order where bit 0 of the index
// selects +x, bit 1 +y and bit 2 +z, so corner 6 is low x, top, high z. Another order can turn the
// top's normal downwards and make it unwalkable.
void FloorTriangles::AddBox(const Vector3 corners[8]) {
  // The top is wound so that its normal points up, which is what makes it walkable.
  static constexpr int kFaces[12][3] = {{2, 6, 7}, {2, 7, 3}, {0, 5, 4}, {0, 1, 5},
                                        {0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6},
                                        {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
  // Indices are offset by the vertices already present: for a second box first is 8, so its corner
  // 2 is vertex 10.
  const int first = static_cast<int>(vertices.size() / 3);
  for (int i = 0; i < 8; ++i) {
    vertices.insert(vertices.end(), {corners[i].x, corners[i].y, corners[i].z});
  }
  for (const auto& face : kFaces) {
    for (int k : face) triangles.push_back(first + k);
  }
}

LayerBuilder::LayerBuilder(const NavSettings& settings, const FloorTriangles& floor,
                           std::span<const NavBox> obstacles, const float world_min[3],
                           const float world_max[3])
    : settings_(settings), floor_(floor), obstacles_(obstacles) {
  config_.cs = settings.cellSize;
  config_.ch = settings.cellHeight;
  config_.walkableSlopeAngle = settings.maxSlope;
  // Rounding goes against the agent, so it never fits where the real size would not. With cells
  // 0.25 wide and 0.2 high, a height of 1.9 becomes 10 cells, a climb of 0.5 becomes 2 and a
  // radius of 0.6 becomes 3.
  config_.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / settings.cellHeight));
  config_.walkableClimb = static_cast<int>(std::floor(settings.maxClimb / settings.cellHeight));
  config_.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / settings.cellSize));
  config_.tileSize = settings.tileSize;
  // The border lets a tile see floor and obstacles beyond its edge. Without it, erosion would
  // treat the tile edge as a wall and leave gaps between neighbours. A radius of 3 cells gives a
  // border of 6, so a 48-cell tile is built on a 60-cell grid.
  config_.borderSize = config_.walkableRadius + 3;
  config_.width = config_.height = config_.tileSize + config_.borderSize * 2;
  dtVcopy(world_min_, world_min);
  dtVcopy(world_max_, world_max);
  // Entry t belongs to triangle t; RasterizeFloor relies on this matching order to find the
  // indices again.
  for (std::size_t t = 0; t * 3 < floor.triangles.size(); ++t) {
    const float* v[3];
    for (int k = 0; k < 3; ++k) v[k] = &floor.vertices[floor.triangles[t * 3 + k] * 3];
    triangle_areas_.push_back(
        {std::min({v[0][0], v[1][0], v[2][0]}), std::min({v[0][2], v[1][2], v[2][2]}),
         std::max({v[0][0], v[1][0], v[2][0]}), std::max({v[0][2], v[1][2], v[2][2]})});
  }
  for (const NavBox& box : obstacles) {
    float corners[12];
    Footprint(box, corners);
    // The rectangle encloses the turned box: a 2 by 2 footprint at 45 degrees reaches about 1.41
    // from its center on both axes.
    Area area{corners[0], corners[2], corners[0], corners[2]};
    for (int i = 1; i < 4; ++i) {
      area.min_x = std::min(area.min_x, corners[i * 3]);
      area.max_x = std::max(area.max_x, corners[i * 3]);
      area.min_z = std::min(area.min_z, corners[i * 3 + 2]);
      area.max_z = std::max(area.max_z, corners[i * 3 + 2]);
    }
    obstacle_areas_.push_back(area);
  }
}

// Returns false as soon as a stage fails; layers of this tile appended before the failure stay in
// the list.
bool LayerBuilder::Build(int tx, int tz, dtTileCacheCompressor& compressor,
                         std::vector<CompressedLayer>& layers) {
  const float tile_width = settings_.tileSize * settings_.cellSize;
  const float border = config_.borderSize * settings_.cellSize;
  // With 48 cells of 0.25 and a border of 6 cells, tile 1 starts at 12 - 1.5 = 10.5 and ends at 24
  // + 1.5 = 25.5 from the world minimum, which is exactly 60 cells.
  const float tile_min[3] = {world_min_[0] + tx * tile_width - border, world_min_[1],
                             world_min_[2] + tz * tile_width - border};
  const float tile_max[3] = {world_min_[0] + (tx + 1) * tile_width + border, world_max_[1],
                             world_min_[2] + (tz + 1) * tile_width + border};
  const Area tile{tile_min[0], tile_min[2], tile_max[0], tile_max[2]};

  std::unique_ptr<rcHeightfield, HeightfieldDeleter> field(rcAllocHeightfield());
  if (!field || !rcCreateHeightfield(&context_, *field, config_.width, config_.height, tile_min,
                                     tile_max, config_.cs, config_.ch)) {
    return false;
  }
  if (!RasterizeFloor(tile, *field)) return false;
  // This filter can make spans walkable again, so it must run before the ledge filter, whose
  // result it would otherwise undo.
  rcFilterLowHangingWalkableObstacles(&context_, config_.walkableClimb, *field);
  rcFilterLedgeSpans(&context_, config_.walkableHeight, config_.walkableClimb, *field);
  rcFilterWalkableLowHeightSpans(&context_, config_.walkableHeight, *field);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&context_, config_.walkableHeight,
                                             config_.walkableClimb, *field, *compact)) {
    return false;
  }
  // The later stages read the compact form, so the larger field can be freed early.
  field.reset();
  // Cutting comes before erosion so that the agent's radius is kept clear around obstacles as well
  // as at floor edges.
  CutObstacles(tile, *compact);
  if (!rcErodeWalkableArea(&context_, config_.walkableRadius, *compact)) return false;

  std::unique_ptr<rcHeightfieldLayerSet, LayerSetDeleter> set(rcAllocHeightfieldLayerSet());
  if (!set || !rcBuildHeightfieldLayers(&context_, *compact, config_.borderSize,
                                        config_.walkableHeight, *set)) {
    return false;
  }
  // Layers past the limit are left out without an error.
  for (int i = 0; i < std::min(set->nlayers, kMaxLayersPerTile); ++i) {
    if (!Compress(tx, tz, i, set->layers[i], compressor, layers)) return false;
  }
  return true;
}

bool LayerBuilder::RasterizeFloor(const Area& tile, rcHeightfield& field) {
  std::vector<int> triangles;
  for (std::size_t t = 0; t < triangle_areas_.size(); ++t) {
    if (!triangle_areas_[t].Overlaps(tile)) continue;
    triangles.insert(triangles.end(), floor_.triangles.begin() + t * 3,
                     floor_.triangles.begin() + t * 3 + 3);
  }
  // A tile with no floor is not an error; the field simply stays empty.
  if (triangles.empty()) return true;
  const int count = static_cast<int>(triangles.size() / 3);
  const int vertex_count = static_cast<int>(floor_.vertices.size() / 3);
  // Triangles steeper than the slope limit keep the null area but are still rasterized, so they
  // can block the space above a floor.
  std::vector<unsigned char> areas(count, RC_NULL_AREA);
  rcMarkWalkableTriangles(&context_, config_.walkableSlopeAngle, floor_.vertices.data(),
                          vertex_count, triangles.data(), count, areas.data());
  // The copied indices still refer to the complete vertex list, which is why that list is passed
  // whole.
  return rcRasterizeTriangles(&context_, floor_.vertices.data(), vertex_count, triangles.data(),
                              areas.data(), count, field, config_.walkableClimb);
}

// Obstacles add no geometry; they just make floor inside their footprint and height range
// unwalkable. A box centered at height 1, 2 tall, with a climb of 0.5 clears floor from -0.5 to 2,
// while floor above that stays walkable.
void LayerBuilder::CutObstacles(const Area& tile, rcCompactHeightfield& compact) {
  for (std::size_t i = 0; i < obstacles_.size(); ++i) {
    if (!obstacle_areas_[i].Overlaps(tile)) continue;
    const NavBox& box = obstacles_[i];
    float corners[12];
    Footprint(box, corners);
    // Reaching a step below the box's foot cuts the floor the wall stands on.
    const float bottom = box.center.y - box.size.y / 2 - settings_.maxClimb;
    const float top = box.center.y + box.size.y / 2;
    rcMarkConvexPolyArea(&context_, corners, 4, bottom, top, RC_NULL_AREA, compact);
  }
}

bool LayerBuilder::Compress(int tx, int tz, int index, const rcHeightfieldLayer& layer,
                            dtTileCacheCompressor& compressor,
                            std::vector<CompressedLayer>& layers) {
  dtTileCacheLayerHeader header{};
  header.magic = DT_TILECACHE_MAGIC;
  header.version = DT_TILECACHE_VERSION;
  header.tx = tx;
  // The tile cache names its second grid axis y, but on the ground it is z; miny and maxy below
  // are likewise cell rows along z.
  header.ty = tz;
  header.tlayer = index;
  dtVcopy(header.bmin, layer.bmin);
  dtVcopy(header.bmax, layer.bmax);
  // The header stores sizes in single bytes, so a layer may be at most 255 cells wide; 256 would
  // wrap to 0.
  header.width = static_cast<unsigned char>(layer.width);
  header.height = static_cast<unsigned char>(layer.height);
  header.minx = static_cast<unsigned char>(layer.minx);
  header.maxx = static_cast<unsigned char>(layer.maxx);
  header.miny = static_cast<unsigned char>(layer.miny);
  header.maxy = static_cast<unsigned char>(layer.maxy);
  header.hmin = static_cast<unsigned short>(layer.hmin);
  header.hmax = static_cast<unsigned short>(layer.hmax);
  CompressedLayer compressed;
  // On success the data buffer comes from Detour's allocator, so it must be released with dtFree
  // or handed to a tile cache that does so.
  const dtStatus status = dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas,
                                                layer.cons, &compressed.data, &compressed.size);
  if (dtStatusFailed(status)) return false;
  layers.push_back(compressed);
  return true;
}

}  // namespace vork::nav_detail
