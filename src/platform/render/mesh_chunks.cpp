/*
 * Cuts a mesh's triangles along a cubic grid and regroups the pieces by cell, giving a new mesh
 * and one box per cell. CutIntoChunks passes each triangle through CutAlong for x, then z, then y,
 * files the resulting polygons under the cell of their centre and finally writes them out as
 * triangle fans. Boxes and submeshes are emitted in one walk over the same map, which is what
 * keeps their numbering in step. ChunkCache holds the result per source mesh and cuts again when
 * the mesh or the cell size has changed.
 */
#include "platform/render/mesh_chunks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/render/mesh_facets.h"

namespace vork {
namespace {

struct Corner {
  Vector3 position;
  Vector3 normal;
  TextureCoord uv;
};

using Polygon = std::vector<Corner>;
using Cell = std::array<int, 3>;

float Axis(Vector3 v, int axis) {
  return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

bool Before(Vector3 a, Vector3 b) {
  return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
}

// Where the edge meets the plane, worked out from the edge's ends in one fixed order, so that
// the two triangles sharing the edge get bit-identical points.
Corner Meet(Corner a, Corner b, int axis, float plane) {
  if (Before(b.position, a.position)) std::swap(a, b);
  // The divisor is not zero, because Split calls this only for ends strictly on opposite sides of
  // the plane. Ends at 1 and 5 with the plane at 4 give t = 0.75.
  const float t =
      (plane - Axis(a.position, axis)) / (Axis(b.position, axis) - Axis(a.position, axis));
  return {Vector3::Lerp(a.position, b.position, t),
          Vector3::Lerp(a.normal, b.normal, t),
          {a.uv.u + (b.uv.u - a.uv.u) * t, a.uv.v + (b.uv.v - a.uv.v) * t}};
}

// Splits `polygon` by the plane: the part at or below it and the part at or above it.
void Split(const Polygon& polygon, int axis, float plane, Polygon& below, Polygon& above) {
  below.clear();
  above.clear();
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Corner& here = polygon[i];
    const Corner& next = polygon[(i + 1) % polygon.size()];
    const float d = Axis(here.position, axis) - plane;
    const float d_next = Axis(next.position, axis) - plane;
    // A corner exactly on the plane goes to both sides, and the strict tests below then add no
    // second point there. A polygon that only touches the plane leaves one or two points on the
    // far side, which CutAlong drops.
    if (d <= 0) below.push_back(here);
    if (d >= 0) above.push_back(here);
    if ((d < 0 && d_next > 0) || (d > 0 && d_next < 0)) {
      const Corner cut = Meet(here, next, axis, plane);
      below.push_back(cut);
      above.push_back(cut);
    }
  }
}

// Cuts along one axis after the other, every piece into its slab of each.
void CutAlong(Polygon polygon, int axis, float cell, std::vector<Polygon>& out) {
  float low = INFINITY, high = -INFINITY;
  for (const Corner& c : polygon) {
    low = std::min(low, Axis(c.position, axis));
    high = std::max(high, Axis(c.position, axis));
  }
  Polygon below, above;
  // Starts at the first plane above the lowest corner. With cell 4 and corners from 1 to 9, k runs
  // over 1 and 2, so the planes at 4 and 8 give three slabs.
  for (float k = std::floor(low / cell) + 1; k * cell < high; k += 1) {
    Split(polygon, axis, k * cell, below, above);
    if (below.size() >= 3) out.push_back(below);
    // The part above goes on to the next plane; the part below is finished for this axis.
    polygon.swap(above);
    if (polygon.size() < 3) return;
  }
  out.push_back(std::move(polygon));
}

Cell CellOf(const Polygon& polygon, float cell) {
  Vector3 centre;
  // Corners may lie on a grid plane and so belong to two cells; their mean falls between the
  // planes. A piece from 4 to 8 with cell 4 gets index 1, though its corner at 8 alone would give
  // 2.
  for (const Corner& c : polygon) centre += c.position;
  centre = centre / static_cast<float>(polygon.size());
  return {static_cast<int>(std::floor(centre.x / cell)),
          static_cast<int>(std::floor(centre.y / cell)),
          static_cast<int>(std::floor(centre.z / cell))};
}

Vector3 Min(Vector3 a, Vector3 b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

Vector3 Max(Vector3 a, Vector3 b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

Corner CornerOf(const Mesh& mesh, std::uint32_t index) {
  Corner c{mesh.positions[index], {}, {}};
  if (index < mesh.normals.size()) c.normal = mesh.normals[index];
  if (index < mesh.uv.size()) c.uv = mesh.uv[index];
  return c;
}

}  // namespace

// `cell` must be above zero, since the planes are found by dividing by it and stepping upwards.
MeshChunks CutIntoChunks(const Mesh& mesh, float cell) {
  const std::uint32_t submeshes = static_cast<std::uint32_t>(mesh.submeshes.size());
  // Per chunk and submesh, the fans of its pieces.
  std::map<Cell, std::vector<std::vector<Polygon>>> pieces;
  std::vector<Polygon> stage[3];
  for (std::uint32_t s = 0; s < submeshes; ++s) {
    const std::vector<std::uint32_t>& list = mesh.submeshes[s].indices;
    for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
      // A triangle that names a missing vertex is skipped whole, so CornerOf can read positions
      // unchecked.
      if (std::max({list[i], list[i + 1], list[i + 2]}) >= mesh.positions.size()) continue;
      for (auto& step : stage) step.clear();
      CutAlong({CornerOf(mesh, list[i]), CornerOf(mesh, list[i + 1]), CornerOf(mesh, list[i + 2])},
               0, cell, stage[0]);
      for (Polygon& piece : stage[0]) CutAlong(std::move(piece), 2, cell, stage[1]);
      for (Polygon& piece : stage[1]) CutAlong(std::move(piece), 1, cell, stage[2]);
      for (Polygon& piece : stage[2]) {
        auto& chunk = pieces[CellOf(piece, cell)];
        // Gives the chunk a list for every submesh, empty ones included, so that the numbering by
        // chunk and submesh has no gaps.
        chunk.resize(submeshes);
        chunk[s].push_back(std::move(piece));
      }
    }
  }
  Mesh cut;
  MeshChunks chunks;
  chunks.source_submeshes = submeshes;
  // Normals are written for all vertices or for none, so a partly filled source list never yields
  // a misaligned one.
  const bool has_normals = mesh.normals.size() == mesh.positions.size();
  for (auto& [key, chunk] : pieces) {
    Bounds box;
    bool started = false;
    for (std::uint32_t s = 0; s < submeshes; ++s) {
      SubMesh out;
      for (const Polygon& piece : chunk[s]) {
        const auto first = static_cast<std::uint32_t>(cut.positions.size());
        for (const Corner& c : piece) {
          cut.positions.push_back(c.position);
          if (has_normals) cut.normals.push_back(c.normal);
          cut.uv.push_back(c.uv);
          box = started ? Bounds{Min(box.min, c.position), Max(box.max, c.position)}
                        : Bounds{c.position, c.position};
          started = true;
        }
        // A triangle cut by planes stays convex, so a fan from its first corner covers it and
        // keeps the winding: five corners give (0,1,2), (0,2,3), (0,3,4).
        for (std::uint32_t k = 1; k + 1 < piece.size(); ++k) {
          out.indices.insert(out.indices.end(), {first, first + k, first + k + 1});
        }
      }
      cut.submeshes.push_back(std::move(out));
    }
    chunks.bounds.push_back(box);
  }
  chunks.faceted = IsFaceted(mesh);
  chunks.mesh = ShareMesh(std::move(cut));
  return chunks;
}

const MeshChunks& ChunkCache::For(const MeshRef& mesh, float cell) {
  Entry& entry = entries_[mesh.get()];
  // A new mesh can reuse the address of a dead one, so the key alone proves nothing; the weak
  // pointer must still lead to this very mesh. `mesh` must not be null. The returned reference
  // holds until Sweep drops the entry or another cell size is asked for.
  if (entry.source.lock() != mesh || entry.cell != cell) {
    entry.source = mesh;
    entry.cell = cell;
    entry.chunks = CutIntoChunks(*mesh, cell);
  }
  return entry.chunks;
}

void ChunkCache::Sweep() {
  std::erase_if(entries_, [](const auto& item) { return item.second.source.expired(); });
}

}  // namespace vork
