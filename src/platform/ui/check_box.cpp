/*
 * Keeps an on/off value and shows it through the alpha of a mark. A change updates the mark before
 * the action runs, so handlers find both settled.
 */
#include "platform/ui/check_box.h"

#include "platform/ui/graphic.h"

namespace vork {

void CheckBox::Describe(TypeBuilder<CheckBox>& t) {
  DescribeSelectable(t);
  t.Field("isOn", &CheckBox::isOn)
      .Field("graphic", &CheckBox::graphic)
      .Operation("SetIsOn", &CheckBox::SetIsOn)
      .Operation("SetIsOnWithoutNotify", &CheckBox::SetIsOnWithoutNotify)
      .Operation("Toggle", &CheckBox::Toggle);
}

void CheckBox::Created() {
  Selectable::Created();
  ShowMark();
}

void CheckBox::SetIsOn(bool on) {
  if (on == isOn) return;
  isOn = on;
  ShowMark();
  onValueChanged.Run(isOn);
}

void CheckBox::SetIsOnWithoutNotify(bool on) {
  isOn = on;
  ShowMark();
}

void CheckBox::Toggle() {
  if (!IsInteractable()) return;
  SetIsOn(!isOn);
}

void CheckBox::OnPointerClick(const PointerEvent& event) {
  (void)event;
  Toggle();
}

void CheckBox::UiStep() {
  Selectable::UiStep();
  // Picks up isOn or graphic when they were assigned directly, past the setters.
  ShowMark();
}

void CheckBox::ShowMark() {
  Graphic* mark = graphic.get();
  // A different mark is set even if isOn stayed the same.
  if (!mark || (mark == marked_ && mark_shown_ == isOn)) return;
  mark->CrossFadeAlpha(isOn ? 1.0f : 0.0f, 0, true);
  mark_shown_ = isOn;
  marked_ = mark;
}

}  // namespace vork
