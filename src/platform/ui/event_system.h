#pragma once

#include <map>
#include <vector>

#include "platform/scene/component.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_geometry.h"

namespace vork {

class Graphic;
class UiSystem;

/// Turns the pointers and keys of each frame into events for the controls of the screen-space
/// canvases. A pointer's down goes to the topmost raycast target under it (canvases by sorting
/// order, then later siblings over earlier ones and children over parents) or to the nearest
/// ancestor that handles it; its drags and its up follow the object that took the down, with
/// the pointer's id, wherever the pointer goes. The mouse is pointer −1 and each touch its
/// finger id, so several fingers work several controls at once.
///
/// The keyboard: Tab selects the next interactable control in reading order, the arrows move
/// the selection to the nearest control that way (left and right move a selected slider
/// instead), Enter presses the selected control. A pointer going down ends the selection.
class EventSystem {
 public:
  explicit EventSystem(UiSystem& ui);

  /// Reads this frame's touches, mouse and keys from Input and delivers their events.
  void Process();

  /// The topmost enabled raycast target under a screen point, or null.
  Graphic* Raycast(UiVector position) const;

  // Pointers driven directly (automation, tests); positions in screen pixels.
  void PointerDown(int pointer_id, UiVector position);
  void PointerMove(int pointer_id, UiVector position);
  void PointerUp(int pointer_id, UiVector position);
  /// Down and up at once at one place, as a quick tap; the pointer then leaves the screen.
  void Tap(UiVector position, int pointer_id = kMousePointerId);
  /// Whether the pointer is down (and so has a control it drags).
  bool IsPointerDown(int pointer_id) const;
  /// The object that took the pointer's down, while it is down.
  SceneObject* PressedBy(int pointer_id) const;

  Selectable* selected() const { return selected_.get(); }
  /// Selects a control for the keyboard (null ends the selection).
  void SetSelected(Selectable* control);
  bool keyboardNavigation = true;

 private:
  struct Pointer {
    int id = 0;
    bool down = false;
    UiVector position;
    UiVector press_position;
    ObjectRef press;  // gets the up
    ObjectRef click;  // gets the click when the up lands on it again
    ObjectRef drag;   // gets the drags
    bool dragging = false;
    std::vector<ObjectRef> hovered;  // the object under the pointer and its ancestors
  };

  Pointer& Find(int pointer_id);
  const Pointer* Lookup(int pointer_id) const;
  PointerEvent EventOf(const Pointer& pointer, UiVector delta = {}) const;
  SceneObject* HitObject(UiVector position) const;
  void Hover(Pointer& pointer, SceneObject* over);
  void Leave(Pointer& pointer);

  void ProcessTouches();
  void ProcessMouse();
  void ProcessKeys();
  void Navigate(UiVector direction);
  void SelectNext();
  std::vector<Selectable*> Navigable() const;

  UiSystem& ui_;
  std::map<int, Pointer> pointers_;  // a map, so that a handler's calls leave references valid
  ComponentRef<Selectable> selected_;
};

}  // namespace vork
