#pragma once

#include <optional>

#include "platform/ui/selectable.h"
#include "platform/ui/ui_action.h"

namespace vork {

/// An on/off control. A press flips it; setting it to a value that differs from the one it
/// holds runs its change action, setting the same value does not. The check mark shows while
/// it is on.
class CheckBox : public Selectable, public PointerClickHandler {
  VORK_COMPONENT(CheckBox)

 public:
  bool isOn = false;
  /// The check mark: fully shown while on, hidden (alpha 0) while off.
  ComponentRef<Graphic> graphic;
  UiAction<bool> onValueChanged;

  static void Describe(TypeBuilder<CheckBox>& t);

  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  /// What a press does: flips the box when it is interactable.
  void Toggle();
  void Submit() override { Toggle(); }
  void OnPointerClick(const PointerEvent& event) override;
  void UiStep() override;

 protected:
  void Created() override;

 private:
  void ShowMark();

  std::optional<bool> mark_shown_;
  const Graphic* marked_ = nullptr;  // the mark that mark_shown_ speaks of
};

}  // namespace vork
