/*
 * Derives a rectangle's size, and shifts its object's local position, from the parent's rectangle,
 * the anchors and the pivot. Sync does this on demand, asking the parent's LocalRect, which syncs
 * the parent first. It compares the new anchor point and parent with those of the last Sync, so
 * setters call it before a change, to settle what the parent did under the old values, and mostly
 * again after it. The position itself lives in the object's transform, not here.
 */
#include "platform/ui/ui_rect.h"

#include <cmath>

#include "platform/scene/refusal.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"

namespace vork {

void UiRect::Describe(TypeBuilder<UiRect>& t) {
  t.Property("anchorMin", &UiRect::anchorMin, &UiRect::SetAnchorMin)
      .Property("anchorMax", &UiRect::anchorMax, &UiRect::SetAnchorMax)
      .Property("pivot", &UiRect::pivot, &UiRect::SetPivot)
      .Property("sizeDelta", &UiRect::sizeDelta, &UiRect::SetSizeDelta)
      .Operation("SetAnchoredPosition", &UiRect::SetAnchoredPosition)
      .Operation("SetSize", &UiRect::SetSize);
}

UiRect& RectOf(SceneObject& object) {
  if (UiRect* rect = object.GetComponent<UiRect>()) return *rect;
  return object.AddComponent<UiRect>();
}

// A NaN would differ from itself on every comparison in Sync and spread into the transform, so it
// is stopped before anything is stored.
bool UiRect::Finite(UiVector value, const char* what) const {
  if (std::isfinite(value.x) && std::isfinite(value.y)) return true;
  Refuse(*this, std::string("non-finite ") + what + " refused");
  return false;
}

UiRect::Local UiRect::ParentRect(SceneObject* parent) {
  if (!parent) return {};
  UiRect* rect = parent->GetComponent<UiRect>();
  // A canvas parent without a rectangle gets one here, so that children have a frame to anchor to.
  if (!rect && parent->GetComponent<Canvas>()) rect = &RectOf(*parent);
  return rect ? rect->LocalRect() : Local{};
}

void UiRect::Sync() {
  // A canvas's Drive reads its own rectangle back; the guard keeps that from recursing.
  if (syncing_) return;
  syncing_ = true;
  SceneObject& self = object();
  Canvas* canvas = self.GetComponent<Canvas>();
  if (canvas && canvas->IsScreenSpace() && canvas->IsRoot()) {
    canvas->Drive(*this);
    syncing_ = false;
    return;
  }
  SceneObject* parent = self.parent();
  const Local frame = ParentRect(parent);
  // The point between the anchors at the pivot's fraction. In a parent 200 wide with min.x -100,
  // both anchors at x 1 give 100; if the parent grows to 300 about its centre this becomes 150,
  // and the object moves by 50, keeping its anchored position.
  const UiVector anchor_point =
      frame.min + UiVector::Scale(frame.size, UiVector::Lerp(anchor_min_, anchor_max_, pivot_));
  const UiVector stretch = UiVector::Scale(frame.size, anchor_max_ - anchor_min_);
  if (laid_ && parent != laid_parent_) {
    // Re-parented with the world place kept: the transform already holds the place, and the
    // size is kept whatever the new anchors stretch over.
    size_delta_ = size_ - stretch;
  } else if (laid_ && anchor_point != anchor_point_) {
    Vector3 local = self.localPosition();
    local.x += anchor_point.x - anchor_point_.x;
    local.y += anchor_point.y - anchor_point_.y;
    self.SetLocalPosition(local);
  }
  laid_ = true;
  laid_parent_ = parent;
  anchor_point_ = anchor_point;
  // With anchors at 0 and 1 in a parent 200 wide, a delta of -20 gives 180; with both anchors
  // equal the stretch is 0 and the delta is the size.
  size_ = stretch + size_delta_;
  syncing_ = false;
}

UiVector UiRect::anchoredPosition() {
  Sync();
  const Vector3 local = object().localPosition();
  return UiVector{local.x, local.y} - anchor_point_;
}

UiVector UiRect::size() {
  Sync();
  return size_;
}

UiRect::Local UiRect::LocalRect() {
  Sync();
  return {UiVector::Scale(pivot_, size_) * -1.0f, size_};
}

void UiRect::SetAnchorMin(UiVector anchor) {
  SetAnchors(anchor, anchor_max_);
}
void UiRect::SetAnchorMax(UiVector anchor) {
  SetAnchors(anchor_min_, anchor);
}

// The anchored position and size delta stay as they were; the second Sync moves the object and
// resizes it to suit the new anchors.
void UiRect::SetAnchors(UiVector min, UiVector max) {
  if (!Finite(min, "anchor") || !Finite(max, "anchor")) return;
  Sync();
  anchor_min_ = min;
  anchor_max_ = max;
  Sync();
}

void UiRect::SetPivot(UiVector pivot) {
  if (!Finite(pivot, "pivot")) return;
  Sync();
  pivot_ = pivot;
  Sync();
}

// The local z is kept. No second Sync is needed, since neither anchor point nor size depends on
// the position.
void UiRect::SetAnchoredPosition(UiVector position) {
  if (!Finite(position, "position")) return;
  Sync();
  Vector3 local = object().localPosition();
  local.x = anchor_point_.x + position.x;
  local.y = anchor_point_.y + position.y;
  object().SetLocalPosition(local);
}

void UiRect::SetSizeDelta(UiVector delta) {
  if (!Finite(delta, "size")) return;
  Sync();
  size_delta_ = delta;
  Sync();
}

void UiRect::SetSize(UiVector size) {
  if (!Finite(size, "size")) return;
  Sync();
  // Shifts the delta by the missing amount, whatever the stretch: from size 180 and delta -20,
  // asking for 150 gives -50.
  size_delta_ = size_delta_ + (size - size_);
  Sync();
}

void UiRect::Stretch(float inset) {
  // The centred pivot makes the inset equal on opposite sides: an inset of 10 takes 20 off the
  // width.
  SetAnchors({0, 0}, {1, 1});
  SetPivot({0.5f, 0.5f});
  SetSizeDelta({-2 * inset, -2 * inset});
  SetAnchoredPosition({0, 0});
}

void UiRect::Place(UiVector anchor, UiVector pivot, UiVector position, UiVector size) {
  SetAnchors(anchor, anchor);
  SetPivot(pivot);
  SetSizeDelta(size);
  SetAnchoredPosition(position);
}

void UiRect::SetParent(SceneObject* parent, bool keep_place) {
  // Settles the layout under the old parent, so that the values carried over are current.
  Sync();
  if (keep_place) {
    object().SetParent(parent, true);
    Sync();
    return;
  }
  const UiVector anchored = anchoredPosition();
  const UiVector delta = size_delta_;
  object().SetParent(parent, false);
  // Makes the next Sync record the new parent's anchor point without shifting the object or
  // recomputing the delta to keep the old size.
  laid_ = false;
  size_delta_ = delta;
  SetAnchoredPosition(anchored);
}

std::array<Vector3, 4> UiRect::WorldCorners() {
  const Local local = LocalRect();
  const UiVector max = local.min + local.size;
  const SceneObject& self = object();
  return {self.TransformPoint({local.min.x, local.min.y, 0}),
          self.TransformPoint({local.min.x, max.y, 0}), self.TransformPoint({max.x, max.y, 0}),
          self.TransformPoint({max.x, local.min.y, 0})};
}

std::optional<UiBox> UiRect::ScreenBox() {
  Canvas* canvas = Canvas::RootOf(object());
  if (!canvas || !canvas->IsScreenSpace()) return std::nullopt;
  std::array<UiVector, 4> points;
  const std::array<Vector3, 4> corners = WorldCorners();
  for (std::size_t i = 0; i < corners.size(); ++i) {
    std::optional<UiVector> screen = canvas->WorldToScreen(corners[i]);
    if (!screen) return std::nullopt;
    points[i] = *screen;
  }
  // The corners may be rotated on screen, so the result is the upright box around them, not the
  // rectangle's exact outline.
  return UiBox::Around(points);
}

}  // namespace vork
