/*
 * Keeps one record per pointer and turns raw input, or direct calls, into enter, exit, down, drag,
 * up and click calls on scene objects. A down hit-tests the screen and fixes which objects get the
 * later up, click and drags; moves and the up then work from that record, whatever lies under the
 * pointer by then. Hover is tracked separately as a chain of objects, compared with the previous
 * chain at each step. Keys act on a single selected control, which a pointer going down clears.
 */
#include "platform/ui/event_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace vork {
namespace {

// The nearest object from `from` upwards with an enabled component handling H.
template <class H>
SceneObject* FindHandler(SceneObject* from) {
  // The search includes the starting object, and disabled handlers are passed over, so an enabled
  // one further up can still take the event. A null start gives null.
  for (SceneObject* at = from; at; at = at->parent()) {
    for (Component* component : at->components()) {
      if (component->IsActiveAndEnabled() && dynamic_cast<H*>(component)) return at;
    }
  }
  return nullptr;
}

// Every enabled handler of H on the object gets the call.
template <class H, class Call>
void Send(SceneObject* object, Call call) {
  // Lets callers pass the target of a reference without checking it for null first.
  if (!object) return;
  for (Component* component : object->components()) {
    if (!component->IsActiveAndEnabled()) continue;
    if (H* handler = dynamic_cast<H*>(component)) call(*handler);
  }
}

bool Holds(const std::vector<ObjectRef>& chain, const SceneObject* object) {
  return std::any_of(chain.begin(), chain.end(),
                     [object](const ObjectRef& ref) { return ref.get() == object; });
}

std::optional<UiVector> CentreOf(Selectable& control) {
  const std::optional<UiBox> box = control.rect().ScreenBox();
  if (!box) return std::nullopt;
  return box->centre();
}

}  // namespace

EventSystem::EventSystem(UiSystem& ui) : ui_(ui) {}

EventSystem::Pointer& EventSystem::Find(int pointer_id) {
  // Creates the record on first use, whereas Lookup leaves the map alone and gives null for an
  // unknown id.
  Pointer& pointer = pointers_[pointer_id];
  pointer.id = pointer_id;
  return pointer;
}

const EventSystem::Pointer* EventSystem::Lookup(int pointer_id) const {
  auto found = pointers_.find(pointer_id);
  return found == pointers_.end() ? nullptr : &found->second;
}

bool EventSystem::IsPointerDown(int pointer_id) const {
  const Pointer* pointer = Lookup(pointer_id);
  return pointer && pointer->down;
}

SceneObject* EventSystem::PressedBy(int pointer_id) const {
  const Pointer* pointer = Lookup(pointer_id);
  return pointer && pointer->down ? pointer->press.get() : nullptr;
}

PointerEvent EventSystem::EventOf(const Pointer& pointer, UiVector delta) const {
  PointerEvent event;
  event.pointer_id = pointer.id;
  event.position = pointer.position;
  event.delta = delta;
  event.press_position = pointer.press_position;
  event.pressed = pointer.press;
  return event;
}

Graphic* EventSystem::Raycast(UiVector position) const {
  // Both lists are walked from the back, where the topmost entries are, so the first box that
  // contains the point is the answer.
  const std::vector<Canvas*> canvases = ui_.ScreenCanvases();
  for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
    const std::vector<Graphic*> graphics = ui_.GraphicsOf(**canvas);
    for (auto graphic = graphics.rbegin(); graphic != graphics.rend(); ++graphic) {
      if (!(*graphic)->raycastTarget) continue;
      const std::optional<UiBox> box = (*graphic)->rect().ScreenBox();
      if (box && box->Contains(position)) return *graphic;
    }
  }
  return nullptr;
}

SceneObject* EventSystem::HitObject(UiVector position) const {
  Graphic* hit = Raycast(position);
  return hit ? &hit->object() : nullptr;
}

