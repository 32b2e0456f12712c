#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/mesh/mesh.h"
#include "platform/render/shared_mesh.h"

namespace vork {

/// A large mesh (a floor or ceiling slab under a whole facility) cut along a grid, so that each
/// piece is lit by the few lights that reach it and left out when it is out of view.
struct MeshChunks {
  /// The cut mesh; the triangles of chunk c that came from submesh s form its submesh
  /// c × source_submeshes + s.
  MeshRef mesh;
  std::vector<Bounds> bounds;  // per chunk, in the mesh's own space
  std::uint32_t source_submeshes = 0;
  bool faceted = false;  // as the source mesh (IsFaceted)
};

/// Cuts `mesh` by the planes x, y, z = k × `cell` (mesh units). Triangles are split where they
/// cross a plane, never moved, and both sides of a cut share the very same new vertices, so the
/// pieces cover the same surface without cracks.
MeshChunks CutIntoChunks(const Mesh& mesh, float cell);

/// Cut meshes kept while their source mesh lives.
class ChunkCache {
 public:
  const MeshChunks& For(const MeshRef& mesh, float cell);
  /// Forgets the cuts of meshes that are gone.
  void Sweep();

 private:
  struct Entry {
    std::weak_ptr<const Mesh> source;
    float cell = 0;
    MeshChunks chunks;
  };
  std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace vork
