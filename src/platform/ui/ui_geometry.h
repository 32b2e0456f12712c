#pragma once

#include <algorithm>

#include "platform/math/vector3.h"
#include "platform/scene/value_traits.h"

namespace vork {

/// A point or size in the plane of a user-interface rectangle: anchors and pivots as fractions
/// of a parent, positions and sizes in canvas units.
struct UiVector {
  float x = 0, y = 0;

  constexpr UiVector() = default;
  constexpr UiVector(float x_, float y_) : x(x_), y(y_) {}

  constexpr UiVector operator+(UiVector o) const { return {x + o.x, y + o.y}; }
  constexpr UiVector operator-(UiVector o) const { return {x - o.x, y - o.y}; }
  constexpr UiVector operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const UiVector&) const = default;

  static constexpr UiVector Scale(UiVector a, UiVector b) { return {a.x * b.x, a.y * b.y}; }
  static constexpr UiVector Lerp(UiVector a, UiVector b, UiVector t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
  }
};

/// An upright box in screen pixels, x and y of its bottom-left corner counted from the
/// bottom-left corner of the screen.
struct UiBox {
  float x = 0, y = 0;
  float width = 0, height = 0;

  constexpr float right() const { return x + width; }
  constexpr float top() const { return y + height; }
  constexpr UiVector centre() const { return {x + width * 0.5f, y + height * 0.5f}; }
  /// Edges count as inside, so that a pointer on a shared edge hits the upper control.
  constexpr bool Contains(UiVector point) const {
    return point.x >= x && point.x <= right() && point.y >= y && point.y <= top();
  }
  constexpr bool operator==(const UiBox&) const = default;

  /// The smallest box holding all the points.
  template <class Points>
  static UiBox Around(const Points& points) {
    float min_x = points[0].x, max_x = points[0].x, min_y = points[0].y, max_y = points[0].y;
    for (const auto& point : points) {
      min_x = std::min(min_x, point.x);
      max_x = std::max(max_x, point.x);
      min_y = std::min(min_y, point.y);
      max_y = std::max(max_y, point.y);
    }
    return {min_x, min_y, max_x - min_x, max_y - min_y};
  }
};

/// Scripts read and write plane vectors as positions with z = 0.
template <>
struct ValueTraits<UiVector> {
  static ValueKind Kind() { return {ValueType::kPosition}; }
  static Value To(UiVector value) { return Value(Vector3{value.x, value.y, 0}); }
  static bool From(const Value& value, UiVector& out) {
    const Vector3* held = value.as<Vector3>();
    if (!held) return false;
    out = {held->x, held->y};
    return true;
  }
};

}  // namespace vork
