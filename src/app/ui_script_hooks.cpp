#include "app/ui_script_hooks.h"

#include <cmath>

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

// Why a control cannot be used by a player now, or empty.
std::string Unusable(const Selectable& control, const char* kind) {
  const SceneObject& object = control.object();
  if (!object.ActiveInHierarchy())
    return std::string(kind) + " " + Named(object) + " is not active";
  if (!control.enabled()) return std::string(kind) + " " + Named(object) + " is switched off";
  if (!control.interactable) {
    return std::string(kind) + " " + Named(object) + " is not interactable";
  }
  return "";
}

}  // namespace

std::string ClickThroughUi(SceneObject& object) {
  Selectable* control = object.GetComponent<Button>();
  const char* kind = "button";
  if (!control) {
    control = object.GetComponent<CheckBox>();
    kind = "check box";
  }
  if (!control) return "object " + Named(object) + " has no button or check box";
  if (std::string problem = Unusable(*control, kind); !problem.empty()) return problem;
  UiSystem& ui = object.scene().Service<UiSystem>();
  ui.Layout();
  const std::optional<UiBox> box = control->rect().ScreenBox();
  if (!box) return std::string(kind) + " " + Named(object) + " is not on a screen-space canvas";
  ui.events().Tap(box->centre());
  return "";
}

std::string SlideThroughUi(SceneObject& object, float value) {
  Slider* slider = object.GetComponent<Slider>();
  if (!slider) return "object " + Named(object) + " has no slider";
  if (std::string problem = Unusable(*slider, "slider"); !problem.empty()) return problem;
  if (!std::isfinite(value)) return "slider " + Named(object) + " takes numbers only";
  slider->MoveTo(value);
  return "";
}

void AddUiScriptHooks(ScriptHooks& hooks) {
  hooks.click = ClickThroughUi;
  hooks.slide = SlideThroughUi;
}

}  // namespace vork
