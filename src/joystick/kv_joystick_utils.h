#pragma once

#include <cstdint>

#include "platform/math/vector3.h"

namespace vork {

class Canvas;

/// Where a finger lies on the joysticks' canvas.
class kv_JoystickUtils {
 public:
  /// The world position on `canvas` of touch number `touchID` in the current touch list. An
  /// overlay canvas takes the touch's screen pixels as they are, and (0, 0, 0) for a number
  /// outside the list; a camera canvas takes the point of its plane under the touch (under the
  /// screen's corner without one); a world-space canvas has no answer and gives (0, 0, 0).
  static Vector3 TouchPosition(const Canvas& canvas, std::int32_t touchID);
};

}  // namespace vork