void EventSystem::Hover(Pointer& pointer, SceneObject* over) {
  std::vector<ObjectRef> chain;
  for (SceneObject* at = over; at; at = at->parent()) chain.push_back(at);
  // The new chain is stored before any handler runs, so a handler that looks at or moves this
  // pointer works from the current state.
  const std::vector<ObjectRef> before = std::exchange(pointer.hovered, chain);
  const PointerEvent event = EventOf(pointer);
  for (const ObjectRef& ref : before) {
    SceneObject* left = ref.get();
    // Only objects missing from the other chain are told. Moving from button A to button B in the
    // same panel sends A an exit and B an enter, while the panel, in both chains, hears nothing.
    // Exits run from the innermost object outwards, enters from the outermost inwards.
    if (left && !Holds(chain, left)) {
      Send<PointerExitHandler>(left, [&](PointerExitHandler& h) { h.OnPointerExit(event); });
    }
  }
  for (auto ref = chain.rbegin(); ref != chain.rend(); ++ref) {
    SceneObject* entered = ref->get();
    if (entered && !Holds(before, entered)) {
      Send<PointerEnterHandler>(entered, [&](PointerEnterHandler& h) { h.OnPointerEnter(event); });
    }
  }
}

void EventSystem::Leave(Pointer& pointer) {
  Hover(pointer, nullptr);
}

void EventSystem::PointerDown(int pointer_id, UiVector position) {
  // A pointer cannot go down twice; the first press ends (and a finger's entry goes with it).
  if (const Pointer* held = Lookup(pointer_id); held && held->down) {
    // Ends at its own last position, so the old press is not dragged to the new point.
    PointerUp(pointer_id, held->position);
  }
  // Fetched only now, because the up above erases a finger's record.
  Pointer& pointer = Find(pointer_id);
  // Cleared before the handlers run, so a control selected by one of them stays selected.
  SetSelected(nullptr);
  pointer.down = true;
  pointer.position = position;
  pointer.press_position = position;
  pointer.dragging = false;
  SceneObject* over = HitObject(position);
  // Runs before the press target is assigned, so the enter and exit events of this step carry no
  // pressed object from the new press.
  Hover(pointer, over);
  SceneObject* press = FindHandler<PointerDownHandler>(over);
  SceneObject* click = FindHandler<PointerClickHandler>(over);
  // An object that only handles clicks still counts as pressed, though no down is sent to it. The
  // press and click targets may differ when a child takes the down and its ancestor the click.
  pointer.press = press ? press : click;
  pointer.click = click;
  pointer.drag = FindHandler<DragHandler>(over);
  const PointerEvent event = EventOf(pointer);
  Send<PointerDownHandler>(press, [&](PointerDownHandler& h) { h.OnPointerDown(event); });
}

void EventSystem::PointerMove(int pointer_id, UiVector position) {
  Pointer& pointer = Find(pointer_id);
  const UiVector delta = position - pointer.position;
  pointer.position = position;
  // Done even without movement, since controls can move or vanish under a resting pointer. Drags,
  // in contrast, need a real change of position.
  Hover(pointer, HitObject(position));
  if (!pointer.down || delta == UiVector{}) return;
  SceneObject* drag = pointer.drag.get();
  if (!drag) return;
  const PointerEvent event = EventOf(pointer, delta);
  if (!pointer.dragging) {
    // The first movement of a press starts the drag, with no minimum distance. The same event goes
    // out as the begin and then as the first drag, so no movement is lost.
    pointer.dragging = true;
    Send<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(event); });
  }
  Send<DragHandler>(drag, [&](DragHandler& h) { h.OnDrag(event); });
}

