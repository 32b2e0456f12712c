#pragma once

#include <array>
#include <cstdint>

#include "platform/scene/component.h"
#include "platform/scene/layers.h"

namespace vork {

/// One of the rig's three orbits: a ring around the follow target.
struct Orbit {
  float height = 2;  // (units) above the follow target
  float radius = 4;  // (units) from the follow target, in the horizontal plane
};

/// An orbit camera rig on the camera's object: it circles the follow target and looks at the
/// look-at target. The horizontal axis is the yaw around the target (degrees); the vertical
/// axis runs from the low orbit (0) through the middle one (0.5) to the high one (1). Each frame
/// the axis inputs (set by the touch joystick) move the axes at the rig's own speeds, and while
/// the mouse pointer is captured (PointerCapture) so does the mouse's motion.
///
/// The camera never stands in or behind a wall: a sphere of wallMargin swept from the look-at
/// point (which lies inside the target) out to the orbit stops in front of whatever is in the
/// way, so the camera always sees the look-at point. Nor does it stand inside the follow target:
/// where a wall would push it into the target's character mover, or nearer the look-at point
/// than `closest`, it rises over the target.
class OrbitRig : public Component {
  VORK_COMPONENT(OrbitRig)

 public:
  ObjectRef follow;
  ObjectRef lookAt;
  std::array<Orbit, 3> orbits = {Orbit{0.6f, 5}, Orbit{3.5f, 8}, Orbit{8, 6}};  // low, middle, high
  float xAxisValue = 0;            // (degrees) yaw of the camera around the target
  float yAxisValue = 0.5f;         // 0 low orbit .. 1 high orbit
  float xAxisSpeed = 200;          // (degrees / s) at full horizontal input
  float yAxisSpeed = 1.2f;         // (axis / s) at full vertical input
  bool invertY = true;             // pushing up lowers the camera, as a look stick does
  float xInput = 0;                // per-frame horizontal input, −1..1
  float yInput = 0;                // per-frame vertical input, −1..1
  float mouseSensitivity = 0.15f;  // (degrees / pixel) of motion while the pointer is captured
  float wallMargin = 0.3f;         // (units) kept between the camera and walls [Limit: > 0]
  float closest = 0;  // (units) nearest the camera comes to the look-at point before it rises

  std::uint32_t wallMask = kDefaultRaycastLayers;

  static void Describe(TypeBuilder<OrbitRig>& type);

  /// Where the camera stands for the current axes, before the wall check.
  Vector3 DesiredPosition() const;
  /// Places the camera now (the per-frame step does it too, after the targets have moved).
  void Place();

 protected:
  void Start() override;
  void Update() override;

 private:
  Orbit OrbitAt(float y) const;
  void ApplyMouse();
  Vector3 ClearPosition(Vector3 focus, Vector3 wanted) const;
  Vector3 Sweep(Vector3 from, Vector3 direction, float distance) const;
  bool InsideFollowed(Vector3 point) const;
};

}  // namespace vork
