#pragma once

#include <optional>
#include <vector>

#include "platform/math/color.h"
#include "platform/scene/component.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_events.h"

namespace vork {

class UiRect;

enum class SelectionState { kNormal, kHighlighted, kPressed, kSelected, kDisabled };

/// The tints of a control's target graphic in each state.
struct ColorBlock {
  Color normal = Color::White();
  Color highlighted{0.96f, 0.96f, 0.96f, 1};
  Color pressed{0.78f, 0.78f, 0.78f, 1};
  Color selected{0.96f, 0.96f, 0.96f, 1};
  Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
  float multiplier = 1;        // scales every tint [Limit: >= 0]
  float fade_duration = 0.1f;  // (s) real time, so menus react in the pause too
};

/// What buttons, sliders and check boxes share: the interactable flag, the state a pointer or
/// the keyboard puts them in (hovered, pressed, selected), and the tint of their target
/// graphic for that state.
class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
 public:
  bool interactable = true;
  /// The graphic tinted by state; when empty, the first graphic on the control's own object.
  ComponentRef<Graphic> targetGraphic;
  ColorBlock colors;

  /// Interactable, enabled and active: a player can use it now.
  bool IsInteractable() const;
  void SetInteractable(bool value) { interactable = value; }
  SelectionState state() const;
  bool IsSelected() const { return selected_; }
  Graphic* TargetGraphic() const;
  UiRect& rect();

  /// The keyboard's Enter on the selected control.
  virtual void Submit() {}
  /// Left (-1) or right (+1) on the selected control; true when the control used the key.
  virtual bool Nudge(int direction) {
    (void)direction;
    return false;
  }
  /// Once a frame from the user interface: forgets pointers when the control is switched off
  /// and tints the target graphic when the state changed.
  virtual void UiStep();

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerExit(const PointerEvent& event) override;

 protected:
  void Created() override;
  template <class T>
  static void DescribeSelectable(TypeBuilder<T>& t) {
    t.Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Operation("SetInteractable", &Selectable::SetInteractable);
  }

 private:
  friend class EventSystem;

  Color TintFor(SelectionState state) const;

  std::vector<int> hovering_;  // pointer ids over the control
  std::vector<int> pressing_;  // pointer ids that went down on it and are still down
  bool selected_ = false;      // the keyboard's selection; the event system sets it
  std::optional<SelectionState> shown_;
};

}  // namespace vork
