/*
 * Gives drawn components their tint and their timed colour fades. CrossFadeColor records a start,
 * a target and the channels to move; AdvanceFade adds time each frame and ApplyFade writes the
 * blend into fade_color_. DisplayedColor multiplies that into `color`, which fades leave
 * untouched.
 */
#include "platform/ui/graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/refusal.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace vork {

void Graphic::Created() {
  scene().Service<UiSystem>().Add(*this);
}

Color Graphic::DisplayedColor() const {
  return Tint(color, fade_color_);
}

UiRect& Graphic::rect() {
  return RectOf(object());
}

// A box 60 pixels high for a rectangle of 30 units gives 2. Width serves when the height is near
// zero, and the root canvas's scale when both are, which avoids dividing by zero.
float Graphic::PixelsPerUnit(const UiBox& box) {
  const UiVector size = rect().size();
  if (std::abs(size.y) > 1e-6f) return box.height / std::abs(size.y);
  if (std::abs(size.x) > 1e-6f) return box.width / std::abs(size.x);
  const Canvas* canvas = Canvas::RootOf(object());
  return canvas ? canvas->EffectiveScaleFactor() : 1;
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignore_time_scale, bool use_alpha,
                             bool use_rgb) {
  if (!use_rgb && !use_alpha) return;
  if (!std::isfinite(duration)) {
    Refuse(*this, "non-finite fade duration refused");
    return;
  }
  // Starting from the current fade colour lets a replaced fade continue without a jump.
  Fade fade{fade_color_, target, duration, 0, ignore_time_scale, use_rgb, use_alpha};
  fade_ = fade;
  if (duration <= 0 || !object().ActiveInHierarchy()) ApplyFade(1);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignore_time_scale) {
  CrossFadeColor(Color(1, 1, 1, alpha), duration, ignore_time_scale, true, false);
}

void Graphic::AdvanceFade(float game_seconds, float real_seconds) {
  if (!fade_) return;
  if (!object().ActiveInHierarchy()) {
    fade_.reset();
    return;
  }
  fade_->elapsed += fade_->real_time ? real_seconds : game_seconds;
  // The division is sound because durations of zero or less were finished in CrossFadeColor and
  // never reach this point.
  ApplyFade(std::clamp(fade_->elapsed / fade_->duration, 0.0f, 1.0f));
}

void Graphic::ApplyFade(float fraction) {
  // The end uses the target itself, so no rounding from the interpolation remains.
  const Color blend = fraction >= 1 ? fade_->to : Color::Lerp(fade_->from, fade_->to, fraction);
  if (fade_->rgb) {
    fade_color_.r = blend.r;
    fade_color_.g = blend.g;
    fade_color_.b = blend.b;
  }
  if (fade_->alpha) fade_color_.a = blend.a;
  // Must come last: the lines above still read fade_.
  if (fraction >= 1) fade_.reset();
}

}  // namespace vork
