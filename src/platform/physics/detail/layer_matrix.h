#pragma once

// Which layers collide with which. Inside the physics facility only.

#include <array>
#include <cstdint>

namespace vork::physics_detail {

inline std::uint32_t LayerBit(int layer) {
  return std::uint32_t{1} << layer;
}

/// The layer collision matrix: all pairs collide at first. Callers check that layers are 0..31.
class LayerMatrix {
 public:
  LayerMatrix() { rows_.fill(0xffffffffu); }

  bool Collide(int a, int b) const;
  void Set(int a, int b, bool enabled);
  /// Every layer that collides with some layer in `group` (a mask).
  std::uint32_t FilterMask(std::uint32_t group) const;
  /// Whether the matrix changed since the last call; the Bullet objects' masks then need
  /// renewing.
  bool TakeChange();

 private:
  std::array<std::uint32_t, 32> rows_;  // bit b of row a: layers a and b collide
  bool changed_ = false;
};

}  // namespace vork::physics_detail
