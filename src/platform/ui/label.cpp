/*
 * Turns a label's text into textured quads. Place finds the font, the screen box and a whole pixel
 * size, then lays the text out; ScreenLayout exposes that layout, and Draw looks each glyph up in
 * the shared atlas and emits one quad for it. Sizes are given in canvas units and converted to
 * pixels in PixelSize, so text is laid out and baked at the size it is shown.
 */
#include "platform/ui/label.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/glyph_atlas.h"
#include "platform/ui/ui_rect.h"

namespace vork {

void Label::Describe(TypeBuilder<Label>& t) {
  t.Field("text", &Label::text)
      .Field("color", &Label::color)
      .Field("fontSize", &Label::fontSize)
      .Field("bold", &Label::bold)
      .Field("alignment", &Label::alignment)
      .Field("lineSpacing", &Label::lineSpacing)
      .Field("wrap", &Label::wrap)
      .Field("bestFit", &Label::bestFit)
      .Field("raycastTarget", &Label::raycastTarget)
      .Operation("SetText", &Label::SetText)
      .Operation("CrossFadeAlpha", &Label::CrossFadeAlpha);
}

const Font* Label::font() const {
  return GameFonts().Get(bold ? FontStyle::kBold : FontStyle::kRegular);
}

TextStyle Label::StyleAt(float pixel_size) const {
  TextStyle style;
  style.size = pixel_size;
  style.alignment = alignment;
  // A script can write any number to the field, so a non-finite spacing falls back to 1 before it
  // reaches the layout.
  style.line_spacing = std::isfinite(lineSpacing) ? lineSpacing : 1;
  style.wrap = wrap;
  return style;
}

UiVector Label::PreferredSize() const {
  const Font* face = font();
  if (!face) return {};
  // fontSize is used unscaled as the pixel size, which makes the result canvas units.
  TextStyle style = StyleAt(static_cast<float>(std::max(1, fontSize)));
  style.wrap = false;
  return MeasureText(*face, text, style, 0);
}

// Returns a whole number from 1 to Font::kMaxSize: fontSize 14 at 1.5 pixels per unit gives 21.
// Place relies on this when it casts the size to int for the atlas.
float Label::PixelSize(const Font& face, const UiBox& box, float pixels_per_unit) const {
  auto pixels = [pixels_per_unit](int units) {
    return std::clamp(std::round(static_cast<float>(units) * pixels_per_unit), 1.0f,
                      Font::kMaxSize);
  };
  if (!bestFit) return pixels(std::max(1, fontSize));
  // Taking the lesser of the two limits keeps a minSize above maxSize from inverting the range;
  // the loop is then skipped and maxSize is used.
  const float smallest = pixels(std::max(1, std::min(minSize, maxSize)));
  // Limits of 10 and 40 at 2 pixels per unit try 80, 79 and so on down to 21. Size 20 is returned
  // unmeasured, so text may still overflow there. Each try measures the whole text, which makes
  // long texts costly.
  for (float size = pixels(std::max(1, maxSize)); size > smallest; size -= 1) {
    const UiVector needed = MeasureText(face, text, StyleAt(size), box.width);
    if (needed.x <= box.width && needed.y <= box.height) return size;
  }
  return smallest;
}

std::optional<Label::Placed> Label::Place() {
  const Font* face = font();
  if (!face || text.empty()) return std::nullopt;
  const std::optional<UiBox> box = rect().ScreenBox();
  if (!box) return std::nullopt;
  const float size = PixelSize(*face, *box, PixelsPerUnit(*box));
  return Placed{LayOutText(*face, text, StyleAt(size), *box), static_cast<int>(size)};
}

std::optional<TextLayout> Label::ScreenLayout() {
  std::optional<Placed> placed = Place();
  if (!placed) return std::nullopt;
  return std::move(placed->layout);
}

void Label::Draw(std::vector<UiQuad>& out) {
  const Color shown = DisplayedColor();
  // Checked before Place, so a fully faded label costs no layout.
  if (shown.a <= 0) return;
  const std::optional<Placed> placed = Place();
  if (!placed) return;
  const Font& face = *font();
  GlyphAtlas& atlas = SharedGlyphAtlas();
  for (const PlacedGlyph& glyph : placed->layout.glyphs) {
    const std::optional<GlyphAtlas::Place> place = atlas.Find(face, glyph.glyph, placed->size);
    // Blank glyphs and those the full atlas could not take are skipped; the others keep their
    // positions, which the layout has already fixed.
    if (!place) continue;
    UiQuad quad;
    quad.box = glyph.box;
    quad.color = shown;
    quad.texture = atlas.texture();
    quad.u0 = place->u0;
    quad.v0 = place->v0;
    quad.u1 = place->u1;
    quad.v1 = place->v1;
    out.push_back(std::move(quad));
  }
}

}  // namespace vork
