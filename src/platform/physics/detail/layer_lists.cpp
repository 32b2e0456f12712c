/*
 * Keeps per-layer arrays of colliders in which each collider stores its own position, so adding
 * and removing take constant time but do not preserve order.
 */
#include "platform/physics/detail/layer_lists.h"

#include "platform/physics/detail/layer_matrix.h"
#include "platform/scene/layers.h"

namespace vork::physics_detail {

void LayerLists::Add(ColliderSlot& c) {
  if (c.layer_pos >= 0) return;
  auto& list = live_[c.layer];
  c.layer_pos = static_cast<int>(list.size());
  list.push_back(&c);
}

void LayerLists::Remove(ColliderSlot& c) {
  if (c.layer_pos < 0) return;
  // The list is found through the collider's current layer, so it has to be removed before that
  // layer changes. The last entry fills the gap; this also works when the collider is itself the
  // last.
  auto& list = live_[c.layer];
  ColliderSlot* last = list.back();
  list[c.layer_pos] = last;
  last->layer_pos = c.layer_pos;
  list.pop_back();
  c.layer_pos = -1;
  Cool(c);
}

void LayerLists::MarkHot(ColliderSlot& c) {
  // Reset even when the collider is already hot, so each change restarts its count.
  c.quiet = 0;
  if (c.hot_pos >= 0 || !c.live) return;
  auto& hot = hot_[c.layer];
  c.hot_pos = static_cast<int>(hot.size());
  hot.push_back(&c);
}

void LayerLists::Cool(ColliderSlot& c) {
  if (c.hot_pos < 0) return;
  auto& hot = hot_[c.layer];
  ColliderSlot* last = hot.back();
  hot[c.hot_pos] = last;
  last->hot_pos = c.hot_pos;
  hot.pop_back();
  c.hot_pos = -1;
}

std::size_t LayerLists::CountLive(std::uint32_t mask) const {
  std::size_t count = 0;
  for (int layer = 0; layer < kLayerCount; ++layer) {
    if (mask & LayerBit(layer)) count += live_[layer].size();
  }
  return count;
}

}  // namespace vork::physics_detail
