#pragma once

#include <optional>
#include <string>

#include "platform/ui/font.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text_layout.h"

namespace vork {

/// Text in a user-interface rectangle, in DejaVu Sans: lines broken at "\n" (and wrapped at
/// the width unless `wrap` is off), aligned in the rectangle, in `color`. Without a font on
/// the machine the label keeps its text and draws nothing.
class Label : public Graphic {
  VORK_COMPONENT(Label)

 public:
  Label() { raycastTarget = false; }  // text on a button must not take its presses

  std::string text;
  int fontSize = 14;  // (canvas units) em size [Limit: >= 1]
  bool bold = false;
  TextAnchor alignment = TextAnchor::kUpperLeft;
  float lineSpacing = 1;  // times the font's distance between baselines
  bool wrap = true;
  /// Picks the largest size from maxSize down to minSize at which the text fits.
  bool bestFit = false;
  int minSize = 10;  // (canvas units)
  int maxSize = 40;  // (canvas units)

  static void Describe(TypeBuilder<Label>& t);

  void SetText(std::string value) { text = std::move(value); }
  const Font* font() const;
  /// (canvas units) What the text takes at `fontSize` without wrapping; zero without a font.
  UiVector PreferredSize() const;
  /// The text as it is drawn now, in screen pixels; nothing without a font or off screen.
  std::optional<TextLayout> ScreenLayout();
  void Draw(std::vector<UiQuad>& out) override;

 private:
  struct Placed {
    TextLayout layout;
    int size = 0;  // (pixels)
  };
  std::optional<Placed> Place();
  TextStyle StyleAt(float pixel_size) const;
  float PixelSize(const Font& font, const UiBox& box, float pixels_per_unit) const;
};

template <>
struct ValueTraits<TextAnchor> {
  static ValueKind Kind() { return {ValueType::kInt}; }
  static Value To(TextAnchor anchor) { return Value(static_cast<std::int32_t>(anchor)); }
  static bool From(const Value& value, TextAnchor& out) {
    const std::int32_t* held = value.as<std::int32_t>();
    if (!held || *held < 0 || *held > 8) return false;
    out = static_cast<TextAnchor>(*held);
    return true;
  }
};

}  // namespace vork
