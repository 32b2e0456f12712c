#include "game_flow/time_text.h"

#include <cmath>
#include <cstdint>

namespace vork {
namespace {

// A whole number held in a float; kept inside the range an int64 holds so the cast is defined.
std::string WholeText(float whole) {
  constexpr float kLimit = 9.0e18f;
  if (!std::isfinite(whole)) return "0";
  const float bounded = std::fmax(-kLimit, std::fmin(kLimit, whole));
  return std::to_string(static_cast<std::int64_t>(bounded));
}

}  // namespace

std::string TimeText(float seconds) {
  // Single precision throughout, as every other time of the game.
  const float minutes = std::floor(seconds / 60.0f);
  const float rest = std::floor(std::fmod(seconds, 60.0f));
  return WholeText(minutes) + ":" + WholeText(rest);
}

}  // namespace vork
