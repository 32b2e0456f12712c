#pragma once

#include <optional>
#include <vector>

#include "platform/math/color.h"
#include "platform/scene/component.h"
#include "platform/ui/ui_draw_list.h"

namespace vork {

class UiRect;

/// Something drawn in a user-interface rectangle: an image or a label. It shows `color` tinted
/// by a fade colour that the cross-fades move (white while nothing faded it), and takes
/// pointers when it is a raycast target.
class Graphic : public Component {
 public:
  Color color = Color::White();
  /// Takes pointers: the event system finds the topmost enabled raycast target under a pointer.
  bool raycastTarget = true;

  /// `color` multiplied by the fade colour: what is drawn.
  Color DisplayedColor() const;
  Color fadeColor() const { return fade_color_; }
  bool fading() const { return fade_.has_value(); }

  /// Moves the fade colour to `target` over `duration` seconds of game time, or of real time
  /// with `ignore_time_scale` (so it runs on while the game is paused). Without `use_alpha`
  /// the fade colour keeps its alpha, without `use_rgb` its red, green and blue. A fade that is
  /// running is replaced; one asked for while the object is inactive, or with a duration of 0,
  /// ends at once. Deactivating the object stops a fade where it is.
  void CrossFadeColor(Color target, float duration, bool ignore_time_scale, bool use_alpha,
                      bool use_rgb = true);
  void CrossFadeAlpha(float alpha, float duration, bool ignore_time_scale);
  /// Advances a running fade; the user interface calls it every frame.
  void AdvanceFade(float game_seconds, float real_seconds);

  UiRect& rect();
  /// Appends what this graphic draws this frame (it is active, enabled and on screen).
  virtual void Draw(std::vector<UiQuad>& out) = 0;

 protected:
  void Created() override;
  /// (pixels per canvas unit) How large this graphic's rectangle is drawn, from its box.
  float PixelsPerUnit(const UiBox& box);

 private:
  struct Fade {
    Color from, to;
    float duration = 0;  // (s)
    float elapsed = 0;   // (s)
    bool real_time = false;
    bool rgb = true;
    bool alpha = true;
  };
  void ApplyFade(float fraction);

  Color fade_color_ = Color::White();
  std::optional<Fade> fade_;
};

/// Channel-wise product.
constexpr Color Tint(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace vork
