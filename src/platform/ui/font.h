#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/result.h"

namespace vork {

enum class FontStyle { kRegular, kBold };

/// A TrueType font: metrics and glyph pictures at any pixel size. Sizes are em sizes in pixels,
/// as font sizes are usually meant. Read-only once loaded, so any thread may measure with it.
class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// (pixels) The largest em size: text asked for larger (a script can set any font size) is
  /// measured and drawn at this size, so glyph boxes stay well inside the range of an int.
  static constexpr float kMaxSize = 2048;

  /// Reads a .ttf file; a missing or unreadable file gives an error naming it.
  static Result<std::unique_ptr<Font>> Load(const std::string& path);

  const std::string& path() const { return path_; }

  /// (pixels) Above the baseline, below it (negative) and between lines, at `size`.
  float Ascent(float size) const;
  float Descent(float size) const;
  float LineGap(float size) const;
  /// The glyph for a code point; 0 (the font's box for missing characters) when it has none.
  int GlyphOf(char32_t code_point) const;
  /// (pixels) How far the pen moves after the glyph, and the kerning between two glyphs.
  float Advance(int glyph, float size) const;
  float Kerning(int left, int right, float size) const;

  /// The glyph's picture box at `size` in whole pixels, relative to the pen on the baseline,
  /// y pointing down (as in the font's pictures): empty for blanks.
  struct GlyphBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
  };
  GlyphBox BoxOf(int glyph, float size) const;
  /// The glyph's coverage (0..255), one byte a pixel, rows from the top, `box` large.
  std::vector<unsigned char> Render(int glyph, float size, const GlyphBox& box) const;

 private:
  struct Face;
  Font(std::string path, std::unique_ptr<Face> face);
  float Scale(float size) const;

  std::string path_;
  std::unique_ptr<Face> face_;
};

/// The game's fonts, DejaVu Sans in its regular and bold cuts, loaded on first use.
class FontLibrary {
 public:
  /// `folder` holds DejaVuSans.ttf and DejaVuSans-Bold.ttf.
  explicit FontLibrary(std::string folder);

  /// The font in that style; the regular one stands in for a missing bold one. Null when no
  /// font could be read: labels then keep their text but draw nothing, and the error log says
  /// so in a single line.
  const Font* Get(FontStyle style);

 private:
  const Font* LoadOnce(int slot, const char* file);

  std::string folder_;
  std::mutex mutex_;
  bool tried_[2] = {false, false};
  std::unique_ptr<Font> fonts_[2];
  bool reported_ = false;
};

/// The fonts of the installed system (the Debian fonts-dejavu-core folder).
FontLibrary& GameFonts();

}  // namespace vork
