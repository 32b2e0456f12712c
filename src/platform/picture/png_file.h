#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/core/result.h"

namespace vork {

/// Writes `width` × `height` pixels as an 8-bit RGBA PNG at `path`. `rgba` holds 4 bytes a
/// pixel, rows from the bottom up as the screen's pixel coordinates run (a screenshot).
///
/// The file is written beside `path` under a name of its own and renamed over `path` once it is
/// whole, so a write that fails leaves whatever was there. Something at `path` that is not a
/// regular file (a folder, a FIFO, a device, or a symbolic link to one) is refused and left as it
/// is; a symbolic link to a regular file is replaced, never written through. Fails naming the
/// file and the reason.
Result<void> SavePng(int width, int height, std::span<const std::uint8_t> rgba,
                     const std::string& path);

}  // namespace vork
