#pragma once

#include "platform/ui/selectable.h"
#include "platform/ui/ui_action.h"
#include "platform/ui/ui_geometry.h"
#include "platform/ui/ui_rect.h"

namespace vork {

enum class SliderDirection { kLeftToRight, kRightToLeft, kBottomToTop, kTopToBottom };

/// A value between `minValue` and `maxValue`, chosen by pressing or dragging along the slider.
/// Setting a value clamps it to the range (and rounds it to a whole number with
/// `wholeNumbers`); a value that then differs from the one held runs the change action, the
/// same value does not. The fill rectangle grows from the start to the value, and the handle
/// sits at the value.
class Slider : public Selectable, public DragHandler {
  VORK_COMPONENT(Slider)

 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  float value = 0;
  SliderDirection direction = SliderDirection::kLeftToRight;
  /// Stretched from the start of its parent to the value.
  ComponentRef<UiRect> fillRect;
  /// Placed at the value along its parent, which is the area that takes presses.
  ComponentRef<UiRect> handleRect;
  UiAction<float> onValueChanged;

  static void Describe(TypeBuilder<Slider>& t);

  void SetValue(float new_value);
  void SetValueWithoutNotify(float new_value);
  /// Where the value lies in the range, 0..1.
  float normalizedValue() const;
  void SetNormalizedValue(float fraction);
  /// What a player's drag does: sets the value when the slider is interactable; false when not.
  bool MoveTo(float new_value);
  /// The value as the slider would hold it.
  float Clamped(float raw) const;

  void OnPointerDown(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  /// Left and right keys step along the slider: 1 with whole numbers, else a tenth of the range.
  bool Nudge(int direction) override;
  void UiStep() override;

 private:
  bool Set(float new_value, bool notify);
  UiRect& PressArea();
  bool Horizontal() const;
  bool Reversed() const;
  void DragTo(UiVector position);
  void ShowValue();

  UiVector grab_offset_;  // (pixels) where on the handle it was taken
};

}  // namespace vork
