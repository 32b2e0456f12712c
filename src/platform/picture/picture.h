#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/result.h"
#include "platform/math/color.h"

namespace vork {

/// A picture readable pixel by pixel: cell (i, j) counts i from the left and j from the
/// bottom; channels are byte / 255.
class Picture {
 public:
  static constexpr int kMaxSide = 4096;  // (pixels) larger pictures are refused

  Picture(int width, int height, std::vector<std::uint8_t> rgba);

  int width() const { return width_; }
  int height() const { return height_; }
  /// Outside the picture: transparent black.
  Color GetPixel(int i, int j) const;

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> rgba_;  // rows from the top, 4 bytes a pixel
};

/// Loads a PNG of any colour type and bit depth. A missing file, a file that is not a PNG, a
/// truncated one or one larger than 4096×4096 gives an error naming the file and the reason.
Result<std::shared_ptr<const Picture>> LoadPicture(const std::string& path);
/// The same for PNG bytes in memory; `name` stands for the file in messages.
Result<std::shared_ptr<const Picture>> DecodePicture(const std::uint8_t* data, std::size_t size,
                                                     const std::string& name);

}  // namespace vork
