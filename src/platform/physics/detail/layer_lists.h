#pragma once

// The live colliders of each layer, which queries walk when a layer holds few, and of those the
// hot ones: moved or changed lately, so that a query reads them again before it trusts their
// place. Inside the physics facility only.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/physics/detail/slots.h"

namespace vork::physics_detail {

class LayerLists {
 public:
  /// Into the live list of its layer (once).
  void Add(ColliderSlot& c);
  /// Out of the live and the hot list of its layer.
  void Remove(ColliderSlot& c);
  /// Into the hot list of its layer, counting its quiet syncs from 0 again. Live colliders only.
  void MarkHot(ColliderSlot& c);
  /// Out of the hot list: it has been quiet long enough.
  void Cool(ColliderSlot& c);

  const std::vector<ColliderSlot*>& live(int layer) const { return live_[layer]; }
  const std::vector<ColliderSlot*>& hot(int layer) const { return hot_[layer]; }
  /// How many live colliders the layers of `mask` hold.
  std::size_t CountLive(std::uint32_t mask) const;

 private:
  std::array<std::vector<ColliderSlot*>, 32> live_;
  std::array<std::vector<ColliderSlot*>, 32> hot_;
};

}  // namespace vork::physics_detail
