/*
 * Registers a wall box with the scene's NavWorld, as removable or static depending on the flag at
 * creation. OnDestroy clears world_, so when the destructor calls it again nothing happens.
 */
#include "platform/nav/nav_obstacle.h"

#include <cmath>

#include "platform/nav/nav_world.h"
#include "platform/scene/scene.h"

namespace vork {

NavObstacle::~NavObstacle() {
  OnDestroy();
}

void NavObstacle::Describe(TypeBuilder<NavObstacle>& type) {
  type.Field("size", &NavObstacle::size_)
      .Field("center", &NavObstacle::center_)
      .Field("removable", &NavObstacle::removable_);
}

NavBox NavObstacle::WorldBox() const {
  const Vector3 scale = object().lossyScale();
  NavBox box;
  box.center = object().TransformPoint(center_);
  // A mirrored object has a negative scale, but a box size must not be negative: width 2 at scale
  // -1.5 gives 3.
  box.size = {std::abs(size_.x * scale.x), std::abs(size_.y * scale.y),
              std::abs(size_.z * scale.z)};
  box.yaw = object().eulerAngles().y;
  return box;
}

void NavObstacle::Created() {
  world_ = &scene().Service<NavWorld>();
  if (removable_) {
    world_->TrackRemovable(*this);
  } else {
    world_->AddStaticObstacle(*this);
  }
}

void NavObstacle::OnDestroy() {
  if (!world_) return;
  // Both, since the removable flag may have been written after the obstacle was created.
  world_->UntrackRemovable(*this);
  world_->RemoveStaticObstacle(*this);
  world_ = nullptr;
}

}  // namespace vork
