#pragma once

#include "platform/animation/animator_controller.h"

namespace vork {

/// The one state machine every staff member's Animator runs: "Idle" by default, "Walk" while
/// the boolean "Walking" holds, and a one-shot "Attack" on the trigger "Attack" that falls back
/// to "Idle". Its clips swing the limbs of the skeleton (paths below the skeleton object, which
/// carries the Animator). Built on first use and shared.
const AnimatorControllerRef& StaffAnimatorController();

}  // namespace vork
