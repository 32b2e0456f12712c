#include "platform/rig/orbit_rig.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/math/quaternion.h"
#include "platform/physics/physics_queries.h"
#include "platform/scene/scene.h"

namespace vork {

void OrbitRig::Describe(TypeBuilder<OrbitRig>& type) {
  type.Field("follow", &OrbitRig::follow)
      .Field("lookAt", &OrbitRig::lookAt)
      .Field("xAxisValue", &OrbitRig::xAxisValue)
      .Field("yAxisValue", &OrbitRig::yAxisValue)
      .Field("xAxisSpeed", &OrbitRig::xAxisSpeed)
      .Field("yAxisSpeed", &OrbitRig::yAxisSpeed)
      .Field("invertY", &OrbitRig::invertY)
      .Field("xInput", &OrbitRig::xInput)
      .Field("yInput", &OrbitRig::yInput)
      .Field("mouseSensitivity", &OrbitRig::mouseSensitivity)
      .Field("wallMargin", &OrbitRig::wallMargin)
      .Operation("Place", &OrbitRig::Place);
}

void OrbitRig::Start() {
  Place();
}

void OrbitRig::Update() {
  const float dt = engine().time().deltaTime();
  xAxisValue = WrapDegrees(xAxisValue + std::clamp(xInput, -1.0f, 1.0f) * xAxisSpeed * dt);
  const float y_input = std::clamp(yInput, -1.0f, 1.0f) * (invertY ? -1.0f : 1.0f);
  yAxisValue = std::clamp(yAxisValue + y_input * yAxisSpeed * dt, 0.0f, 1.0f);
  ApplyMouse();
  Place();
}

// While the pointer is captured the mouse's motion looks around, as far as it goes; a free
// pointer belongs to the menus and leaves the camera alone.
void OrbitRig::ApplyMouse() {
  const Input& input = engine().input();
  if (!input.mouseCaptured()) return;
  xAxisValue = WrapDegrees(xAxisValue + input.mouseDeltaX() * mouseSensitivity);
  const float height = static_cast<float>(std::max(1, input.screenHeight()));
  yAxisValue = std::clamp(yAxisValue - input.mouseDeltaY() / height, 0.0f, 1.0f);
}

Orbit OrbitRig::OrbitAt(float y) const {
  // Low to middle over the first half, middle to high over the second.
  const float t = std::clamp(y, 0.0f, 1.0f) * 2;
  const Orbit& from = t < 1 ? orbits[0] : orbits[1];
  const Orbit& to = t < 1 ? orbits[1] : orbits[2];
  const float s = t < 1 ? t : t - 1;
  return {from.height + (to.height - from.height) * s, from.radius + (to.radius - from.radius) * s};
}

Vector3 OrbitRig::DesiredPosition() const {
  const SceneObject* target = follow.get();
  const Vector3 centre = target ? target->position() : object().position();
  const Orbit orbit = OrbitAt(yAxisValue);
  const Vector3 behind = Quaternion::Euler(0, xAxisValue, 0) * Vector3(0, 0, -orbit.radius);
  return centre + behind + Vector3(0, orbit.height, 0);
}

void OrbitRig::Place() {
  Vector3 position = DesiredPosition();
  const SceneObject* look = lookAt.get() ? lookAt.get() : follow.get();
  if (!look) {
    object().SetPosition(position);
    return;
  }
  const Vector3 focus = look->position();
  const Vector3 out = position - focus;
  const float distance = out.Length();
  if (distance > 1e-4f) {
    const Vector3 direction = out / distance;
    if (auto hit = Raycast(scene(), focus, direction, distance + wallMargin, wallMask)) {
      position = focus + direction * std::max(0.0f, hit->distance - wallMargin);
    }
  }
  object().SetPosition(position);
  const Vector3 view = focus - position;
  if (view.SqrLength() > 1e-8f) object().SetRotation(Quaternion::LookRotation(view));
}

}  // namespace vork
