#pragma once

#include <array>
#include <optional>

#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "platform/ui/ui_geometry.h"

namespace vork {

class Canvas;

/// A rectangle of the user interface, placed in its parent's rectangle. The anchors mark a
/// region of the parent (fractions of its size: both at one point pin the rectangle to that
/// point, apart they stretch it with the parent); the pivot is the rectangle's own reference
/// point (fractions of its size), and the object's local position is the pivot's place in the
/// parent's space. The anchored position is the pivot's offset from the anchor point and
/// `sizeDelta` what the rectangle adds to the anchor region, in canvas units.
///
/// The object's transform stays the truth for position, rotation and scale, so code that moves
/// an object (or re-parents it keeping its world place) moves its rectangle; when the parent's
/// rectangle changes size the rectangle keeps its anchored position and size delta, which is
/// how layouts follow the window.
class UiRect : public Component {
  VORK_COMPONENT(UiRect)

 public:
  static void Describe(TypeBuilder<UiRect>& t);

  UiVector anchorMin() const { return anchor_min_; }
  UiVector anchorMax() const { return anchor_max_; }
  UiVector pivot() const { return pivot_; }
  UiVector sizeDelta() const { return size_delta_; }
  UiVector anchoredPosition();
  /// (canvas units) The rectangle's size now.
  UiVector size();

  // Each setter keeps the anchored position: changing the anchors moves the rectangle with
  // them. Non-finite values are refused with an error-log line.
  void SetAnchorMin(UiVector anchor);
  void SetAnchorMax(UiVector anchor);
  void SetAnchors(UiVector min, UiVector max);
  void SetPivot(UiVector pivot);
  void SetAnchoredPosition(UiVector position);
  void SetSizeDelta(UiVector delta);
  /// Sets `sizeDelta` so that the rectangle has this size with its present anchors.
  void SetSize(UiVector size);
  /// Fills the parent, inset by `inset` canvas units on every side.
  void Stretch(float inset = 0);
  /// Pins the rectangle's pivot to one point of the parent (both anchors there).
  void Place(UiVector anchor, UiVector pivot, UiVector position, UiVector size);

  /// Moves the object under `parent`. With `keep_place` it stays where it is on the screen
  /// (same world corners), as the scene's own re-parenting does; without, it keeps its
  /// anchored position and size delta in the new parent.
  void SetParent(SceneObject* parent, bool keep_place = true);

  /// (canvas units) The rectangle in its own space: x and y of the bottom-left corner relative
  /// to the pivot, and the size.
  struct Local {
    UiVector min;
    UiVector size;
  };
  Local LocalRect();
  /// World corners: bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> WorldCorners();
  /// (pixels) The rectangle on the screen, or nothing when it is not on a screen-space canvas.
  std::optional<UiBox> ScreenBox();

  /// Brings the rectangle up to date with its parent's rectangle now; reading any value does
  /// it too, and the user interface does it for every rectangle in each frame.
  void Sync();

 private:
  friend class Canvas;

  Local ParentRect(SceneObject* parent);
  bool Finite(UiVector value, const char* what) const;

  UiVector anchor_min_{0.5f, 0.5f};
  UiVector anchor_max_{0.5f, 0.5f};
  UiVector pivot_{0.5f, 0.5f};
  UiVector size_delta_{100, 100};

  // What the last Sync saw, to tell a parent that changed size from code that moved the object.
  bool laid_ = false;
  const SceneObject* laid_parent_ = nullptr;
  UiVector anchor_point_;  // where anchored position 0 lies, in the parent's space
  UiVector size_;          // (canvas units)
  bool syncing_ = false;
};

/// The object's rectangle, added when it has none.
UiRect& RectOf(SceneObject& object);

}  // namespace vork
