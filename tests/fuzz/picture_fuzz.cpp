// libFuzzer entry point for the picture loader: any bytes must give a picture or a named error,
// never a crash, a leak, an abort or an exception. See README.md for how to run it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/picture/picture.h"
#include "png_crc.h"

namespace {

void Check(const std::uint8_t* data, std::size_t size) {
  auto result = vork::DecodePicture(data, size, "fuzz.png");
  if (!result.ok()) {
    if (result.error().find("fuzz.png") == std::string::npos) std::abort();  // errors name the file
    return;
  }
  const vork::Picture& picture = *result.value();
  const int w = picture.width(), h = picture.height();
  if (w < 1 || h < 1 || w > vork::Picture::kMaxSide || h > vork::Picture::kMaxSide) std::abort();
  // Read the corners (out-of-bounds reads would trip ASan) and one pixel outside.
  float sum = 0;
  for (auto [i, j] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) {
    const vork::Color c = picture.GetPixel(i, j);
    sum += c.r + c.g + c.b + c.a;
  }
  if (!(sum >= 0 && sum <= 16)) std::abort();
  if (!(picture.GetPixel(w, h) == vork::Color::Clear())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Check(data, size);  // as given: signature, CRC and framing errors
  // With every chunk's CRC made right, mutations get past libpng's CRC check into the decoder.
  const auto fixed = vork::fuzz::WithFixedCrcs(data, size);
  if (fixed.size() >= 8 && !std::equal(fixed.begin(), fixed.end(), data)) {
    Check(fixed.data(), fixed.size());
  }
  return 0;
}
