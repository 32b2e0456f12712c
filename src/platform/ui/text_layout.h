#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/ui_geometry.h"

namespace vork {

class Font;

/// Where text sits in its rectangle: upper, middle or lower, then left, centre or right.
enum class TextAnchor {
  kUpperLeft,
  kUpperCenter,
  kUpperRight,
  kMiddleLeft,
  kMiddleCenter,
  kMiddleRight,
  kLowerLeft,
  kLowerCenter,
  kLowerRight,
};

struct TextStyle {
  float size = 14;  // (pixels) em size; whole pixels keep glyphs crisp
  TextAnchor alignment = TextAnchor::kUpperLeft;
  float line_spacing = 1;  // times the font's own distance between baselines
  bool wrap = true;        // break lines at spaces so that they fit the width
};

struct PlacedGlyph {
  int glyph = 0;
  UiBox box;  // (pixels) the glyph's picture, y up
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;  // blanks have none
  UiVector size;                    // (pixels) widest line by the lines' height
  int lines = 0;
};

/// Lays UTF-8 `text` out in `area` (pixels, y up): lines broken at "\n" and, with wrapping, at
/// the last space that keeps a line inside the width (a single word wider than the area
/// stays whole). Text that does not fit overflows the area.
TextLayout LayOutText(const Font& font, std::string_view text, const TextStyle& style, UiBox area);
/// (pixels) The block the text would take, wrapped at `wrap_width` when style.wrap is set.
UiVector MeasureText(const Font& font, std::string_view text, const TextStyle& style,
                     float wrap_width);

/// Code points of UTF-8 text; malformed bytes read as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace vork
