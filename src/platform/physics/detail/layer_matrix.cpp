/*
 * Keeps a symmetric table of bits, one word per layer, so that a pair test is a single AND and a
 * group's mask is the OR of its rows.
 */
#include "platform/physics/detail/layer_matrix.h"

#include "platform/scene/layers.h"

namespace vork::physics_detail {

bool LayerMatrix::Collide(int a, int b) const {
  return (rows_[a] & LayerBit(b)) != 0;
}

void LayerMatrix::Set(int a, int b, bool enabled) {
  const std::uint32_t before_a = rows_[a], before_b = rows_[b];
  if (enabled) {
    rows_[a] |= LayerBit(b);
    rows_[b] |= LayerBit(a);
  } else {
    rows_[a] &= ~LayerBit(b);
    rows_[b] &= ~LayerBit(a);
  }
  // Setting a pair to the value it already has leaves the flag alone, so no needless renewal
  // follows.
  if (rows_[a] != before_a || rows_[b] != before_b) changed_ = true;
}

std::uint32_t LayerMatrix::FilterMask(std::uint32_t group) const {
  std::uint32_t mask = 0;
  for (int layer = 0; layer < kLayerCount; ++layer) {
    if (group & LayerBit(layer)) mask |= rows_[layer];
  }
  return mask;
}

bool LayerMatrix::TakeChange() {
  const bool changed = changed_;
  changed_ = false;
  return changed;
}

}  // namespace vork::physics_detail
