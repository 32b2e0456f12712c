#pragma once

#include <cstddef>
#include <vector>

#include "platform/mesh/mesh.h"
#include "platform/render/material.h"
#include "platform/render/matrix4.h"
#include "platform/render/shared_mesh.h"
#include "platform/scene/component.h"

namespace vork {

/// Draws a mesh that bends with a skeleton: every vertex follows up to four bones (the mesh's
/// `skin` weights), the bones being ordinary scene objects that animation or ragdoll physics
/// move. A vertex without weights, or one naming a bone that is missing or destroyed, stays
/// where the mesh has it relative to this object.
class SkinnedMeshRenderer : public Component {
  VORK_COMPONENT(SkinnedMeshRenderer)

 public:
  /// One per submesh, as for MeshRenderer.
  std::vector<MaterialRef> materials;
  /// The skeleton, in the order the mesh's bone numbers count.
  std::vector<ObjectRef> bones;
  /// For each bone, mesh space to the bone's own space in the rest pose.
  std::vector<Matrix4> bindPoses;

  void SetMesh(MeshRef mesh);
  void SetMesh(const Mesh& mesh) { SetMesh(ShareMesh(mesh)); }
  const MeshRef& mesh() const { return mesh_; }
  const MaterialRef& MaterialFor(std::size_t index) const;

  /// Takes the bones' current placement, relative to this object, as the rest pose.
  void BindCurrentPose();
  /// Per bone: mesh space to world space as the bones stand now. Bones that are missing give
  /// this object's own transform.
  void SkinMatrices(std::vector<Matrix4>& out) const;
  /// The same, with `own` this object's world matrix.
  void SkinMatrices(std::vector<Matrix4>& out, const Matrix4& own) const;
  /// The world-space box around the bent mesh as the bones stand now.
  Bounds bounds() const;
  /// The box for skin matrices already worked out (SkinMatrices) and this object's transform.
  Bounds BoundsFor(const std::vector<Matrix4>& skin, const Matrix4& own) const;

  static void Describe(TypeBuilder<SkinnedMeshRenderer>& type);

 protected:
  void Created() override;
  void OnDestroy() override;

 private:
  friend class RenderWorld;

  MeshRef mesh_;
  // Per bone, the box around the vertices it moves (mesh space); the last entry holds the
  // vertices that follow this object alone.
  std::vector<Bounds> bone_boxes_;
  std::vector<char> bone_has_vertices_;
  std::size_t slot_ = static_cast<std::size_t>(-1);
};

}  // namespace vork