void EventSystem::PointerUp(int pointer_id, UiVector position) {
  Pointer& pointer = Find(pointer_id);
  if (!pointer.down) return;
  // Delivers the last stretch of movement first, so hover and drags have reached the release point
  // before the up is sent.
  if (position != pointer.position) PointerMove(pointer_id, position);
  const PointerEvent event = EventOf(pointer);
  // Up, click and end of drag go out in this order while the pointer still counts as down, so
  // PressedBy answers inside these handlers.
  Send<PointerUpHandler>(pointer.press.get(), [&](PointerUpHandler& h) { h.OnPointerUp(event); });
  SceneObject* click = pointer.click.get();
  // The release must lead to the same click handler, not to the same graphic: pressing a button's
  // label and letting go on its background is still a click. Having dragged in between does not
  // cancel it.
  if (click && FindHandler<PointerClickHandler>(HitObject(position)) == click) {
    Send<PointerClickHandler>(click, [&](PointerClickHandler& h) { h.OnPointerClick(event); });
  }
  if (pointer.dragging) {
    Send<EndDragHandler>(pointer.drag.get(), [&](EndDragHandler& h) { h.OnEndDrag(event); });
  }
  pointer.down = false;
  pointer.dragging = false;
  pointer.press = nullptr;
  pointer.click = nullptr;
  pointer.drag = nullptr;
  // A finger lifted is gone from the screen; the mouse stays where it is.
  if (pointer_id != kMousePointerId) {
    // Must come before the erase, as the exits are worked out from this record.
    Leave(pointer);
    pointers_.erase(pointer_id);
  }
}

void EventSystem::Tap(UiVector position, int pointer_id) {
  PointerDown(pointer_id, position);
  PointerUp(pointer_id, position);
  // The mouse keeps its entry after an up; a tap leaves nothing hovered behind.
  auto left = pointers_.find(pointer_id);
  // A finger's record was already erased by the up.
  if (left == pointers_.end()) return;
  Leave(left->second);
  pointers_.erase(left);
}

void EventSystem::Process() {
  // Pointers go before keys, so a press in this frame has already ended the old selection when
  // Tab, the arrows and Enter look at it.
  ProcessTouches();
  ProcessMouse();
  ProcessKeys();
}

void EventSystem::ProcessTouches() {
  const Input& input = ui_.scene().engine().input();
  std::vector<int> present;
  for (const Touch& touch : input.touches()) {
    const int id = touch.fingerId;
    const UiVector at{touch.x, touch.y};
    present.push_back(id);
    switch (touch.phase) {
      case TouchPhase::kBegan:
        PointerDown(id, at);
        break;
      case TouchPhase::kMoved:
      case TouchPhase::kStationary:
        if (IsPointerDown(id)) {
          PointerMove(id, at);
        } else {
          // A finger first seen in mid-touch is treated as if it had just come down.
          PointerDown(id, at);
        }
        break;
      case TouchPhase::kEnded:
        // Put down and lifted between two frames: a tap.
        if (!IsPointerDown(id)) PointerDown(id, at);
        PointerUp(id, at);
        break;
    }
  }
  // Ids are collected first because PointerUp erases records, which would break a loop over the
  // map. Fingers that are down but no longer reported are lifted where they last were; this
  // includes pointers put down by direct calls under a finger id.
  std::vector<int> vanished;
  for (const auto& [id, pointer] : pointers_) {
    if (id != kMousePointerId && pointer.down &&
        std::find(present.begin(), present.end(), id) == present.end()) {
      vanished.push_back(id);
    }
  }
  for (int id : vanished) PointerUp(id, pointers_[id].position);
}

void EventSystem::ProcessMouse() {
  const Input& input = ui_.scene().engine().input();
  if (!input.mousePresent()) return;
  const UiVector at{input.mouseX(), input.mouseY()};
  const bool went_down = input.GetMouseButtonDown();
  const bool went_up = input.GetMouseButtonUp();
  const bool held = input.GetMouseButton();
  const bool down = IsPointerDown(kMousePointerId);
  if (went_down && went_up) {
    // Two changes between frames: a click, or a release and a new press.
    if (held) {
      // Does nothing if the pointer was not down, leaving just the new press.
      PointerUp(kMousePointerId, at);
      PointerDown(kMousePointerId, at);
    } else {
      if (!down) PointerDown(kMousePointerId, at);
      PointerUp(kMousePointerId, at);
    }
    return;
  }
  // The button's state is compared with the recorded one, so a change missed in one frame is made
  // up in the next.
  if (held && !down) {
    PointerDown(kMousePointerId, at);
  } else if (!held && down) {
    PointerUp(kMousePointerId, at);
  } else {
    PointerMove(kMousePointerId, at);
  }
}

