/*
 * Lets a script work the user interface under the limits a player has. Both hooks look for the
 * control on the given object, pass it through CheckUsable and only then act: a click becomes a
 * tap sent through the event system, while a slide goes straight to the slider.
 */
#include "app/ui_script_hooks.h"

#include <cmath>
#include <string>

#include "platform/automation/script_runner.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/check_box.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace vork {
namespace {

std::string Named(const SceneObject& object) {
  return "\"" + object.name() + "\"";
}

// Done when a player could use the control now; otherwise why not.
Result<void> CheckUsable(const Selectable& control, const char* kind) {
  // The first test that fails picks the message, so an inactive object is reported as such even
  // when its control is switched off too.
  const SceneObject& object = control.object();
  const std::string named = std::string(kind) + " " + Named(object);
  if (!object.ActiveInHierarchy()) return Result<void>::Fail(named + " is not active");
  if (!control.enabled()) return Result<void>::Fail(named + " is switched off");
  if (!control.interactable) return Result<void>::Fail(named + " is not interactable");
  return Result<void>::Ok();
}

}  // namespace

Result<void> ClickThroughUi(SceneObject& object) {
  // With both controls on one object the button is the one clicked.
  Selectable* control = object.GetComponent<Button>();
  const char* kind = "button";
  if (!control) {
    control = object.GetComponent<CheckBox>();
    kind = "check box";
  }
  if (!control)
    return Result<void>::Fail("object " + Named(object) + " has no button or check box");
  if (Result<void> usable = CheckUsable(*control, kind); !usable) return usable;
  UiSystem& ui = object.scene().Service<UiSystem>();
  // The box is read after a fresh layout, because a stale one could put the tap beside the
  // control.
  ui.Layout();
  const std::optional<UiBox> box = control->rect().ScreenBox();
  if (!box) {
    return Result<void>::Fail(std::string(kind) + " " + Named(object) +
                              " is not on a screen-space canvas");
  }
  ui.events().Tap(box->centre());
  return Result<void>::Ok();
}

Result<void> SlideThroughUi(SceneObject& object, float value) {
  Slider* slider = object.GetComponent<Slider>();
  if (!slider) return Result<void>::Fail("object " + Named(object) + " has no slider");
  if (Result<void> usable = CheckUsable(*slider, "slider"); !usable) return usable;
  // Tested before the move, since clamping to a range does not get rid of a NaN. Infinities are
  // refused as well.
  if (!std::isfinite(value))
    return Result<void>::Fail("slider " + Named(object) + " takes numbers only");
  slider->MoveTo(value);
  return Result<void>::Ok();
}

void AddUiScriptHooks(ScriptHooks& hooks) {
  hooks.click = ClickThroughUi;
  hooks.slide = SlideThroughUi;
}

}  // namespace vork
