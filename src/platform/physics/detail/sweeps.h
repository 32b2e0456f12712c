#pragma once

// Colliders moved by their transforms between two steps (a kinematic body, a static collider
// set somewhere else), to be swept from where they were so that what they passed through on the
// way hears of it. Inside the physics facility only.

#include <vector>

#include "platform/physics/detail/slots.h"

namespace vork::physics_detail {

/// A collider moved by its transform between two steps: swept from where it was.
struct SweepEntry {
  ColliderSlot* slot = nullptr;  // null once the collider left the physics
  btTransform from, to;
};

class Sweeps {
 public:
  /// Notes the move (joined to an earlier one of this step). Slow movers that nobody listens to
  /// are left out: they cannot skip anything but a listener.
  void Record(ColliderSlot& c, const btTransform& from, const btTransform& to);
  /// The collider leaves the physics: its move is dropped.
  void Forget(ColliderSlot& c);
  bool empty() const { return list_.empty(); }
  /// The moves noted since the last call, in the order they were first noted.
  std::vector<SweepEntry> Take();

 private:
  std::vector<SweepEntry> list_;
};

}  // namespace vork::physics_detail
