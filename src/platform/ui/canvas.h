#pragma once

#include <cstdint>
#include <optional>

#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "platform/ui/ui_geometry.h"

namespace vork {

class UiRect;

enum class CanvasRenderMode {
  kScreenSpaceOverlay,  // drawn over the 3D view, one canvas unit = scale factor pixels
  kScreenSpaceCamera,   // the same on screen, placed in the world in front of a camera
  kWorldSpace,          // a board in the world; laid out, but not drawn nor hit by pointers here
};

enum class CanvasScaleMode {
  kConstantPixelSize,    // `scaleFactor` pixels per canvas unit
  kScaleWithScreenSize,  // scaled so that `referenceResolution` fits the screen
};

/// The root of a tree of user-interface rectangles. A screen-space canvas covers the screen: its
/// rectangle is the screen size divided by the scale factor, centred, so that its children's
/// anchors follow the window. A canvas below another canvas is a plain rectangle of that one.
class Canvas : public Component {
  VORK_COMPONENT(Canvas)

 public:
  CanvasRenderMode renderMode = CanvasRenderMode::kScreenSpaceOverlay;
  /// Canvases with a higher order are drawn over, and take pointers before, lower ones; equal
  /// orders stack in the order the canvases came to life.
  int sortingOrder = 0;
  /// kScreenSpaceCamera: the camera's object. A component on it with a float field
  /// "fieldOfView" (degrees, vertical) gives the view; 60 without one. Without a camera the
  /// canvas is placed as an overlay.
  ObjectRef worldCamera;
  float planeDistance = 100;  // (world units) from the camera, kScreenSpaceCamera only
  CanvasScaleMode scaleMode = CanvasScaleMode::kScaleWithScreenSize;
  UiVector referenceResolution{1280, 720};  // (pixels) the layout's design size
  /// 0 scales with the screen width, 1 with its height, between them a blend in log space.
  float matchWidthOrHeight = 0.5f;
  float scaleFactor = 1;  // kConstantPixelSize: pixels per canvas unit [Limit: > 0]

  static void Describe(TypeBuilder<Canvas>& t);

  /// The canvas that decides how this tree is drawn: the topmost canvas at or above `object`.
  static Canvas* RootOf(const SceneObject& object);
  bool IsRoot() const;
  bool IsScreenSpace() const { return renderMode != CanvasRenderMode::kWorldSpace; }

  /// Pixels per canvas unit now.
  float EffectiveScaleFactor() const;
  /// (pixels) The screen this canvas lays itself out for.
  UiVector ScreenSize() const;
  /// Where a world point of this canvas's tree lies on the screen; screen-space roots only.
  std::optional<UiVector> WorldToScreen(Vector3 world) const;
  /// The world point of the canvas plane under a screen point; screen-space roots only.
  std::optional<Vector3> ScreenToWorld(UiVector screen) const;

  /// Sets the canvas's own rectangle and transform from the screen; UiRect calls it.
  void Drive(UiRect& rect);
  /// Stacking among canvases of equal sorting order.
  std::uint64_t sequence() const { return sequence_; }

 protected:
  void Created() override;

 private:
  void PlaceBeforeCamera(SceneObject& camera, UiVector units);

  std::uint64_t sequence_ = 0;
};

template <>
struct ValueTraits<CanvasRenderMode> {
  static ValueKind Kind() { return {ValueType::kInt}; }
  static Value To(CanvasRenderMode mode) { return Value(static_cast<std::int32_t>(mode)); }
  static bool From(const Value& value, CanvasRenderMode& out) {
    const std::int32_t* held = value.as<std::int32_t>();
    if (!held || *held < 0 || *held > 2) return false;
    out = static_cast<CanvasRenderMode>(*held);
    return true;
  }
};

}  // namespace vork
