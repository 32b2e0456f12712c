/*
 * Decides once a frame whether the window holds the mouse pointer. The answer combines the state
 * of the game, read anew on each call, with one remembered flag: whether Escape let the pointer
 * go.
 */
#include "platform/rig/pointer_capture.h"

#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"

namespace vork {
namespace {

// A panel between the control and its canvas: something drawn behind it that takes pointers.
bool InPanel(const Selectable& control, const Canvas& canvas) {
  // The walk stops below the canvas object, so a graphic on the canvas itself doesn't turn a lone
  // control into a menu.
  for (const SceneObject* up = control.object().parent(); up && up != &canvas.object();
       up = up->parent()) {
    const Graphic* backing = up->GetComponent<Graphic>();
    if (backing && backing->raycastTarget && backing->IsActiveAndEnabled()) return true;
  }
  return false;
}

bool OverControl(Scene& scene, const Input& input) {
  if (!input.mousePresent() || !scene.FindService<UiSystem>()) return false;
  return EventSystemOf(scene).Raycast({input.mouseX(), input.mouseY()}) != nullptr;
}

}  // namespace

bool PointerCapture::MenuOpen(const Scene& scene) {
  const UiSystem* ui = scene.FindService<UiSystem>();
  if (!ui) return false;
  for (const Selectable* control : ui->Selectables()) {
    if (!control->IsInteractable()) continue;
    const Canvas* canvas = Canvas::RootOf(control->object());
    if (!canvas || !canvas->IsActiveAndEnabled() || !canvas->IsScreenSpace()) continue;
    if (InPanel(*control, *canvas)) return true;
  }
  return false;
}

void PointerCapture::Update(Engine& engine, bool can_capture) {
  Input& input = engine.input();
  const bool has_scene = engine.scenes().has_current();
  // The scene check comes before MenuOpen, which needs a current scene to look through.
  const bool play = can_capture && has_scene && !input.mousePointerVisible() &&
                    engine.time().timeScale() > 0 && !MenuOpen(engine.scene());
  if (!play) {
    let_go_ = false;  // so the pointer is captured again when the menu closes
  } else if (input.mouseCaptured() && input.GetKeyDown("escape")) {
    let_go_ = true;
  } else if (let_go_ && input.GetMouseButtonDown() && !OverControl(engine.scene(), input)) {
    let_go_ = false;
  }
  input.SetMouseCaptured(play && !let_go_);
}

}  // namespace vork
