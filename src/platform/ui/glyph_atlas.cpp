/*
 * Packs glyph pictures into a square RGBA texture in rows called shelves, from left to right and
 * top to bottom. Find returns a remembered place, or renders the glyph through Font, copies its
 * coverage into alpha and remembers the result. A glyph that does not fit marks the atlas full,
 * and BeginFrame then empties it, so places from an earlier frame must not be kept.
 */
#include "platform/ui/glyph_atlas.h"

#include <algorithm>
#include <atomic>

#include "platform/ui/font.h"

namespace vork {
namespace {

constexpr int kPadding = 1;  // (pixels) between glyphs, so that filtering never bleeds

}  // namespace

std::uint64_t NextUiTextureId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

GlyphAtlas::GlyphAtlas(int side) : texture_(std::make_shared<UiTexture>()) {
  side = std::max(side, 16);
  texture_->id = NextUiTextureId();
  texture_->width = side;
  texture_->height = side;
  Clear();
}

void GlyphAtlas::Clear() {
  // Zeroing leaves alpha transparent; the loop then whitens the colour channels, so filtering at a
  // glyph's edge blends in no black.
  texture_->pixels.assign(static_cast<std::size_t>(texture_->width) * texture_->height * 4, 0);
  for (std::size_t i = 0; i < texture_->pixels.size(); i += 4) {
    texture_->pixels[i] = texture_->pixels[i + 1] = texture_->pixels[i + 2] = 255;
  }
  ++texture_->version;
  places_.clear();
  shelf_y_ = 0;
  shelf_height_ = 0;
  cursor_x_ = 0;
  full_ = false;
}

void GlyphAtlas::BeginFrame() {
  if (full_) Clear();
}

std::optional<GlyphAtlas::Place> GlyphAtlas::Find(const Font& font, int glyph, int size) {
  const Key key{&font, glyph, size};
  // Looked up before the full check, so glyphs already baked still draw for the rest of an
  // overflowing frame.
  if (auto found = places_.find(key); found != places_.end()) return found->second;
  if (full_) return std::nullopt;
  const Font::GlyphBox box = font.BoxOf(glyph, static_cast<float>(size));
  if (box.empty()) {
    // Blanks are remembered as well, which spares measuring them again.
    places_[key] = std::nullopt;
    return std::nullopt;
  }
  const int width = box.x1 - box.x0;
  const int height = box.y1 - box.y0;
  const int side_x = texture_->width, side_y = texture_->height;
  // With side 1024, cursor 1000 and width 24, the sum is 1025, so the glyph opens a new shelf
  // below the tallest glyph of this one.
  if (cursor_x_ + width + kPadding > side_x) {
    shelf_y_ += shelf_height_ + kPadding;
    shelf_height_ = 0;
    cursor_x_ = 0;
  }
  if (width + kPadding > side_x || shelf_y_ + height + kPadding > side_y) {
    // No entry is stored for this glyph, so it gets a new try after the atlas is cleared.
    full_ = true;
    return std::nullopt;
  }
  const std::vector<unsigned char> coverage = font.Render(glyph, static_cast<float>(size), box);
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const std::size_t texel = (static_cast<std::size_t>(shelf_y_ + kPadding + row) * side_x +
                                 cursor_x_ + kPadding + column) *
                                4;
      texture_->pixels[texel + 3] = coverage[static_cast<std::size_t>(row) * width + column];
    }
  }
  ++texture_->version;
  const float left = static_cast<float>(cursor_x_ + kPadding);
  const float top = static_cast<float>(shelf_y_ + kPadding);
  const Place place{left / side_x, top / side_y, (left + width) / side_x, (top + height) / side_y};
  places_[key] = place;
  cursor_x_ += width + kPadding;
  shelf_height_ = std::max(shelf_height_, height);
  return place;
}

GlyphAtlas& SharedGlyphAtlas() {
  static GlyphAtlas atlas;
  return atlas;
}

}  // namespace vork
