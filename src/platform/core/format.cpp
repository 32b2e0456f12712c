#include "platform/core/format.h"

#include <charconv>
#include <cmath>

namespace vork {

std::string FormatFloat(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buffer[64];  // the longest fixed float (about 1e38) fits with room to spare
  auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (error != std::errc()) return "NaN";
  return std::string(buffer, end);
}

}  // namespace vork
