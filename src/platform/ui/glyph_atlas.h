#pragma once

#include <map>
#include <memory>
#include <optional>
#include <tuple>

#include "platform/ui/ui_draw_list.h"

namespace vork {

class Font;

/// The pictures of the glyphs that labels show, packed into one texture: white, with the
/// glyph's coverage as alpha. Glyphs are baked on first use at each whole pixel size.
class GlyphAtlas {
 public:
  explicit GlyphAtlas(int side = 1024);  // (pixels) the square texture's side

  /// Texture coordinates, v from the top row.
  struct Place {
    float u0, v0, u1, v1;
  };
  /// The glyph's place, baked now if need be; nothing for a blank glyph or when the atlas is
  /// full (it then starts afresh at the next BeginFrame, so that a frame never mixes places
  /// from before and after).
  std::optional<Place> Find(const Font& font, int glyph, int size);
  /// Starts afresh when the last frame overflowed; the UI calls it before each draw list.
  void BeginFrame();

  UiTextureRef texture() const { return texture_; }
  std::size_t glyph_count() const { return places_.size(); }

 private:
  using Key = std::tuple<const Font*, int, int>;  // font, glyph, size (pixels)

  void Clear();

  std::shared_ptr<UiTexture> texture_;
  std::map<Key, std::optional<Place>> places_;
  int shelf_y_ = 0;       // (pixels) top of the shelf being filled
  int shelf_height_ = 0;  // (pixels)
  int cursor_x_ = 0;      // (pixels) next free column on the shelf
  bool full_ = false;
};

/// The atlas that every label of the game shares; main thread only.
GlyphAtlas& SharedGlyphAtlas();

}  // namespace vork
