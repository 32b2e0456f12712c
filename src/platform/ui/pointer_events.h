#pragma once

#include "platform/scene/object_ref.h"
#include "platform/ui/ui_geometry.h"

namespace vork {

/// The mouse's pointer id; touches use their finger ids (0 and up).
constexpr int kMousePointerId = -1;

/// What a control learns about a pointer from the event system.
struct PointerEvent {
  int pointer_id = kMousePointerId;
  UiVector position;        // (pixels) from the bottom-left corner of the screen
  UiVector delta;           // (pixels) moved since the pointer's previous event
  UiVector press_position;  // (pixels) where the pointer went down
  ObjectRef pressed;        // the object that took the pointer down, if any
};

// Components take part in pointer events by implementing these. The event system gives each
// event to the topmost raycast target under the pointer, or to the nearest ancestor of it that
// has a component handling that event; every enabled handler on that object gets it.

class PointerDownHandler {
 public:
  virtual void OnPointerDown(const PointerEvent& event) = 0;

 protected:
  ~PointerDownHandler() = default;
};

/// Goes to the object that took the pointer down, wherever the pointer is released.
class PointerUpHandler {
 public:
  virtual void OnPointerUp(const PointerEvent& event) = 0;

 protected:
  ~PointerUpHandler() = default;
};

/// Down and up on the same control.
class PointerClickHandler {
 public:
  virtual void OnPointerClick(const PointerEvent& event) = 0;

 protected:
  ~PointerClickHandler() = default;
};

class PointerEnterHandler {
 public:
  virtual void OnPointerEnter(const PointerEvent& event) = 0;

 protected:
  ~PointerEnterHandler() = default;
};

class PointerExitHandler {
 public:
  virtual void OnPointerExit(const PointerEvent& event) = 0;

 protected:
  ~PointerExitHandler() = default;
};

/// Every frame in which a held pointer moves; it stays with the control that was under the
/// pointer when it went down, even after the pointer has left that control.
class DragHandler {
 public:
  virtual void OnDrag(const PointerEvent& event) = 0;

 protected:
  ~DragHandler() = default;
};

class BeginDragHandler {
 public:
  virtual void OnBeginDrag(const PointerEvent& event) = 0;

 protected:
  ~BeginDragHandler() = default;
};

class EndDragHandler {
 public:
  virtual void OnEndDrag(const PointerEvent& event) = 0;

 protected:
  ~EndDragHandler() = default;
};

}  // namespace vork
