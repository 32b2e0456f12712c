#pragma once

#include <bit>
#include <cstdint>

#include "platform/math/vector3.h"

namespace vork {

/// Small, fixed noise of the effects' own, apart from the game's shared generator: the same
/// seed gives the same splash or burst, and the game's own draws are the same with effects or
/// without.
class EffectNoise {
 public:
  explicit EffectNoise(std::uint32_t seed) : state_(seed * 2654435761u + 1013904223u) {}
  /// Uniform in [0, 1).
  float Unit() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
  }
  float Range(float low, float high) { return low + (high - low) * Unit(); }

 private:
  std::uint32_t state_;
};

/// A seed from a position: an effect placed in the same spot looks the same.
inline std::uint32_t EffectSeedOf(Vector3 at) {
  std::uint32_t seed = 2166136261u;
  for (float coordinate : {at.x, at.y, at.z}) {
    seed = (seed ^ std::bit_cast<std::uint32_t>(coordinate)) * 16777619u;
  }
  return seed;
}

}  // namespace vork
