#include "platform/core/random.h"

#include <limits>

namespace vork {
namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

void Random::Seed(std::uint64_t seed) {
  state_[0] = SplitMix64(seed);
  state_[1] = SplitMix64(seed);
}

// xoroshiro128+; its upper 32 bits are of good quality.
std::uint32_t Random::Next() {
  const std::uint64_t s0 = state_[0];
  std::uint64_t s1 = state_[1];
  const std::uint64_t result = s0 + s1;
  s1 ^= s0;
  state_[0] = ((s0 << 24) | (s0 >> 40)) ^ s1 ^ (s1 << 16);
  state_[1] = (s1 << 37) | (s1 >> 27);
  return static_cast<std::uint32_t>(result >> 32);
}

float Random::Value() {
  // Dividing by the largest draw makes both 0 and 1 reachable.
  return static_cast<float>(static_cast<double>(Next()) /
                            std::numeric_limits<std::uint32_t>::max());
}

float Random::Range(float min, float max) {
  float value = min + (max - min) * Value();
  // Rounding can step just outside the range; the ends are promised.
  if (min <= max) return value < min ? min : (value > max ? max : value);
  return value;
}

std::int32_t Random::Range(std::int32_t min, std::int32_t max) {
  if (max <= min) return min;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Rejection keeps every value equally likely.
  const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
  std::uint64_t draw;
  do {
    draw = Next();
  } while (draw >= limit);
  return static_cast<std::int32_t>(min + static_cast<std::int64_t>(draw % span));
}

}  // namespace vork
