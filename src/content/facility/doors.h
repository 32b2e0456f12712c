#pragma once

#include "content/facility/facility_pieces.h"
#include "platform/math/vector3.h"

namespace vork {

class SceneObject;

/// The sound bank's clip that an opening door plays.
constexpr const char* kDoorOpenClip = "door_open";

/// Door leaves, those that open and those that break, are modelled across x, as the creature's
/// pre-broken door is: a leaf in a wall along z is turned a quarter round, so that a smashed
/// door's pieces lie the way the door stood. Returns the part's size in its own space, which its
/// PieceShape is given too; any other part keeps its box's size.
Vector3 SquareDoorLeaf(SceneObject& part, const PieceBox& box);

/// Makes a door leaf open: a DoorScript with an audio source of its own, fully placed in the
/// world, playing kDoorOpenClip. The door's component starts enabled, so the creature is
/// known to have escaped from the first frame on.
void DressOpeningDoor(SceneObject& part);

}  // namespace vork
