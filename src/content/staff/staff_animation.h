#pragma once

#include "platform/animation/animator_controller.h"

namespace vork {

/// The state machine of the unarmed staff's Animator: "Idle" by default, "Walk" while the
/// boolean "Walking" holds, and a one-shot "Attack" on the trigger "Attack" (a punch) that
/// falls back to "Idle". Its clips swing the limbs of the skeleton (paths below the skeleton
/// object, which carries the Animator). Built on first use and shared.
const AnimatorControllerRef& StaffAnimatorController();

/// The Site Guards' one: the same states, but "Attack" brings the gun up level in front of the
/// chest for the burst and lowers it again.
const AnimatorControllerRef& GuardAnimatorController();

}  // namespace vork
