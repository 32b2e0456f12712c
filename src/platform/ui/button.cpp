/*
 * Funnels clicks and direct presses into one action, which runs only if the button is interactable
 * at that moment.
 */
#include "platform/ui/button.h"

namespace vork {

void Button::Describe(TypeBuilder<Button>& t) {
  DescribeSelectable(t);
  t.Operation("Press", &Button::Press);
}

void Button::Press() {
  if (!IsInteractable()) return;
  onClick.Run();
}

void Button::OnPointerClick(const PointerEvent& event) {
  (void)event;
  Press();
}

}  // namespace vork
