#pragma once

#include "platform/scene/value.h"

namespace vork {

/// The Site Guards' bullet, "bullet": a short, bright tracer streaking behind its tip with a
/// small light of its own, an audio source for the impact's sound, and a small ball at the tip
/// on a kinematic body that the physics sweeps as the BulletScript moves it by its position.
/// It flies on the "Ignore Raycast" layer, so no sight line, range check, bite or camera ever
/// takes a bullet in flight for a wall; living staff, whose hit boxes are triggers, do not
/// stop it. The impacts are the "hitConcrete" and "hitVork" effects.
TemplateRef MakeBulletTemplate();

}  // namespace vork
