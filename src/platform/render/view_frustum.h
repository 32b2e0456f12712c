#pragma once

#include "platform/math/vector3.h"
#include "platform/mesh/mesh.h"
#include "platform/render/matrix4.h"

namespace vork {

/// The six planes of a camera's view, pointing inwards, read off its view-projection matrix.
class ViewFrustum {
 public:
  ViewFrustum() = default;
  explicit ViewFrustum(const Matrix4& view_projection);

  /// False only when the box lies wholly outside one of the planes (a box near a corner of the
  /// view can be kept although it is out of sight: culling stays on the safe side).
  bool Sees(const Bounds& box) const;
  bool Sees(Vector3 centre, float radius) const;

 private:
  struct Plane {
    Vector3 normal;
    float offset = 0;
  };
  Plane planes_[6];
};

/// (world units) From `point` to the nearest point of `box`; 0 inside it.
float DistanceToBox(Vector3 point, const Bounds& box);

}  // namespace vork
