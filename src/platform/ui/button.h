#pragma once

#include "platform/ui/selectable.h"
#include "platform/ui/ui_action.h"

namespace vork {

/// A control that runs its action when pressed: a pointer down and up on it, Enter while it is
/// selected, or Press() itself. Nothing happens while it is not interactable.
class Button : public Selectable, public PointerClickHandler {
  VORK_COMPONENT(Button)

 public:
  UiAction<> onClick;

  static void Describe(TypeBuilder<Button>& t);

  void Press();
  void Submit() override { Press(); }
  void OnPointerClick(const PointerEvent& event) override;
};

}  // namespace vork
