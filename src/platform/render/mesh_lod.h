#pragma once

#include <memory>
#include <unordered_map>

#include "platform/mesh/mesh.h"
#include "platform/render/shared_mesh.h"

namespace vork {

/// A coarse copy of `mesh` for drawing it far away, where a model is a few dozen pixels tall:
/// the vertices that each bone moves (or all of them, without a skin) are merged on a grid of
/// kLodCells cells per side of their own box, so every limb keeps its place and its thickness
/// while losing its roundness. Triangles that collapse are dropped; submeshes keep their
/// materials and merged vertices follow their bone alone.
Mesh SimplifyMesh(const Mesh& mesh);

/// (cells) per side of a bone's box in SimplifyMesh.
inline constexpr int kLodCells = 2;
/// Meshes with fewer triangles than this are drawn as they are at any distance.
inline constexpr std::size_t kLodMinTriangles = 200;

/// Coarse copies kept while their source mesh lives; null for meshes too small to simplify.
class LodCache {
 public:
  const MeshRef& For(const MeshRef& mesh);
  /// Forgets the copies of meshes that are gone.
  void Sweep();

 private:
  struct Entry {
    std::weak_ptr<const Mesh> source;
    MeshRef coarse;
  };
  std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace vork
