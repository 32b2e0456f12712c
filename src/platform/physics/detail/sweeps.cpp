#include "platform/physics/detail/sweeps.h"

#include <algorithm>

namespace vork::physics_detail {

void Sweeps::Record(ColliderSlot& c, const btTransform& from, const btTransform& to) {
  if (c.geom.kind == ShapeKind::kMesh || !c.live) return;
  if (c.sweep >= 0) {
    list_[c.sweep].to = to;
    return;
  }
  const btScalar moved2 = (to.getOrigin() - from.getOrigin()).length2();
  if (moved2 == 0) return;
  const btScalar thin = c.geom.kind == ShapeKind::kBox
                            ? std::min({c.geom.half.x(), c.geom.half.y(), c.geom.half.z()})
                            : c.geom.radius;
  // A slow mover cannot skip anything, and one nobody listens to may only skip a listener.
  const bool fast = moved2 > thin * thin * btScalar(0.25);
  if (!fast && !ColliderListened(c)) return;
  c.sweep = static_cast<int>(list_.size());
  list_.push_back({&c, from, to});
}

void Sweeps::Forget(ColliderSlot& c) {
  if (c.sweep < 0) return;
  list_[c.sweep].slot = nullptr;
  c.sweep = -1;
}

std::vector<SweepEntry> Sweeps::Take() {
  std::vector<SweepEntry> taken = std::move(list_);
  list_.clear();
  // Moves noted while these are handled (a query's sync places bodies) start the new list:
  // an index into the list handed out would point past the end of the new one.
  for (const SweepEntry& entry : taken) {
    if (entry.slot) entry.slot->sweep = -1;
  }
  return taken;
}

}  // namespace vork::physics_detail
