/*
 * Reads a TrueType file into memory and turns its font units into pixel metrics and coverage
 * bitmaps through stb_truetype, whose implementation is compiled privately into this source. Load
 * fills a Face, and every later measurement goes through Scale, so metrics, boxes and pictures
 * agree at a given size. A picture takes two steps: BoxOf gives its extent, then Render fills that
 * extent. FontLibrary keeps one Font per style behind a mutex and falls back from bold to regular.
 */
#include "platform/ui/font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/core/error_log.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace vork {

// stbtt_fontinfo points into the file's data instead of copying it, so `bytes` must live as long
// as `info` and stay unchanged after stbtt_InitFont.
struct Font::Face {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, line_gap = 0;  // (font units)
};

Font::Font(std::string path, std::unique_ptr<Face> face)
    : path_(std::move(path)), face_(std::move(face)) {}

// Defined here because unique_ptr needs the complete Face to delete it, and the header only
// declares that type.
Font::~Font() = default;

Result<std::unique_ptr<Font>> Font::Load(const std::string& path) {
  using Loaded = Result<std::unique_ptr<Font>>;
  std::ifstream file(path, std::ios::binary);
  if (!file) return Loaded::Fail("font " + path + " is missing");
  auto face = std::make_unique<Face>();
  face->bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  // An empty file takes the -1 path, so stb_truetype is never handed a buffer without data.
  const int offset = face->bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(face->bytes.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&face->info, face->bytes.data(), offset)) {
    return Loaded::Fail("font " + path + " is not a TrueType font");
  }
  stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->line_gap);
  // The constructor is private, out of reach of make_unique, hence the plain new.
  return Loaded::Ok(std::unique_ptr<Font>(new Font(path, std::move(face))));
}

float Font::Scale(float size) const {
  const float bounded = size > 0 ? std::min(size, kMaxSize) : 0.0f;  // NaN too becomes 0
  // Pixels per font unit: with 2048 units to the em, size 16 gives 1/128, so an advance of 1024
  // units becomes 8 pixels.
  return stbtt_ScaleForMappingEmToPixels(&face_->info, bounded);
}

float Font::Ascent(float size) const {
  return face_->ascent * Scale(size);
}
float Font::Descent(float size) const {
  return face_->descent * Scale(size);
}
float Font::LineGap(float size) const {
  return face_->line_gap * Scale(size);
}

int Font::GlyphOf(char32_t code_point) const {
  return stbtt_FindGlyphIndex(&face_->info, static_cast<int>(code_point));
}

float Font::Advance(int glyph, float size) const {
  int advance = 0, left_bearing = 0;
  stbtt_GetGlyphHMetrics(&face_->info, glyph, &advance, &left_bearing);
  return advance * Scale(size);
}

float Font::Kerning(int left, int right, float size) const {
  return stbtt_GetGlyphKernAdvance(&face_->info, left, right) * Scale(size);
}

Font::GlyphBox Font::BoxOf(int glyph, float size) const {
  GlyphBox box;
  const float scale = Scale(size);
  stbtt_GetGlyphBitmapBox(&face_->info, glyph, scale, scale, &box.x0, &box.y0, &box.x1, &box.y1);
  return box;
}

// `box` must come from BoxOf with the same glyph and size, since stb_truetype draws from that
// box's corner and cuts off what exceeds width and height.
std::vector<unsigned char> Font::Render(int glyph, float size, const GlyphBox& box) const {
  if (box.empty()) return {};
  const int width = box.x1 - box.x0;
  const int height = box.y1 - box.y0;
  std::vector<unsigned char> coverage(static_cast<std::size_t>(width) * height);
  const float scale = Scale(size);
  // The stride equals the width, so rows follow each other without gaps and a pixel is at row *
  // width + column.
  stbtt_MakeGlyphBitmap(&face_->info, coverage.data(), width, height, width, scale, scale, glyph);
  return coverage;
}

FontLibrary::FontLibrary(std::string folder) : folder_(std::move(folder)) {}

// The lock covers loading too, so two threads cannot load the same slot at once. A returned
// pointer stays valid for the library's lifetime, because a filled slot is never replaced.
const Font* FontLibrary::Get(FontStyle style) {
  std::lock_guard lock(mutex_);
  const Font* regular = LoadOnce(0, "DejaVuSans.ttf");
  if (style == FontStyle::kRegular) return regular;
  const Font* bold = LoadOnce(1, "DejaVuSans-Bold.ttf");
  return bold ? bold : regular;
}

// Call with mutex_ held. The slot is marked before loading, so a failed file is not read again and
// later calls return its null pointer.
const Font* FontLibrary::LoadOnce(int slot, const char* file) {
  if (tried_[slot]) return fonts_[slot].get();
  tried_[slot] = true;
  auto loaded = Font::Load(folder_ + "/" + file);
  if (loaded) {
    fonts_[slot] = std::move(loaded.value());
    return fonts_[slot].get();
  }
  if (!reported_) {
    reported_ = true;
    LogError(loaded.error() + "; labels keep their text but show none");
  }
  return nullptr;
}

FontLibrary& GameFonts() {
  static FontLibrary fonts("/usr/share/fonts/truetype/dejavu");
  return fonts;
}

}  // namespace vork
