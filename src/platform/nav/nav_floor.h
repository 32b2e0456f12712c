#pragma once

#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "platform/scene/component_type.h"

namespace vork {

class NavWorld;

/// Walkable ground for the navigation mesh: the top of a box in the object's own space,
/// turned, scaled and placed with the object. Read when the mesh is built; adding or
/// destroying a floor rebuilds the whole mesh at the next navigation step.
class NavFloor : public Component {
  VORK_COMPONENT(NavFloor)

 public:
  NavFloor() = default;
  NavFloor(Vector3 size, Vector3 center = {}) : size_(size), center_(center) {}
  ~NavFloor() override;
  static void Describe(TypeBuilder<NavFloor>& type);

  /// (units, object space) full width, height and depth of the box [Limit: >= 0].
  Vector3 size() const { return size_; }
  /// (units, object space) the box's centre.
  Vector3 center() const { return center_; }
  /// The eight corners in world space; corner i takes x from bit 0, y from bit 1, z from bit 2.
  void WorldCorners(Vector3 corners[8]) const;

 protected:
  void Created() override;
  void OnDestroy() override;

 private:
  friend class NavWorld;

  Vector3 size_{1, 1, 1};
  Vector3 center_;
  NavWorld* world_ = nullptr;
};

}  // namespace vork
