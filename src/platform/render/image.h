#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/color.h"

namespace vork {

class Picture;

/// An RGBA picture for the GPU: material textures, glyph atlases, screenshots. Rows run from
/// the bottom up, as the screen's pixel coordinates do.
struct Image {
  int width = 0;                   // (pixels)
  int height = 0;                  // (pixels)
  std::vector<std::uint8_t> rgba;  // 4 bytes a pixel, width × height pixels
  /// Bump after editing the pixels of an image that is already on screen (a growing glyph
  /// atlas), so that the GPU copy is refreshed.
  std::uint32_t revision = 0;

  bool valid() const {
    return width > 0 && height > 0 &&
           rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  }
  /// Pixel (x, y) counted from the bottom-left; transparent black outside.
  Color GetPixel(int x, int y) const;
};

using ImageRef = std::shared_ptr<const Image>;

/// The same pixels as a loaded picture.
Image ImageFromPicture(const Picture& picture);

}  // namespace vork
