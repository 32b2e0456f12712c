/*
 * Turns an index in the current touch list into a position on a canvas: the touch's pixels are
 * looked up first, then converted as the canvas's render mode requires.
 */
#include "joystick/kv_joystick_utils.h"

#include <optional>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"

namespace vork {
namespace {

std::optional<UiVector> ScreenPointOf(const std::vector<Touch>& touches, std::int32_t touchID) {
  // With two touches, 0 and 1 pass while -1 and 2 give nullopt, so the index below stays in range.
  if (touchID < 0 || static_cast<std::size_t>(touchID) >= touches.size()) return std::nullopt;
  const Touch& touch = touches[static_cast<std::size_t>(touchID)];
  return UiVector{touch.x, touch.y};
}

}  // namespace

Vector3 kv_JoystickUtils::TouchPosition(const Canvas& canvas, std::int32_t touchID) {
  const std::vector<Touch>& touches = canvas.engine().input().touches();
  const std::optional<UiVector> screen = ScreenPointOf(touches, touchID);
  switch (canvas.renderMode) {
    case CanvasRenderMode::kScreenSpaceOverlay:
      return screen ? Vector3{screen->x, screen->y, 0} : Vector3::Zero();
    // A conversion that yields no point falls back to (0, 0, 0).
    case CanvasRenderMode::kScreenSpaceCamera:
      // A number outside the list (no finger at all, or one that has gone) reads as the corner.
      return canvas.ScreenToWorld(screen.value_or(UiVector{0, 0})).value_or(Vector3::Zero());
    case CanvasRenderMode::kWorldSpace:
      break;
  }
  return Vector3::Zero();
}

}  // namespace vork
