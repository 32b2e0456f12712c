/*
 * Derives a control's state from the pointers over it, the pointers pressing it and the keyboard
 * selection, and tints its target graphic to match. The pointer handlers only edit the two id
 * lists; UiStep later compares the resulting state with the one last shown and starts a fade when
 * they differ.
 */
#include "platform/ui/selectable.h"

#include <algorithm>

#include "platform/scene/scene.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace vork {
namespace {

// Keeps each id at most once, so repeated events for one pointer do not pile up.
void AddId(std::vector<int>& ids, int id) {
  if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

}  // namespace

void Selectable::Created() {
  scene().Service<UiSystem>().Add(*this);
  UiStep();
}

bool Selectable::IsInteractable() const {
  return interactable && IsActiveAndEnabled();
}

Graphic* Selectable::TargetGraphic() const {
  if (Graphic* target = targetGraphic.get()) return target;
  return object().GetComponent<Graphic>();
}

UiRect& Selectable::rect() {
  return RectOf(object());
}

// The order of the tests is the priority: disabled, pressed, selected, highlighted, normal.
// Pressed needs one and the same pointer in both lists, so dragging off the control drops the
// pressed look and coming back restores it.
SelectionState Selectable::state() const {
  if (!IsInteractable()) return SelectionState::kDisabled;
  const bool pressed_inside = std::any_of(pressing_.begin(), pressing_.end(), [this](int id) {
    return std::find(hovering_.begin(), hovering_.end(), id) != hovering_.end();
  });
  if (pressed_inside) return SelectionState::kPressed;
  if (selected_) return SelectionState::kSelected;
  if (!hovering_.empty()) return SelectionState::kHighlighted;
  return SelectionState::kNormal;
}

Color Selectable::TintFor(SelectionState state) const {
  Color tint = colors.normal;
  switch (state) {
    case SelectionState::kNormal:
      break;
    case SelectionState::kHighlighted:
      tint = colors.highlighted;
      break;
    case SelectionState::kPressed:
      tint = colors.pressed;
      break;
    case SelectionState::kSelected:
      tint = colors.selected;
      break;
    case SelectionState::kDisabled:
      tint = colors.disabled;
      break;
  }
  // A negative or NaN multiplier becomes 0. Alpha is scaled along with the colour: multiplier 0.5
  // halves the opacity too.
  const float scale = std::max(0.0f, colors.multiplier);
  return {tint.r * scale, tint.g * scale, tint.b * scale, tint.a * scale};
}

void Selectable::UiStep() {
  if (!IsActiveAndEnabled()) {
    // Ids kept through a switch-off could show a hover or press that has since ended.
    hovering_.clear();
    pressing_.clear();
  }
  const SelectionState now = state();
  if (shown_ == now) return;
  Graphic* target = TargetGraphic();
  // shown_ stays as it was without a target, so the tint is tried again on the next step.
  if (!target) return;
  // The first tint is set at once; later ones fade in real time.
  const float duration = shown_ ? colors.fade_duration : 0;
  target->CrossFadeColor(TintFor(now), duration, true, true);
  shown_ = now;
}

void Selectable::OnPointerDown(const PointerEvent& event) {
  if (!IsInteractable()) return;
  AddId(pressing_, event.pointer_id);
}

// Works even when the control is not interactable; otherwise a control disabled during a press
// would keep the id and look pressed once enabled again.
void Selectable::OnPointerUp(const PointerEvent& event) {
  std::erase(pressing_, event.pointer_id);
}

void Selectable::OnPointerEnter(const PointerEvent& event) {
  AddId(hovering_, event.pointer_id);
}

void Selectable::OnPointerExit(const PointerEvent& event) {
  std::erase(hovering_, event.pointer_id);
}

}  // namespace vork
