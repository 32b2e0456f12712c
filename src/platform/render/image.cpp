/*
 * Reads single pixels from byte images and converts a picture to bytes, row by row from y = 0.
 */
#include "platform/render/image.h"

#include <cmath>

#include "platform/picture/picture.h"

namespace vork {

Color Image::GetPixel(int x, int y) const {
  // valid() also checks the buffer's size, so the index below stays inside it.
  if (!valid() || x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
  const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Image ImageFromPicture(const Picture& picture) {
  Image image;
  image.width = picture.width();
  image.height = picture.height();
  image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  auto to_byte = [](float channel) {
    // Clamping first keeps bright values from wrapping round in the byte, and fmax turns NaN into
    // 0. Rounds to nearest: 0.5 gives 127.5, stored as 128.
    return static_cast<std::uint8_t>(std::lround(std::fmin(std::fmax(channel, 0.0f), 1.0f) * 255));
  };
  std::size_t at = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const Color c = picture.GetPixel(x, y);
      image.rgba[at++] = to_byte(c.r);
      image.rgba[at++] = to_byte(c.g);
      image.rgba[at++] = to_byte(c.b);
      image.rgba[at++] = to_byte(c.a);
    }
  }
  return image;
}

}  // namespace vork
