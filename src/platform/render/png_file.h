#pragma once

#include <string>

#include "platform/render/image.h"

namespace vork {

/// Writes `image` as an 8-bit RGBA PNG at `path`. Returns an error naming the file and the
/// reason, or an empty text once the whole file is written.
[[nodiscard]] std::string SavePng(const Image& image, const std::string& path);

}  // namespace vork
