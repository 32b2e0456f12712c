/*
 * Registers a box of floor with the scene's NavWorld and supplies its world corners. Created
 * stores the world, and OnDestroy clears it so that a second call from the destructor does
 * nothing.
 */
#include "platform/nav/nav_floor.h"

#include "platform/nav/nav_world.h"
#include "platform/scene/scene.h"

namespace vork {

NavFloor::~NavFloor() {
  OnDestroy();
}

void NavFloor::Describe(TypeBuilder<NavFloor>& type) {
  type.Field("size", &NavFloor::size_).Field("center", &NavFloor::center_);
}

void NavFloor::WorldCorners(Vector3 corners[8]) const {
  const Vector3 half = size_ * 0.5f;
  // Corner 5 (binary 101) is +x, -y, +z.
  for (int i = 0; i < 8; ++i) {
    const Vector3 local{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                        (i & 4) ? half.z : -half.z};
    corners[i] = object().TransformPoint(center_ + local);
  }
}

void NavFloor::Created() {
  world_ = &scene().Service<NavWorld>();
  world_->AddFloor(*this);
}

void NavFloor::OnDestroy() {
  if (!world_) return;
  world_->RemoveFloor(*this);
  world_ = nullptr;
}

}  // namespace vork
