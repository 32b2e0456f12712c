/*
 * Coarsens a mesh by merging nearby vertices and keeps the results per source mesh. SimplifyMesh
 * first sorts the vertices into groups by their strongest bone and measures each group's box, then
 * merges the vertices that share a cell of that box, and last rewrites the triangles onto the
 * merged vertices. LodCache runs it once per mesh and remembers a null when the copy is not worth
 * having.
 */
#include "platform/render/mesh_lod.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vork {
namespace {

// The bone that moves the vertex most, or -1 when none does.
int MainBone(const Mesh& mesh, std::size_t vertex) {
  if (vertex >= mesh.skin.size()) return -1;
  const SkinWeights& skin = mesh.skin[vertex];
  int best = -1;
  float weight = 0;
  for (int k = 0; k < 4; ++k) {
    // The strict comparison lets zero weights select nothing and gives a tie to the earlier entry.
    if (skin.weights[k] > weight) {
      weight = skin.weights[k];
      best = skin.bones[k];
    }
  }
  return best;
}

struct Cluster {
  Vector3 position_sum;
  Vector3 normal_sum;
  int members = 0;
  std::uint32_t first = 0;  // the first vertex merged into it
};

// With two cells over a box from 0 to 4, the value 3 gives 1.5 and so cell 1; the value 4 gives 2
// and is clamped back to 1. A box flat along this axis has a single cell, which avoids dividing by
// zero.
int CellIndex(float value, float low, float size) {
  if (size <= 1e-6f) return 0;
  return std::clamp(static_cast<int>((value - low) / size * kLodCells), 0, kLodCells - 1);
}

}  // namespace

Mesh SimplifyMesh(const Mesh& mesh) {
  const std::size_t count = mesh.positions.size();
  std::vector<int> group(count);
  std::vector<Bounds> boxes;  // per group (bone + 1)
  std::vector<char> seen;
  for (std::size_t v = 0; v < count; ++v) {
    // Shifts the bone numbers by one, so that vertices without a bone (-1) form group 0.
    group[v] = MainBone(mesh, v) + 1;
    const std::size_t g = static_cast<std::size_t>(group[v]);
    if (g >= boxes.size()) boxes.resize(g + 1), seen.resize(g + 1, 0);
    const Vector3 p = mesh.positions[v];
    boxes[g] = seen[g] ? Bounds{{std::min(boxes[g].min.x, p.x), std::min(boxes[g].min.y, p.y),
                                 std::min(boxes[g].min.z, p.z)},
                                {std::max(boxes[g].max.x, p.x), std::max(boxes[g].max.y, p.y),
                                 std::max(boxes[g].max.z, p.z)}}
                       : Bounds{p, p};
    seen[g] = 1;
  }
  // Each vertex goes to the cluster of its group's cell.
  constexpr int kPerGroup = kLodCells * kLodCells * kLodCells;
  std::vector<int> slot_of(boxes.size() * kPerGroup, -1);
  std::vector<Cluster> clusters;
  std::vector<std::uint32_t> merged(count);
  for (std::size_t v = 0; v < count; ++v) {
    const Bounds& box = boxes[static_cast<std::size_t>(group[v])];
    const Vector3 p = mesh.positions[v], size = box.size();
    // Numbers the cells of a box from 0 to 7: x = 1, y = 0, z = 1 gives (1 * 2 + 0) * 2 + 1 = 5.
    const int cell =
        (CellIndex(p.x, box.min.x, size.x) * kLodCells + CellIndex(p.y, box.min.y, size.y)) *
            kLodCells +
        CellIndex(p.z, box.min.z, size.z);
    int& slot = slot_of[static_cast<std::size_t>(group[v]) * kPerGroup + cell];
    // Clusters are made on the first vertex that needs them, so none is empty and the division by
    // `members` below is sound.
    if (slot < 0) {
      slot = static_cast<int>(clusters.size());
      clusters.push_back({{}, {}, 0, static_cast<std::uint32_t>(v)});
    }
    Cluster& cluster = clusters[static_cast<std::size_t>(slot)];
    cluster.position_sum += p;
    if (v < mesh.normals.size()) cluster.normal_sum += mesh.normals[v];
    ++cluster.members;
    merged[v] = static_cast<std::uint32_t>(slot);
  }
  Mesh coarse;
  for (const Cluster& cluster : clusters) {
    coarse.positions.push_back(cluster.position_sum / static_cast<float>(cluster.members));
    const Vector3 n = cluster.normal_sum;
    // Normals that are missing or cancel out leave no direction to normalize.
    coarse.normals.push_back(n.SqrLength() > 1e-12f ? n.Normalized() : Vector3::Up());
    // One vertex's coordinate is taken as it is, since a mean across a texture seam could land on
    // an unrelated part of the image.
    coarse.uv.push_back(cluster.first < mesh.uv.size() ? mesh.uv[cluster.first] : TextureCoord{});
    if (mesh.skin.empty()) continue;
    SkinWeights skin;
    // All members of a cluster come from one bone's group, so the first one speaks for them all.
    const int bone = MainBone(mesh, cluster.first);
    if (bone >= 0) {
      skin.bones[0] = static_cast<std::uint16_t>(bone);
      skin.weights[0] = 1;
    }
    coarse.skin.push_back(skin);
  }
  for (const SubMesh& submesh : mesh.submeshes) {
    // Added even if all its triangles collapse, so that submesh numbers still match the materials.
    SubMesh& out = coarse.submeshes.emplace_back();
    for (std::size_t i = 0; i + 2 < submesh.indices.size(); i += 3) {
      if (std::max({submesh.indices[i], submesh.indices[i + 1], submesh.indices[i + 2]}) >= count)
        continue;
      const std::uint32_t a = merged[submesh.indices[i]], b = merged[submesh.indices[i + 1]],
                          c = merged[submesh.indices[i + 2]];
      if (a == b || b == c || a == c) continue;
      out.indices.insert(out.indices.end(), {a, b, c});
    }
  }
  return coarse;
}

const MeshRef& LodCache::For(const MeshRef& mesh) {
  Entry& entry = entries_[mesh.get()];
  // A null result counts as an answer too, so a small mesh is not examined again. A null `mesh`
  // matches the empty source of a fresh entry and gets null back.
  if (entry.source.lock() == mesh) return entry.coarse;
  entry.source = mesh;
  // The entry may still hold the copy of a dead mesh that had the same address.
  entry.coarse = nullptr;
  const std::size_t triangles = mesh->triangle_count();
  if (triangles < kLodMinTriangles) return entry.coarse;
  Mesh coarse = SimplifyMesh(*mesh);
  // Worth a second mesh only when it saves most of the work.
  if (coarse.triangle_count() * 2 < triangles) entry.coarse = ShareMesh(std::move(coarse));
  return entry.coarse;
}

void LodCache::Sweep() {
  std::erase_if(entries_, [](const auto& item) { return item.second.source.expired(); });
}

}  // namespace vork
