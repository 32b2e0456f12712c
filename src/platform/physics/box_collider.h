#pragma once

#include "platform/physics/collider.h"

namespace vork {

struct Mesh;

/// A box around `center` with edge lengths `size`, turned and scaled with its object.
class BoxCollider : public Collider {
  VORK_COMPONENT(BoxCollider)

 public:
  Vector3 center;                 ///< (local units)
  Vector3 size = Vector3::One();  ///< edge lengths (local units) [Limit: >= 0]

  /// Sets centre and size to the box around the mesh's vertices.
  void FitTo(const Mesh& mesh);

  ColliderGeometry geometry() const override;
  static void Describe(TypeBuilder<BoxCollider>& t);
};

}  // namespace vork
