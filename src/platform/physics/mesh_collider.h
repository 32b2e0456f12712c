#pragma once

#include <memory>

#include "platform/mesh/mesh.h"
#include "platform/physics/collider.h"

namespace vork {

/// Static triangles: walls and floors made of a mesh. The collider keeps its own copy of the
/// mesh, so later edits of the original take effect only through SetMesh. A mesh collider on a
/// simulated (non-kinematic) rigid body is refused with an error line: moving bodies need boxes,
/// balls or capsules.
class MeshCollider : public Collider {
  VORK_COMPONENT(MeshCollider)

 public:
  void SetMesh(const Mesh& mesh);
  const Mesh* mesh() const { return mesh_.get(); }

  ColliderGeometry geometry() const override;
  static void Describe(TypeBuilder<MeshCollider>& t);

 private:
  std::shared_ptr<const Mesh> mesh_;
  std::uint64_t serial_ = 0;
};

}  // namespace vork
