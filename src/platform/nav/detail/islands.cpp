/*
 * Flood-fills the navigation mesh along polygon links and gives the polygons found in one fill the
 * same number. Label must run before Of can find anything, and again after tiles change, since Of
 * looks up the stored numbers and checks them against the tile salts saved with them.
 */
#include "platform/nav/detail/islands.h"

namespace vork::nav_detail {

void Islands::Label(const dtNavMesh& mesh) {
  const int tile_count = mesh.getMaxTiles();
  labels_.assign(static_cast<std::size_t>(tile_count), {});
  salts_.assign(static_cast<std::size_t>(tile_count), 0);
  for (int i = 0; i < tile_count; ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    // Slots without a header hold no tile; their label list stays empty.
    if (!tile->header) continue;
    labels_[i].assign(static_cast<std::size_t>(tile->header->polyCount), 0);
    salts_[i] = tile->salt;
  }
  // Numbering starts at 1 because 0 means not yet visited here and no island in Of.
  std::uint32_t next = 1;
  std::vector<dtPolyRef> open;
  for (int i = 0; i < tile_count; ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (!tile->header) continue;
    const dtPolyRef base = mesh.getPolyRefBase(tile);
    for (int p = 0; p < tile->header->polyCount; ++p) {
      if (labels_[i][p] != 0) continue;
      const std::uint32_t island = next++;
      labels_[i][p] = island;
      open.push_back(base | static_cast<dtPolyRef>(p));
      while (!open.empty()) {
        const dtPolyRef ref = open.back();
        open.pop_back();
        const dtMeshTile* at = nullptr;
        const dtPoly* poly = nullptr;
        mesh.getTileAndPolyByRefUnsafe(ref, &at, &poly);
        for (unsigned int l = poly->firstLink; l != DT_NULL_LINK; l = at->links[l].next) {
          const dtPolyRef neighbour = at->links[l].ref;
          unsigned int salt, it, ip;
          mesh.decodePolyId(neighbour, salt, it, ip);
          std::uint32_t& label = labels_[it][ip];
          if (label != 0) continue;
          // Labelling before the push keeps a polygon from being queued twice, even when links
          // form a loop.
          label = island;
          open.push_back(neighbour);
        }
      }
    }
  }
}

std::uint32_t Islands::Of(const dtNavMesh& mesh, dtPolyRef poly) const {
  if (poly == 0 || !mesh.isValidPolyRef(poly)) return 0;
  unsigned int salt, it, ip;
  mesh.decodePolyId(poly, salt, it, ip);
  // A tile replaced since Label has another salt, so its old labels are not used for the new
  // polygons.
  if (it >= labels_.size() || salts_[it] != salt || ip >= labels_[it].size()) return 0;
  return labels_[it][ip];
}

}  // namespace vork::nav_detail
