/*
 * Gathers small mesh copies by material during a frame, then hands them out joined or one by one.
 * Add is called for each renderer and Finish ends the round by clearing the groups through Begin.
 * index_ leads from a material to its place in groups_, where only the first used_ entries are
 * live; the rest, like the joined meshes, wait to be filled again.
 */
#include "platform/render/small_mesh_batch.h"

#include "platform/render/mesh_renderer.h"

namespace vork {
namespace {

struct NormalTurn {
  Vector3 x, y, z;  // the columns of the 3×3 cofactors: normals keep square to the surface
};

// Cross products of the columns give the inverse transpose times the determinant, without a
// division. Scaling x by 2 yields columns (1, 0, 0), (0, 2, 0) and (0, 0, 2), so normals lean away
// from the stretched axis; Join normalises the length.
NormalTurn NormalTurnOf(const Matrix4& model) {
  const Vector3 c0(model.at(0, 0), model.at(1, 0), model.at(2, 0));
  const Vector3 c1(model.at(0, 1), model.at(1, 1), model.at(2, 1));
  const Vector3 c2(model.at(0, 2), model.at(1, 2), model.at(2, 2));
  return {Vector3::Cross(c1, c2), Vector3::Cross(c2, c0), Vector3::Cross(c0, c1)};
}

bool FitsIn(const std::vector<std::uint32_t>& indices, std::size_t first, std::size_t vertices) {
  return indices[first] < vertices && indices[first + 1] < vertices &&
         indices[first + 2] < vertices;
}

}  // namespace

void SmallMeshBatch::Begin() {
  for (std::size_t i = 0; i < used_; ++i) {
    groups_[i].copies.clear();
    groups_[i].material = nullptr;
  }
  index_.clear();
  used_ = 0;
}

// The renderer is kept by address and its mesh is read again in Join, so it must stay alive with
// the same mesh until Finish. The mesh must not be null.
void SmallMeshBatch::Add(const MeshRenderer& renderer, const Matrix4& model) {
  const Mesh& mesh = *renderer.mesh();
  for (std::uint32_t s = 0; s < mesh.submeshes.size(); ++s) {
    if (mesh.submeshes[s].indices.size() < 3) continue;
    const MaterialRef& material = renderer.MaterialFor(s);
    // used_ is the index a new group would take; for a known material, try_emplace leaves the
    // stored index alone.
    auto [found, added] = index_.try_emplace(material.get(), used_);
    if (added) {
      if (used_ == groups_.size()) groups_.emplace_back();
      groups_[used_++].material = material;
    }
    groups_[found->second].copies.push_back({&renderer, model, s});
  }
}

void SmallMeshBatch::Finish(const Joined& joined, const Apart& apart) {
  std::size_t next = 0;
  for (std::size_t i = 0; i < used_; ++i) {
    const Group& group = groups_[i];
    // Entries are counted per submesh, not per renderer: 15 stay apart, 16 are joined.
    if (group.copies.size() < kMinCopies) {
      for (const Copy& copy : group.copies) apart(*copy.renderer, copy.model, copy.submesh);
      continue;
    }
    // These meshes are refilled in later frames, so a receiver that holds on to one sees its
    // contents change.
    if (next == joined_.size()) joined_.push_back(std::make_shared<Mesh>());
    Mesh& out = *joined_[next];
    Join(group, out);
    joined(joined_[next++], group.material);
  }
  Begin();  // nothing of this frame's renderers is kept
}

void SmallMeshBatch::Join(const Group& group, Mesh& out) const {
  out.positions.clear();
  out.normals.clear();
  out.uv.clear();
  out.submeshes.assign(1, SubMesh{});
  std::vector<std::uint32_t>& indices = out.submeshes[0].indices;
  indices.clear();
  for (const Copy& copy : group.copies) {
    const Mesh& mesh = *copy.renderer->mesh();
    const std::size_t count = mesh.vertex_count();
    // Shifts a copy's indices past the vertices already written: after two copies of 3 vertices,
    // base is 6 and triangle 0, 1, 2 becomes 6, 7, 8.
    const std::uint32_t base = static_cast<std::uint32_t>(out.positions.size());
    const NormalTurn turn = NormalTurnOf(copy.model);
    const bool has_normals = mesh.normals.size() == count;
    const bool has_uv = mesh.uv.size() == count;
    const std::vector<std::uint32_t>& own = mesh.submeshes[copy.submesh].indices;
    // A mesh without normals shows its first triangle's face, as the turned corners give it.
    Vector3 face;
    if (!has_normals && FitsIn(own, 0, count)) {
      const Vector3 a = copy.model.TransformPoint(mesh.positions[own[0]]);
      face = Vector3::Cross(copy.model.TransformPoint(mesh.positions[own[1]]) - a,
                            copy.model.TransformPoint(mesh.positions[own[2]]) - a)
                 .Normalized();
    }
    for (std::size_t v = 0; v < count; ++v) {
      out.positions.push_back(copy.model.TransformPoint(mesh.positions[v]));
      const Vector3 n = has_normals ? mesh.normals[v] : Vector3();
      // One normal and one texture coordinate are written for every position, even if the source
      // has none, so the three arrays stay parallel.
      out.normals.push_back(has_normals ? (turn.x * n.x + turn.y * n.y + turn.z * n.z).Normalized()
                                        : face);
      out.uv.push_back(has_uv ? mesh.uv[v] : TextureCoord{});
    }
    for (std::size_t i = 0; i + 2 < own.size(); i += 3) {
      if (!FitsIn(own, i, count)) continue;
      indices.insert(indices.end(), {base + own[i], base + own[i + 1], base + own[i + 2]});
    }
  }
}

}  // namespace vork
