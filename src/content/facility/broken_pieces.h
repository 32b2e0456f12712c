#pragma once

#include "platform/scene/value.h"

namespace vork {

/// The creature's pre-broken models, which a struck wall or door becomes: loose chunks, each
/// with a box collider, a rigid body and the tag "dwall" (so that the creature kicks them
/// about), on the "Ignore Raycast" layer (so that they neither pull the camera in nor block a
/// guard's line of sight). They lie exactly where the whole piece stood, and fill it.
struct BrokenPieces {
  TemplateRef wall;  ///< "brokenWall": an inner wall a cell long, running along z
  TemplateRef door;  ///< "brokenDoor": a door leaf running along x
};

/// Made on first use and shared by every creature of the game.
const BrokenPieces& GameBrokenPieces();

}  // namespace vork
