#pragma once

#include "platform/math/quaternion.h"
#include "platform/scene/value.h"

namespace vork {

class SceneObject;
class ThirdPersonMovement;

/// (s) how long the pieces of a broken wall or door lie about.
constexpr float kDebrisLifetime = 10;

/// Replaces a struck wall or door by a copy of `broken`, its pre-broken model, standing where
/// the piece stood and turned by `rotation`. The copy's loose pieces are blown away from the
/// creature's break point and crumble with the creature's wallCrumble from an audio source of
/// their own; the copy vanishes kDebrisLifetime later. The piece goes at once, and with it its
/// navigation obstacle, so the staff path through the gap from this frame on.
void BreakApart(SceneObject& piece, const ThirdPersonMovement& creature, const TemplateRef& broken,
                Quaternion rotation);

}  // namespace vork