void EventSystem::SetSelected(Selectable* control) {
  // The old control's flag is cleared before the new one's is set, so selecting the same control
  // again leaves it marked.
  if (Selectable* previous = selected_.get()) previous->selected_ = false;
  selected_ = control;
  if (control) control->selected_ = true;
}

std::vector<Selectable*> EventSystem::Navigable() const {
  std::vector<Selectable*> found;
  for (Selectable* control : ui_.Selectables()) {
    if (!control->IsInteractable()) continue;
    // The topmost canvas decides for the whole tree, so controls on a world-space or disabled one
    // are left out.
    const Canvas* canvas = Canvas::RootOf(control->object());
    if (!canvas || !canvas->IsActiveAndEnabled() || !canvas->IsScreenSpace()) continue;
    found.push_back(control);
  }
  return found;
}

void EventSystem::ProcessKeys() {
  Selectable* current = selected();
  // Placed before the navigation switch, so a control that stops being interactable loses the
  // selection even with keyboard navigation off.
  if (current && !current->IsInteractable()) SetSelected(nullptr);
  if (!keyboardNavigation) return;
  const Input& input = ui_.scene().engine().input();
  if (input.GetKeyDown("tab")) SelectNext();
  struct Arrow {
    const char* key;
    UiVector direction;
    int nudge;
  };
  for (const Arrow& arrow : {Arrow{"up", {0, 1}, 0}, Arrow{"down", {0, -1}, 0},
                             Arrow{"left", {-1, 0}, -1}, Arrow{"right", {1, 0}, 1}}) {
    if (!input.GetKeyDown(arrow.key) || !selected()) continue;
    // Left and right are offered to the control first, and move the selection only if it declines.
    // Up and down have a nudge of 0 and go straight to navigation.
    if (arrow.nudge != 0 && selected()->Nudge(arrow.nudge)) continue;
    Navigate(arrow.direction);
  }
  // Comes last, so Enter acts on the control that Tab or an arrow has just selected.
  if (input.GetKeyDown("return") && selected()) selected()->Submit();
}

void EventSystem::SelectNext() {
  std::vector<std::pair<UiVector, Selectable*>> placed;
  for (Selectable* control : Navigable()) {
    if (std::optional<UiVector> centre = CentreOf(*control)) placed.push_back({*centre, control});
  }
  if (placed.empty()) return;
  // Reading order: rows from the top (centres within a pixel count as one row), then left to
  // right.
  std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
    if (std::abs(a.first.y - b.first.y) > 1) return a.first.y > b.first.y;
    return a.first.x < b.first.x;
  });
  auto current = std::find_if(placed.begin(), placed.end(),
                              [this](const auto& entry) { return entry.second == selected(); });
  // With nothing selected, or a selection that is not in the list, this starts at the first
  // control. The remainder wraps the end round: after index 2 of 3 comes (2 + 1) % 3 = 0.
  const std::size_t next =
      current == placed.end() ? 0 : (current - placed.begin() + 1) % placed.size();
  SetSelected(placed[next].second);
}

void EventSystem::Navigate(UiVector direction) {
  Selectable* current = selected();
  const std::optional<UiVector> from = current ? CentreOf(*current) : std::nullopt;
  if (!from) return;
  Selectable* best = nullptr;
  float best_score = 0;
  for (Selectable* control : Navigable()) {
    if (control == current) continue;
    const std::optional<UiVector> to = CentreOf(*control);
    if (!to) continue;
    const UiVector offset = *to - *from;
    // How far the control lies in the pressed direction. Requiring more than 0 drops those level
    // with or behind the current one, and also rules out a zero distance in the division below.
    const float along = offset.x * direction.x + offset.y * direction.y;
    if (along <= 0) continue;
    // Favours controls straight ahead and near: along / distance².
    const float score = along / (offset.x * offset.x + offset.y * offset.y);
    // A tie keeps the control found first: going right, offsets (100, 0) and (50, 50) both score
    // 0.01.
    if (score > best_score) {
      best_score = score;
      best = control;
    }
  }
  if (best) SetSelected(best);
}

}  // namespace vork
