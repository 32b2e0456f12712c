#pragma once

#include "content/creature/creature.h"

namespace vork {

class ThirdPersonMovement;

/// The controller's attack values: the bite points among the root's children, the bite's
/// radius and cooldown from `points`, the root's audio source and the sound bank's clips, the
/// layers of doors, breakable walls and breakable doors, and the two pre-broken models.
void SetUpAttack(ThirdPersonMovement& movement, SceneObject& root, const CreaturePoints& points);

}  // namespace vork
