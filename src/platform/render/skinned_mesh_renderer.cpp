/*
 * Works out where the bones carry the mesh and how large a world-space box the bent mesh fills.
 * SetMesh sorts the vertices into one mesh-space box per bone, BindCurrentPose records the rest
 * pose, and SkinMatrices combines that with the bones' present placement. BoundsFor then moves the
 * boxes by those matrices instead of visiting vertices, so its cost grows with bones and not with
 * mesh detail.
 */
#include "platform/render/skinned_mesh_renderer.h"

#include <algorithm>

#include "platform/render/render_world.h"
#include "platform/render/world_matrix.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

void Grow(Bounds& box, char& started, Vector3 p) {
  box = started ? Union(box, {p, p}) : Bounds{p, p};
  started = 1;
}

}  // namespace

void SkinnedMeshRenderer::Describe(TypeBuilder<SkinnedMeshRenderer>& type) {
  type.Field("bones", &SkinnedMeshRenderer::bones);
}

// Submeshes beyond the list take the last material: with 2 materials, index 5 gives entry 1. The
// empty one is static because the caller receives a reference that must outlive the call.
const MaterialRef& SkinnedMeshRenderer::MaterialFor(std::size_t index) const {
  static const MaterialRef kNone;
  if (materials.empty()) return kNone;
  return materials[index < materials.size() ? index : materials.size() - 1];
}

void SkinnedMeshRenderer::SetMesh(MeshRef mesh) {
  mesh_ = std::move(mesh);
  bone_boxes_.clear();
  bone_has_vertices_.clear();
  if (!mesh_) return;
  std::size_t bone_count = 0;
  for (const SkinWeights& weights : mesh_->skin) {
    for (int k = 0; k < 4; ++k) {
      // The highest bone number with a positive weight sets the size: weights on bones 0 and 6
      // give a count of 7, so boxes 0 to 6 plus box 7 for unweighted vertices.
      if (weights.weights[k] > 0)
        bone_count = std::max<std::size_t>(bone_count, weights.bones[k] + 1u);
    }
  }
  bone_boxes_.resize(bone_count + 1);
  bone_has_vertices_.assign(bone_count + 1, 0);
  for (std::size_t v = 0; v < mesh_->positions.size(); ++v) {
    const Vector3 p = mesh_->positions[v];
    bool follows_a_bone = false;
    if (v < mesh_->skin.size()) {
      const SkinWeights& weights = mesh_->skin[v];
      for (int k = 0; k < 4; ++k) {
        if (weights.weights[k] <= 0) continue;
        // The vertex grows the box of every bone that pulls it. With weights that sum to 1, its
        // bent position is a mean of where those bones would put it, so it stays inside the union
        // of their moved boxes.
        Grow(bone_boxes_[weights.bones[k]], bone_has_vertices_[weights.bones[k]], p);
        follows_a_bone = true;
      }
    }
    if (!follows_a_bone) Grow(bone_boxes_[bone_count], bone_has_vertices_[bone_count], p);
  }
}

void SkinnedMeshRenderer::BindCurrentPose() {
  const Matrix4 mesh_to_world = WorldMatrix(object());
  bindPoses.assign(bones.size(), Matrix4::Identity());
  for (std::size_t i = 0; i < bones.size(); ++i) {
    if (!bones[i]) continue;
    // Applied right to left: mesh to world, then world to bone. While nothing moves, the bone's
    // world matrix times this gives mesh_to_world back and the mesh keeps its shape.
    bindPoses[i] = WorldMatrix(*bones[i]).Inverse() * mesh_to_world;
  }
}

namespace {

// World matrices of a skeleton's bones, each worked out once: a bone's parent is mostly a bone
// already done, so the walk up stops there instead of at the top of the scene.
class ChainMatrices {
 public:
  // The result points into known_, which a later call may reallocate, so it has to be used before
  // Of is called again. The recursion below copies the parent's matrix into world before adding an
  // entry.
  const Matrix4& Of(const SceneObject& object) {
    for (const auto& [known, matrix] : known_) {
      if (known == &object) return matrix;
    }
    Matrix4 world =
        Matrix4::TRS(object.localPosition(), object.localRotation(), object.localScale());
    if (const SceneObject* parent = object.parent()) world = Of(*parent) * world;
    known_.emplace_back(&object, world);
    return known_.back().second;
  }
  void Clear() { known_.clear(); }

 private:
  std::vector<std::pair<const SceneObject*, Matrix4>> known_;
};

}  // namespace

void SkinnedMeshRenderer::SkinMatrices(std::vector<Matrix4>& out) const {
  SkinMatrices(out, WorldMatrix(object()));
}

void SkinnedMeshRenderer::SkinMatrices(std::vector<Matrix4>& out, const Matrix4& own) const {
  const std::size_t mesh_bones = bone_boxes_.empty() ? 0 : bone_boxes_.size() - 1;
  // Covers the larger of the two counts, so a bone number used by the mesh has an entry even when
  // bones is shorter. Entries the loop skips keep this object's matrix.
  out.assign(std::max(bones.size(), mesh_bones), own);
  thread_local ChainMatrices chain;  // keeps its room from one skeleton to the next
  // Bones move between calls, so matrices from an earlier call would be out of date.
  chain.Clear();
  for (std::size_t i = 0; i < bones.size() && i < bindPoses.size(); ++i) {
    if (const SceneObject* bone = bones[i].get()) out[i] = chain.Of(*bone) * bindPoses[i];
  }
}

Bounds SkinnedMeshRenderer::bounds() const {
  const Matrix4 own = WorldMatrix(object());
  std::vector<Matrix4> skin;
  SkinMatrices(skin);
  return BoundsFor(skin, own);
}

// Needs skin to have an entry for each bone box that holds vertices, as SkinMatrices provides. The
// last box uses own instead, since its index may lie past the end of skin or belong to an
// unrelated bone.
Bounds SkinnedMeshRenderer::BoundsFor(const std::vector<Matrix4>& skin, const Matrix4& own) const {
  if (!mesh_ || bone_boxes_.empty()) return TransformBounds(Bounds{}, own);
  Bounds box;
  bool started = false;
  for (std::size_t i = 0; i < bone_boxes_.size(); ++i) {
    if (!bone_has_vertices_[i]) continue;
    const bool rigid = i + 1 == bone_boxes_.size();
    const Bounds moved = TransformBounds(bone_boxes_[i], rigid ? own : skin[i]);
    box = started ? Union(box, moved) : moved;
    started = true;
  }
  return started ? box : TransformBounds(Bounds{}, own);
}

void SkinnedMeshRenderer::Created() {
  scene().Service<RenderWorld>().Add(*this);
}

void SkinnedMeshRenderer::OnDestroy() {
  if (RenderWorld* world = scene().FindService<RenderWorld>()) world->Remove(*this);
}

}  // namespace vork
