#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/material.h"
#include "platform/render/matrix4.h"
#include "platform/render/shared_mesh.h"

namespace vork {

class MeshRenderer;

/// Joins the copies of tiny meshes into one mesh per material. Every triangle of a shattered
/// object is a mesh of its own, so two thousand of them would otherwise cost two thousand
/// draw calls and as many buffers on the graphics card. Where a material has many such copies
/// in a frame, they are put together in world space into one mesh that is rebuilt every frame
/// (the pieces move) and drawn once; a material with only a few keeps them apart, drawn as
/// any other mesh.
class SmallMeshBatch {
 public:
  static constexpr std::size_t kMaxVertices = 4;  // meshes this small are gathered
  static constexpr std::size_t kMinCopies = 16;   // a material with fewer keeps them apart

  static bool Takes(const Mesh& mesh) { return mesh.vertex_count() <= kMaxVertices; }

  /// Forgets the last frame's copies.
  void Begin();
  /// A copy of a tiny mesh drawn at `model`, one entry per submesh that has a triangle.
  void Add(const MeshRenderer& renderer, const Matrix4& model);

  using Joined = std::function<void(const MeshRef& mesh, const MaterialRef& material)>;
  using Apart = std::function<void(const MeshRenderer& renderer, const Matrix4& model,
                                   std::uint32_t submesh)>;
  /// Hands out each material's copies: one joined mesh in world space (one submesh), or each
  /// copy as it came. The joined meshes stay the batch's, reused from frame to frame.
  void Finish(const Joined& joined, const Apart& apart);

 private:
  struct Copy {
    const MeshRenderer* renderer;
    Matrix4 model;
    std::uint32_t submesh;
  };
  struct Group {
    MaterialRef material;
    std::vector<Copy> copies;
  };

  void Join(const Group& group, Mesh& out) const;

  std::unordered_map<const Material*, std::size_t> index_;
  std::vector<Group> groups_;
  std::size_t used_ = 0;
  std::vector<std::shared_ptr<Mesh>> joined_;
};

}  // namespace vork
