#pragma once

#include "platform/core/result.h"

namespace vork {

class SceneObject;
struct ScriptHooks;

/// The automation's `click OBJECT`: a pointer down and up on the centre of the object's button
/// or check box, through the event system, so that whatever control is on top there takes it.
/// Fails, saying why, when the object has no enabled, interactable button or check box on a
/// screen-space canvas.
Result<void> ClickThroughUi(SceneObject& object);

/// The automation's `slide OBJECT VALUE`: the object's slider moves to the value as a drag
/// would (clamped, rounded with whole numbers; the change action runs on a real change). Fails
/// when the object has no enabled, interactable slider or the value is not a number.
Result<void> SlideThroughUi(SceneObject& object, float value);

/// Fills the click and slide hooks of the automation with the two above.
void AddUiScriptHooks(ScriptHooks& hooks);

}  // namespace vork
