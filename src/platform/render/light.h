#pragma once

#include "platform/math/color.h"
#include "platform/scene/component.h"

namespace vork {

enum class LightType {
  kDirectional,  // sunlight along the object's forward axis, everywhere
  kPoint,        // from the object's position in every direction, out to `range`
  kSpot,         // a cone along the object's forward axis, out to `range`
};

/// A light of the scene. The renderer uses the first enabled directional light and the point
/// and spot lights nearest to the camera; switching the component off puts the light out.
class Light : public Component {
  VORK_COMPONENT(Light)

 public:
  Light() = default;
  explicit Light(LightType type) : type(type) {}

  LightType type = LightType::kPoint;
  Color color = Color::White();
  float intensity = 1;   // multiplies the colour [Limit: >= 0]
  float range = 10;      // (world units) where point and spot light has faded out
  float spotAngle = 30;  // (degrees) full opening of a spot light's cone, 1..179

  static void Describe(TypeBuilder<Light>& type);

 protected:
  void Created() override;
  void OnDestroy() override;
};

}  // namespace vork
