/*
 * Builds a tiled Detour navigation mesh and patches it as removable obstacles come and go. Build
 * turns the floor and static obstacles into layers, hands them to a tile cache, then creates the
 * mesh tiles from it. Later changes go from AddObstacle or RemoveObstacle into ops_, and Update
 * passes them to the cache in batches through SubmitOps and Submit, rebuilding tiles until its
 * budget is spent. The obstacles_ map links each id to its box and cache reference, which stays 0
 * until Submit has added the box.
 */
#include "platform/nav/detail/tiled_mesh.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMeshBuilder.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <utility>

#include "platform/core/error_log.h"

namespace vork::nav_detail {
namespace {

constexpr float kMaxSimplificationError = 1.3f;  // (cells) how far a contour may cut corners
// The tile cache takes at most 64 obstacle requests and 64 tiles to rebuild at a time; a batch
// that touched more tiles would leave some of them without the change.
constexpr std::size_t kMaxRequests = 64;
constexpr std::size_t kMaxTilesPerBatch = 64;
constexpr int kMaxRefBits = 22;  // 32-bit polygon refs keep at least 10 bits of salt

int CeilLog2(unsigned int value) {
  int bits = 0;
  while ((1u << bits) < value) ++bits;
  return bits;
}

}  // namespace

dtStatus TiledMesh::Passthrough::compress(const unsigned char* in, const int size,
                                          unsigned char* out, const int max, int* written) {
  if (size > max) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
  std::memcpy(out, in, static_cast<std::size_t>(size));
  *written = size;
  return DT_SUCCESS;
}

dtStatus TiledMesh::Passthrough::decompress(const unsigned char* in, const int size,
                                            unsigned char* out, const int max, int* written) {
  return compress(in, size, out, max, written);
}

// A polygon left without a flag is refused by the standard dtQueryFilter, since passing needs at
// least one included flag.
void TiledMesh::WalkFlags::process(dtNavMeshCreateParams* params, unsigned char* areas,
                                   unsigned short* flags) {
  for (int i = 0; i < params->polyCount; ++i) {
    flags[i] = areas[i] != DT_TILECACHE_NULL_AREA ? kWalkFlag : 0;
  }
}

TiledMesh::~TiledMesh() = default;

Result<std::unique_ptr<TiledMesh>> TiledMesh::Build(
    const NavSettings& settings, const FloorTriangles& floor,
    std::span<const NavBox> static_obstacles,
    std::span<const std::pair<NavObstacleId, NavBox>> removable) {
  using Out = Result<std::unique_ptr<TiledMesh>>;
  if (floor.triangles.empty()) return Out::Fail("there is no walkable floor");
  float world_min[3], world_max[3];
  dtVcopy(world_min, &floor.vertices[0]);
  dtVcopy(world_max, &floor.vertices[0]);
  for (std::size_t i = 0; i < floor.vertices.size(); i += 3) {
    dtVmin(world_min, &floor.vertices[i]);
    dtVmax(world_max, &floor.vertices[i]);
  }
  world_max[1] += settings.agentHeight;
  const float tile_width = settings.tileSize * settings.cellSize;
  // With the default 64 cells of 0.2 a tile is 12.8 units wide, so a floor 30 units long in x
  // needs ceil(2.34) = 3 tiles; a floor of no width still gets one.
  const int tiles_x =
      std::max(1, static_cast<int>(std::ceil((world_max[0] - world_min[0]) / tile_width)));
  const int tiles_z =
      std::max(1, static_cast<int>(std::ceil((world_max[2] - world_min[2]) / tile_width)));

  // make_unique cannot reach the private constructor. The object must stay at one address, because
  // the cache is given pointers to its allocator, compressor and flag members.
  std::unique_ptr<TiledMesh> built(new TiledMesh());
  built->settings_ = settings;
  std::vector<CompressedLayer> layers;
  LayerBuilder builder(settings, floor, static_obstacles, world_min, world_max);
  for (int tz = 0; tz < tiles_z; ++tz) {
    for (int tx = 0; tx < tiles_x; ++tx) {
      if (builder.Build(tx, tz, built->compressor_, layers)) continue;
      for (CompressedLayer& layer : layers) dtFree(layer.data);
      return Out::Fail("tile (" + std::to_string(tx) + ", " + std::to_string(tz) +
                       ") could not be built");
    }
  }
  if (layers.empty()) {
    return Out::Fail("the floor has no walkable place wide enough for an agent");
  }
  const int layer_count = static_cast<int>(layers.size());
  const int tile_bits = CeilLog2(static_cast<unsigned int>(layer_count));
  // Tile and polygon numbers share 22 bits, and at least 8 are kept for polygons, which allows up
  // to 16384 layers.
  if (tile_bits > kMaxRefBits - 8) {
    for (CompressedLayer& layer : layers) dtFree(layer.data);
    return Out::Fail("the map needs " + std::to_string(layer_count) + " tiles, too many");
  }

  dtTileCacheParams cache_params{};
  dtVcopy(cache_params.orig, world_min);
  cache_params.cs = settings.cellSize;
  cache_params.ch = settings.cellHeight;
  cache_params.width = settings.tileSize;
  cache_params.height = settings.tileSize;
  cache_params.walkableHeight = settings.agentHeight;
  cache_params.walkableRadius = settings.agentRadius;
  cache_params.walkableClimb = settings.maxClimb;
  cache_params.maxSimplificationError = kMaxSimplificationError;
  cache_params.maxTiles = layer_count;
  // Room for twice the starting obstacles plus 1024, so 100 give 1224; the cap matches the 16-bit
  // index in an obstacle reference.
  cache_params.maxObstacles =
      static_cast<int>(std::min<std::size_t>(65535, removable.size() * 2 + 1024));
  built->cache_.reset(dtAllocTileCache());
  if (!built->cache_ ||
      dtStatusFailed(built->cache_->init(&cache_params, &built->allocator_, &built->compressor_,
                                         &built->walk_flags_))) {
    for (CompressedLayer& layer : layers) dtFree(layer.data);
    return Out::Fail("the tile cache could not be set up");
  }
  for (CompressedLayer& layer : layers) {
    // The tile cache owns the data once it holds the tile.
    if (dtStatusFailed(
            built->cache_->addTile(layer.data, layer.size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
      dtFree(layer.data);
    }
  }

  dtNavMeshParams mesh_params{};
  dtVcopy(mesh_params.orig, world_min);
  mesh_params.tileWidth = tile_width;
  mesh_params.tileHeight = tile_width;
  mesh_params.maxTiles = layer_count;
  // For 100 layers, 7 tile bits leave 15 for polygons, or 32768 per tile; at 64 layers or fewer
  // the cap of 16 bits applies.
  mesh_params.maxPolys = 1 << std::min(16, kMaxRefBits - tile_bits);
  built->mesh_.reset(dtAllocNavMesh());
  if (!built->mesh_ || dtStatusFailed(built->mesh_->init(&mesh_params))) {
    return Out::Fail("the navigation mesh could not be set up");
  }

  // Removable obstacles first: the tiles they touch are built with them, the rest once after.
  for (const auto& [id, box] : removable) built->AddObstacle(id, box);
  while (!built->upToDate()) built->Update(1 << 20);
  for (int tz = 0; tz < tiles_z; ++tz) {
    for (int tx = 0; tx < tiles_x; ++tx) {
      if (built->mesh_->getTileAt(tx, tz, 0)) continue;
      built->cache_->buildNavMeshTilesAt(tx, tz, built->mesh_.get());
    }
  }
  built->stats_.tiles = tiles_x * tiles_z;
  built->stats_.layers = layer_count;
  for (int i = 0; i < built->mesh_->getMaxTiles(); ++i) {
    // The getTile overload for a non-const mesh is private in dtNavMesh, hence as_const; slots
    // without a tile have no header.
    const dtMeshTile* tile = std::as_const(*built->mesh_).getTile(i);
    if (tile->header) built->stats_.polygons += tile->header->polyCount;
  }
  return Out::Ok(std::move(built));
}

void TiledMesh::AddObstacle(NavObstacleId id, const NavBox& box) {
  // Reference 0 marks the box as not yet in the cache. Overwriting an entry loses its older
  // reference, so an id the cache still holds must not be added again.
  obstacles_[id] = Obstacle{box, 0};
  ops_.push_back({id, true});
}

void TiledMesh::RemoveObstacle(NavObstacleId id) {
  auto found = obstacles_.find(id);
  if (found == obstacles_.end()) return;
  if (found->second.ref == 0) {
    // Never reached the tile cache: dropping the request is enough.
    std::erase_if(ops_, [id](const Op& op) { return op.id == id; });
    obstacles_.erase(found);
    return;
  }
  // The entry must stay until Submit has read its reference, so HasObstacle keeps answering true
  // until then.
  ops_.push_back({id, false});
}

// Each cache update counts as one tile, since it builds at most one. When SubmitOps sends nothing,
// the pass costs no budget but has shortened ops_, so the loop still ends.
int TiledMesh::Update(int max_tiles) {
  int rebuilt = 0;
  while (rebuilt < max_tiles && !upToDate()) {
    // New requests only once the cache has built everything it was asked for, so that a batch
    // never has more tiles to rebuild than the cache can keep track of.
    if (cache_up_to_date_ && !SubmitOps()) continue;
    bool done = false;
    cache_->update(0, mesh_.get(), &done);
    cache_up_to_date_ = done;
    ++rebuilt;
  }
  return rebuilt;
}

bool TiledMesh::SubmitOps() {
  std::vector<dtCompressedTileRef> batch, touched;
  std::size_t taken = 0, requests = 0;
  for (; taken < ops_.size() && requests < kMaxRequests; ++taken) {
    auto found = obstacles_.find(ops_[taken].id);
    // The entry is gone when an earlier removal of the same id went through, as after two
    // RemoveObstacle calls in a row.
    if (found == obstacles_.end()) continue;
    ObstacleTiles(found->second.box, touched);
    for (dtCompressedTileRef tile : touched) {
      if (std::find(batch.begin(), batch.end(), tile) == batch.end()) batch.push_back(tile);
    }
    // This operation stays queued for the next batch: with 60 tiles gathered, one bringing 6 new
    // ones makes 66 and waits. The first request goes through regardless, so the queue keeps
    // moving.
    if (batch.size() > kMaxTilesPerBatch && requests > 0) break;
    if (Submit(ops_[taken])) ++requests;
  }
  ops_.erase(ops_.begin(), ops_.begin() + static_cast<std::ptrdiff_t>(taken));
  cache_up_to_date_ = requests == 0;
  return requests > 0;
}

bool TiledMesh::Submit(const Op& op) {
  auto found = obstacles_.find(op.id);
  Obstacle& obstacle = found->second;
  if (!op.add) {
    cache_->removeObstacle(obstacle.ref);
    obstacles_.erase(found);
    return true;
  }
  const NavBox& box = obstacle.box;
  const float grow = settings_.agentRadius;
  // With the default settings, a box 2 × 3 × 0.3 centred at height 1.5 gets bottom -0.4 and top 3,
  // hence half sizes 1.4, 1.7 and 0.55 about a centre at height 1.3. Lowering the bottom also
  // covers floor up to maxClimb beneath the box.
  const float bottom = box.center.y - box.size.y / 2 - settings_.maxClimb;
  const float top = box.center.y + box.size.y / 2;
  float half[3] = {box.size.x / 2 + grow, (top - bottom) / 2, box.size.z / 2 + grow};
  float center[3] = {box.center.x, (top + bottom) / 2, box.center.z};
  // A yaw of 270 gives 3, and an odd count exchanges width and depth below. Comparing the
  // remainder with 0 also catches -90, whose remainder is -1.
  const float quarter_turns = box.yaw / 90;
  dtStatus status;
  if (std::abs(quarter_turns - std::nearbyint(quarter_turns)) < 1e-4f) {
    // Square to the axes: the plain box marks exactly the cells it covers.
    if (static_cast<long>(std::nearbyint(quarter_turns)) % 2 != 0) std::swap(half[0], half[2]);
    float bmin[3], bmax[3];
    dtVsub(bmin, center, half);
    dtVadd(bmax, center, half);
    status = cache_->addBoxObstacle(bmin, bmax, &obstacle.ref);
  } else {
    status = cache_->addBoxObstacle(center, half, box.yaw * std::numbers::pi_v<float> / 180,
                                    &obstacle.ref);
  }
  if (dtStatusFailed(status)) {
    LogError("navigation: no room for another removable obstacle; it is left out");
    obstacles_.erase(found);
    return false;
  }
  return true;
}

void TiledMesh::ObstacleTiles(const NavBox& box, std::vector<dtCompressedTileRef>& tiles) const {
  // Generous like the tile cache's own bounds of a turned box (1.41 × the larger half side).
  const float reach = 1.42f * (std::max(box.size.x, box.size.z) / 2 + settings_.agentRadius);
  const float bmin[3] = {box.center.x - reach, box.center.y - box.size.y, box.center.z - reach};
  const float bmax[3] = {box.center.x + reach, box.center.y + box.size.y, box.center.z + reach};
  dtCompressedTileRef found[kMaxTilesPerBatch];
  int count = 0;
  cache_->queryTiles(bmin, bmax, found, &count, static_cast<int>(kMaxTilesPerBatch));
  tiles.assign(found, found + count);
}

}  // namespace vork::nav_detail
