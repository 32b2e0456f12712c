#pragma once

#include "platform/math/color.h"

namespace vork {

/// The facility's floor plan as assets/facility.png draws it; draw_facility.py next to this
/// file draws the picture and has the legend. Keep the two in step.

/// The reference colours of the plan. Only red and blue tell cells apart, and they are 0 or 1
/// so that a pixel read back from the file equals them exactly.
constexpr Color kOuterWallColour(0, 0, 0);
constexpr Color kInnerWallColour(0, 64 / 255.0f, 1);
constexpr Color kDoorColour(1, 0, 0);
constexpr Color kSpawnColour(1, 0, 1);

/// The plan's file, in the game's assets folder.
constexpr const char* kFacilityPictureFile = "facility.png";

/// A cell of the plan: column i from the left, row j from the bottom.
struct PlanCell {
  int i = 0;
  int j = 0;
};

/// Where the creature is kept at the start, near world (26, 0, 17.5): open floor in the
/// containment chamber, which holds no spawn position.
constexpr PlanCell kCreatureStartCell{9, 6};
/// The one door of the secret room behind the archive, and a cell inside the room.
constexpr PlanCell kSecretDoorCell{39, 42};
constexpr PlanCell kSecretRoomCell{42, 42};

}  // namespace vork
