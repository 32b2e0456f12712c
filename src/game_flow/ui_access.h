#pragma once

#include <string>

#include "platform/math/color.h"
#include "platform/scene/object_ref.h"

namespace vork {

// The game flow's one door to the user-interface controls, so that the controls can change
// without the game's code following them everywhere. Each setter takes the scene object that
// carries the control; an object that is not set, or that carries no such control, is logged
// with one line naming it, and nothing changes. The readers give a neutral value then.

/// The text of the object's label.
void SetText(const ObjectRef& label, std::string text);
std::string TextOf(const ObjectRef& label);

/// The colour of the object's image or label (what a colour cross-fade tints).
void SetColor(const ObjectRef& graphic, Color color);
Color ColorOf(const ObjectRef& graphic);

/// The value of the object's slider; a changed value runs the slider's change action.
void SetSliderValue(const ObjectRef& slider, float value);
float SliderValue(const ObjectRef& slider);

/// The state of the object's check box; a changed state runs the box's change action.
void SetToggle(const ObjectRef& check_box, bool on);
bool IsToggleOn(const ObjectRef& check_box);

}  // namespace vork
