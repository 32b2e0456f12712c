/*
 * Turns the screen size and a scale factor into a canvas's rectangle, position and scale, and
 * converts points between world and screen with the same two numbers. Drive does the layout, with
 * the canvas origin at the screen's centre, either flat over the view or on a plane before a
 * camera. The conversions go through the object's transform, so they reflect the placement that
 * Drive last set.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace vork {
namespace {

constexpr float kDefaultFieldOfView = 60;  // (degrees) when the camera object tells none

// A parent flattened to scale 0 gives a local scale of 0 here, not infinity or NaN.
float SafeDivide(float value, float by) {
  return by == 0 ? 0 : value / by;
}

// The vertical field of view of whatever camera component sits on the object, read by name so
// that the user interface needs nothing from the renderer.
float FieldOfViewOf(const SceneObject& camera) {
  // The first component with a usable value wins, and one with a value out of range is passed over
  // for the next. Staying strictly between 0 and 180 keeps the tangent of the half angle positive
  // and finite.
  for (Component* component : camera.components()) {
    const FieldInfo* field = component->Type().FindField("fieldOfView");
    if (!field || field->kind.type != ValueType::kFloat) continue;
    const Value value = field->get(*component);
    const float* degrees = value.as<float>();
    if (degrees && *degrees > 0 && *degrees < 180) return *degrees;
  }
  return kDefaultFieldOfView;
}

}  // namespace

void Canvas::Describe(TypeBuilder<Canvas>& t) {
  t.Field("renderMode", &Canvas::renderMode)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("worldCamera", &Canvas::worldCamera)
      .Field("planeDistance", &Canvas::planeDistance)
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("scaleFactor", &Canvas::scaleFactor);
}

void Canvas::Created() {
  RectOf(object());
  sequence_ = scene().Service<UiSystem>().Add(*this);
}

Canvas* Canvas::RootOf(const SceneObject& object) {
  Canvas* root = nullptr;
  // The walk does not stop at the first canvas: each one higher up replaces the last, so the
  // topmost remains, or null if there is none.
  for (const SceneObject* at = &object; at; at = at->parent()) {
    if (Canvas* canvas = at->GetComponent<Canvas>()) root = canvas;
  }
  return root;
}

bool Canvas::IsRoot() const {
  return RootOf(object()) == this;
}

UiVector Canvas::ScreenSize() const {
  // While a scene is still being built (maybe off the main thread) the engine is not read; the
  // layout is redone with the real screen once the scene is built.
  if (!scene().built()) return referenceResolution;
  const Input& input = engine().input();
  // At least one pixel each way, so that a window of size zero cannot put a zero into the
  // logarithms and divisions below.
  return {static_cast<float>(std::max(1, input.screenWidth())),
          static_cast<float>(std::max(1, input.screenHeight()))};
}

float Canvas::EffectiveScaleFactor() const {
  if (scaleMode == CanvasScaleMode::kConstantPixelSize) {
    // Callers divide by this factor, so zero, negative, infinite and NaN values become 1.
    return scaleFactor > 0 && std::isfinite(scaleFactor) ? scaleFactor : 1;
  }
  // Written as negated comparisons so that NaN is turned away along with zero and negative sizes.
  if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0)) return 1;
  const UiVector screen = ScreenSize();
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  const float log_width = std::log2(screen.x / referenceResolution.x);
  const float log_height = std::log2(screen.y / referenceResolution.y);
  // For a 2560x720 screen and a 1280x720 reference the logs are 1 and 0: match 0 gives 2, match 1
  // gives 1, and 0.5 gives the square root of 2, about 1.41.
  return std::exp2(log_width + (log_height - log_width) * match);
}

std::optional<UiVector> Canvas::WorldToScreen(Vector3 world) const {
  if (!IsScreenSpace()) return std::nullopt;
  const Vector3 local = object().InverseTransformPoint(world);
  const float scale = EffectiveScaleFactor();
  const UiVector screen = ScreenSize();
  return UiVector{local.x * scale + screen.x * 0.5f, local.y * scale + screen.y * 0.5f};
}

std::optional<Vector3> Canvas::ScreenToWorld(UiVector screen_point) const {
  if (!IsScreenSpace()) return std::nullopt;
  const float scale = EffectiveScaleFactor();
  const UiVector screen = ScreenSize();
  // The inverse of WorldToScreen, with z = 0 putting the point on the canvas plane.
  const Vector3 local{(screen_point.x - screen.x * 0.5f) / scale,
                      (screen_point.y - screen.y * 0.5f) / scale, 0};
  return object().TransformPoint(local);
}

void Canvas::Drive(UiRect& rect) {
  const UiVector screen = ScreenSize();
  const float scale = EffectiveScaleFactor();
  // A 2560x1440 screen at scale 2 gives 1280x720 units. Both anchors sit on one point, so the size
  // delta is the whole size.
  const UiVector units{screen.x / scale, screen.y / scale};
  rect.anchor_min_ = {0, 0};
  rect.anchor_max_ = {0, 0};
  rect.pivot_ = {0.5f, 0.5f};
  rect.size_delta_ = units;
  rect.size_ = units;
  rect.laid_ = true;
  rect.laid_parent_ = object().parent();
  SceneObject& self = object();
  SceneObject* camera = worldCamera.get();
  if (renderMode == CanvasRenderMode::kScreenSpaceCamera && camera) {
    PlaceBeforeCamera(*camera, units);
  } else {
    // Centred, unrotated and scaled by the factor, the canvas has world x and y equal to screen
    // pixels. Dividing by the parent's scale cancels what the canvas would inherit.
    self.SetPosition({screen.x * 0.5f, screen.y * 0.5f, 0});
    self.SetRotation(Quaternion::Identity());
    const Vector3 parent_scale = self.parent() ? self.parent()->lossyScale() : Vector3::One();
    self.SetLocalScale({SafeDivide(scale, parent_scale.x), SafeDivide(scale, parent_scale.y),
                        SafeDivide(scale, parent_scale.z)});
  }
  // Read after the placement, which has just changed the local position.
  const Vector3 local = self.localPosition();
  rect.anchor_point_ = {local.x, local.y};
}

void Canvas::PlaceBeforeCamera(SceneObject& camera, UiVector units) {
  SceneObject& self = object();
  const float distance = planeDistance > 0 && std::isfinite(planeDistance) ? planeDistance : 100;
  const float half_angle = FieldOfViewOf(camera) * 0.5f * std::numbers::pi_v<float> / 180;
  // The view is 2 * distance * tan(half angle) high at that distance, and the canvas height must
  // fill it. With 60 degrees, distance 100 and 720 units that is about 115.5 / 720, or 0.16 world
  // units per canvas unit.
  const float world_per_unit = 2 * distance * std::tan(half_angle) / units.y;
  self.SetPosition(camera.position() + camera.forward() * distance);
  self.SetRotation(camera.rotation());
  const Vector3 parent_scale = self.parent() ? self.parent()->lossyScale() : Vector3::One();
  self.SetLocalScale({SafeDivide(world_per_unit, parent_scale.x),
                      SafeDivide(world_per_unit, parent_scale.y),
                      SafeDivide(world_per_unit, parent_scale.z)});
}

}  // namespace vork
