/*
 * Maps a value range onto a track and back. Pointer positions pass through DragTo and
 * SetNormalizedValue, keys through Nudge, and both end in Set, which clamps, stores, shows and
 * notifies in that order. ShowValue turns the value into anchors for the fill and the handle, and
 * UiStep repeats it every frame, so fields written directly show up as well.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/refusal.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/ui_rect.h"

namespace vork {

void Slider::Describe(TypeBuilder<Slider>& t) {
  DescribeSelectable(t);
  t.Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("value", &Slider::value)
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Operation("SetValue", &Slider::SetValue)
      .Operation("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
}

// Accepts a range given backwards, since std::clamp requires low <= high. Halves go to the even
// neighbour in the default rounding mode: 2.5 becomes 2 and 3.5 becomes 4.
float Slider::Clamped(float raw) const {
  const float low = std::min(minValue, maxValue);
  const float high = std::max(minValue, maxValue);
  float clamped = std::clamp(raw, low, high);
  if (wholeNumbers) clamped = std::nearbyint(clamped);
  return clamped;
}

// Returns false only for a refused non-finite value. An unchanged value counts as success but does
// not notify.
bool Slider::Set(float new_value, bool notify) {
  if (!std::isfinite(new_value)) {
    Refuse(*this, "non-finite value refused");
    return false;
  }
  const float clamped = Clamped(new_value);
  if (clamped == value) {
    ShowValue();
    return true;
  }
  value = clamped;
  ShowValue();
  // Runs last, so a listener that reads the slider finds the new value already stored and shown.
  if (notify) onValueChanged.Run(value);
  return true;
}

void Slider::SetValue(float new_value) {
  Set(new_value, true);
}
void Slider::SetValueWithoutNotify(float new_value) {
  Set(new_value, false);
}

float Slider::normalizedValue() const {
  // Equal limits would divide by zero. A backwards range works: from 10 to 0, value 7.5 gives -2.5
  // / -10 = 0.25.
  if (minValue == maxValue || !std::isfinite(value)) return 0;
  return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float fraction) {
  if (!std::isfinite(fraction)) return;
  SetValue(minValue + (maxValue - minValue) * std::clamp(fraction, 0.0f, 1.0f));
}

// Unlike SetValue, this respects the interactable state.
bool Slider::MoveTo(float new_value) {
  if (!IsInteractable()) return false;
  return Set(new_value, true);
}

bool Slider::Horizontal() const {
  return direction == SliderDirection::kLeftToRight || direction == SliderDirection::kRightToLeft;
}

bool Slider::Reversed() const {
  return direction == SliderDirection::kRightToLeft || direction == SliderDirection::kTopToBottom;
}

// The parent's rectangle is the track. The handle's or fill's own rectangle would not do, as
// ShowValue changes it with the value.
UiRect& Slider::PressArea() {
  for (UiRect* part : {handleRect.get(), fillRect.get()}) {
    if (part && part->object().parent()) return RectOf(*part->object().parent());
  }
  return rect();
}

void Slider::OnPointerDown(const PointerEvent& event) {
  Selectable::OnPointerDown(event);
  if (!IsInteractable()) return;
  // Cleared first, so a press on the bare track does not reuse the offset of an earlier grab.
  grab_offset_ = {};
  // Taken by the handle itself, the handle keeps its place under the pointer instead of
  // jumping its centre there.
  if (UiRect* handle = handleRect.get()) {
    const std::optional<UiBox> box = handle->ScreenBox();
    // Grabbed at x 206 with its centre at 200, the handle stores 6; DragTo subtracts it and the
    // value stays put.
    if (box && box->Contains(event.position)) grab_offset_ = event.position - box->centre();
  }
  DragTo(event.position);
}

void Slider::OnDrag(const PointerEvent& event) {
  if (!IsInteractable()) return;
  DragTo(event.position);
}

void Slider::DragTo(UiVector position) {
  const std::optional<UiBox> area = PressArea().ScreenBox();
  if (!area) return;
  const UiVector at = position - grab_offset_;
  const float length = Horizontal() ? area->width : area->height;
  if (length <= 0) return;
  // On a track from x 100 with width 200, position 150 gives 0.25, or 0.75 when reversed.
  // Positions count up from the bottom of the screen, so top-to-bottom is the reversed vertical
  // direction. Points beyond the ends are clamped in SetNormalizedValue.
  float fraction = Horizontal() ? (at.x - area->x) / length : (at.y - area->y) / length;
  if (Reversed()) fraction = 1 - fraction;
  SetNormalizedValue(fraction);
}

// A vertical slider leaves the key unused. For a range of 0 to 1, right moves 0.5 to 0.6, or to
// 0.4 when reversed, so the handle follows the arrow. At an end the key still counts as used.
bool Slider::Nudge(int step_direction) {
  if (!IsInteractable() || !Horizontal()) return false;
  const float step = wholeNumbers ? 1 : (maxValue - minValue) * 0.1f;
  const float sign = Reversed() ? -1.0f : 1.0f;
  SetValue(value + sign * static_cast<float>(step_direction) * step);
  return true;
}

void Slider::UiStep() {
  Selectable::UiStep();
  ShowValue();
}

void Slider::ShowValue() {
  const float fraction = normalizedValue();
  // At fraction 0.25 the fill spans 0 to 0.25 with the handle at 0.25; reversed, it spans 0.75 to
  // 1 with the handle at 0.75.
  const float from = Reversed() ? 1 - fraction : 0;
  const float to = Reversed() ? 1 : fraction;
  const float at = Reversed() ? 1 - fraction : fraction;
  if (UiRect* fill = fillRect.get()) {
    if (Horizontal()) {
      fill->SetAnchors({from, 0}, {to, 1});
    } else {
      fill->SetAnchors({0, from}, {1, to});
    }
  }
  if (UiRect* handle = handleRect.get()) {
    if (Horizontal()) {
      handle->SetAnchors({at, 0}, {at, 1});
    } else {
      handle->SetAnchors({0, at}, {1, at});
    }
  }
}

}  // namespace vork
