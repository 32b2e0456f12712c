#pragma once

#include "platform/math/vector3.h"
#include "platform/nav/nav_settings.h"
#include "platform/scene/component.h"
#include "platform/scene/component_type.h"

namespace vork {

class NavWorld;

/// A wall for the navigation mesh: an upright box in the object's own space that agents keep
/// out of (with their radius to spare). The box turns with the object's yaw only.
///
/// A fixed obstacle is cut into the mesh when it is built; adding or destroying one rebuilds
/// the mesh at the next navigation step. A removable one (a breakable wall or door) opens the
/// way within a frame or two of being destroyed, switched off or put on an inactive object,
/// and closes it again when it comes back. Whether an obstacle is removable is read when it
/// is created.
class NavObstacle : public Component {
  VORK_COMPONENT(NavObstacle)

 public:
  NavObstacle() = default;
  explicit NavObstacle(Vector3 size, bool removable = false, Vector3 center = {})
      : size_(size), center_(center), removable_(removable) {}
  ~NavObstacle() override;
  static void Describe(TypeBuilder<NavObstacle>& type);

  /// (units, object space) full width, height and depth of the box [Limit: >= 0].
  Vector3 size() const { return size_; }
  /// (units, object space) the box's centre.
  Vector3 center() const { return center_; }
  bool removable() const { return removable_; }
  /// The box in world space as it stands now.
  NavBox WorldBox() const;

 protected:
  void Created() override;
  void OnDestroy() override;

 private:
  friend class NavWorld;

  Vector3 size_{1, 1, 1};
  Vector3 center_;
  bool removable_ = false;
  NavWorld* world_ = nullptr;
  NavObstacleId id_ = 0;  // removable ones while in the mesh
};

}  // namespace vork
