#pragma once
// Shared by the picture fuzzer and the corpus replay test: a copy of a PNG with the CRC of every
// whole chunk made right, so that mutated chunk data reaches libpng's decoding instead of
// stopping at its CRC check.

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vork::fuzz {

inline std::vector<std::uint8_t> WithFixedCrcs(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> out(data, data + size);
  std::size_t at = 8;  // after the signature
  while (at + 12 <= size) {
    const std::uint32_t length = (std::uint32_t{out[at]} << 24) |
                                 (std::uint32_t{out[at + 1]} << 16) |
                                 (std::uint32_t{out[at + 2]} << 8) | std::uint32_t{out[at + 3]};
    if (length > size - at - 12) break;
    const uLong crc = crc32(crc32(0, Z_NULL, 0), out.data() + at + 4, length + 4);
    std::uint8_t* field = out.data() + at + 8 + length;
    for (int k = 0; k < 4; ++k) field[k] = static_cast<std::uint8_t>(crc >> (24 - 8 * k));
    at += std::size_t{length} + 12;
  }
  return out;
}

}  // namespace vork::fuzz
