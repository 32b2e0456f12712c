#pragma once

#include <cstddef>
#include <vector>

#include "platform/mesh/mesh.h"
#include "platform/render/material.h"
#include "platform/render/shared_mesh.h"
#include "platform/scene/component.h"

namespace vork {

/// Draws a mesh at its object's place: submesh i with material i. Switching the component off
/// hides the object; the mesh and materials stay.
class MeshRenderer : public Component {
  VORK_COMPONENT(MeshRenderer)

 public:
  MeshRenderer() = default;
  MeshRenderer(MeshRef mesh, std::vector<MaterialRef> materials)
      : materials(std::move(materials)), mesh_(std::move(mesh)) {}

  /// One per submesh. A submesh past the end of the list uses the last one; with none at all
  /// the mesh is drawn plain white.
  std::vector<MaterialRef> materials;

  /// Shares `mesh` (the way to have many objects drawn in one batch).
  void SetMesh(MeshRef mesh) { mesh_ = std::move(mesh); }
  /// Takes a copy of `mesh`: later edits of the original are not seen.
  void SetMesh(const Mesh& mesh) { mesh_ = ShareMesh(mesh); }
  const MeshRef& mesh() const { return mesh_; }
  void SetMaterial(MaterialRef material) { materials = {std::move(material)}; }
  /// The material that submesh `index` is drawn with (null: plain white).
  const MaterialRef& MaterialFor(std::size_t index) const;

  /// The world-space box around the mesh as its object is placed now.
  Bounds bounds() const;

  static void Describe(TypeBuilder<MeshRenderer>& type);

 protected:
  void Created() override;
  void OnDestroy() override;

 private:
  friend class RenderWorld;

  MeshRef mesh_;
  std::size_t slot_ = static_cast<std::size_t>(-1);  // place in the scene's RenderWorld
};

}  // namespace vork
