#pragma once

#include <cstdint>

namespace vork {

/// The game's one shared random generator. Draws are deterministic for a seed, on every
/// platform, so that a seeded run replays the same game.
class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }

  void Seed(std::uint64_t seed);
  /// Uniform float in [min, max], both ends included.
  float Range(float min, float max);
  /// Uniform integer in [min, max), max excluded; min when the range is empty.
  std::int32_t Range(std::int32_t min, std::int32_t max);
  /// Uniform float in [0, 1].
  float Value();

 private:
  std::uint32_t Next();

  std::uint64_t state_[2] = {};
};

}  // namespace vork
