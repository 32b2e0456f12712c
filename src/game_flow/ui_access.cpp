#include "game_flow/ui_access.h"

#include "platform/core/error_log.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/check_box.h"
#include "platform/ui/graphic.h"
#include "platform/ui/label.h"
#include "platform/ui/slider.h"

namespace vork {
namespace {

// The control on the object, or null after logging why there is none. `what` names the
// control and `purpose` what it was wanted for, so the line points at the scene's gap.
template <class Control>
Control* ControlOn(const ObjectRef& ref, const char* what, const std::string& purpose) {
  SceneObject* object = ref.get();
  if (!object) {
    LogError(std::string("UI: no object set for the ") + what + " to " + purpose);
    return nullptr;
  }
  Control* control = object->GetComponent<Control>();
  if (!control) {
    LogError("UI: \"" + object->name() + "\" has no " + what + " to " + purpose);
  }
  return control;
}

// Readers stay quiet: tests and scripts ask about objects that may lack the control.
template <class Control>
Control* QuietControlOn(const ObjectRef& ref) {
  SceneObject* object = ref.get();
  return object ? object->GetComponent<Control>() : nullptr;
}

}  // namespace

void SetText(const ObjectRef& label, std::string text) {
  Label* found = ControlOn<Label>(label, "label", "show \"" + text + "\"");
  if (found) found->SetText(std::move(text));
}

std::string TextOf(const ObjectRef& label) {
  const Label* found = QuietControlOn<Label>(label);
  return found ? found->text : std::string();
}

void SetColor(const ObjectRef& graphic, Color color) {
  Graphic* found = ControlOn<Graphic>(graphic, "image or label", "colour");
  if (found) found->color = color;
}

Color ColorOf(const ObjectRef& graphic) {
  const Graphic* found = QuietControlOn<Graphic>(graphic);
  return found ? found->color : Color::Clear();
}

void SetSliderValue(const ObjectRef& slider, float value) {
  Slider* found = ControlOn<Slider>(slider, "slider", "set");
  if (found) found->SetValue(value);
}

float SliderValue(const ObjectRef& slider) {
  const Slider* found = QuietControlOn<Slider>(slider);
  return found ? found->value : 0.0f;
}

void SetToggle(const ObjectRef& check_box, bool on) {
  CheckBox* found = ControlOn<CheckBox>(check_box, "check box", on ? "switch on" : "switch off");
  if (found) found->SetIsOn(on);
}

bool IsToggleOn(const ObjectRef& check_box) {
  const CheckBox* found = QuietControlOn<CheckBox>(check_box);
  return found && found->isOn;
}

}  // namespace vork
