#include "platform/rig/orbit_rig.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/math/quaternion.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/physics_queries.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

constexpr float kDegrees = 57.29578f;  // per radian
constexpr float kRiseStep = 10;        // (degrees) a camera in the target's body rises by
constexpr float kSteepest = 80;        // (degrees) above the horizon; straight down has no up

}  // namespace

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
      .Field("closest", &OrbitRig::closest)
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
  const Vector3 wanted = DesiredPosition();
  const SceneObject* look = lookAt.get() ? lookAt.get() : follow.get();
  if (!look) {
    object().SetPosition(wanted);
    return;
  }
  const Vector3 focus = look->position();
  const Vector3 position = ClearPosition(focus, wanted);
  object().SetPosition(position);
  const Vector3 view = focus - position;
  if (view.SqrLength() > 1e-8f) object().SetRotation(Quaternion::LookRotation(view));
}

// Out along the line from the focus, the camera stops in front of the first thing in the way,
// its sphere of wallMargin clear of it. Where that leaves it in the follow target's own body,
// or nearer the focus than `closest`, it rises over the target on the same heading, as steeply
// as it must.
Vector3 OrbitRig::ClearPosition(Vector3 focus, Vector3 wanted) const {
  const Vector3 out = wanted - focus;
  const float distance = out.Length();
  if (distance < 1e-4f) return wanted;
  const Vector3 flat(out.x, 0, out.z);
  const float flat_length = flat.Length();
  const Vector3 heading = flat_length > 1e-4f ? flat / flat_length : Vector3(0, 0, -1);
  const float pitch = std::atan2(out.y, flat_length) * kDegrees;
  for (float rise = pitch;; rise = std::min(rise + kRiseStep, kSteepest)) {
    const float radians = rise / kDegrees;
    const Vector3 direction = heading * std::cos(radians) + Vector3::Up() * std::sin(radians);
    const Vector3 reached = Sweep(focus, rise == pitch ? out / distance : direction, distance);
    const bool too_close = Vector3::Distance(reached, focus) < std::min(closest, distance);
    if ((!too_close && !InsideFollowed(reached)) || rise >= kSteepest) return reached;
  }
}

Vector3 OrbitRig::Sweep(Vector3 from, Vector3 direction, float distance) const {
  float reach = distance;
  for (const RaycastHit& hit :
       SphereCastAll(scene(), from, wallMargin, direction, distance, wallMask)) {
    reach = std::min(reach, hit.distance);
  }
  return from + direction * reach;
}

// Within wallMargin of the capsule of the follow target's character mover, if it has one.
bool OrbitRig::InsideFollowed(Vector3 point) const {
  const SceneObject* target = follow.get();
  const CharacterMover* body = target ? target->GetComponent<CharacterMover>() : nullptr;
  if (!body || !body->IsActiveAndEnabled()) return false;
  const Vector3 centre = target->TransformPoint(body->center);
  const float half_axis = std::max(0.0f, body->height / 2 - body->radius);
  const float along = std::clamp(point.y - centre.y, -half_axis, half_axis);
  const Vector3 nearest = centre + Vector3(0, along, 0);
  return Vector3::Distance(point, nearest) < body->radius + wallMargin;
}

}  // namespace vork
