#pragma once

#include "platform/math/color.h"
#include "platform/math/vector3.h"
#include "platform/render/matrix4.h"
#include "platform/scene/component.h"

namespace vork {

/// The eye the scene is drawn from: it looks along its object's forward (+z) axis with +x on
/// the right of the picture and +y up. The renderer uses the first enabled camera of the scene.
class Camera : public Component {
  VORK_COMPONENT(Camera)

 public:
  float fieldOfView = 60;                         // (degrees) vertical opening, 1..179
  float nearClipPlane = 0.3f;                     // (world units) closest distance drawn, > 0
  float farClipPlane = 1000;                      // (world units) farthest distance drawn, > near
  Color backgroundColor{0.12f, 0.13f, 0.15f, 1};  // fills the picture before anything is drawn

  /// World to camera space.
  Matrix4 ViewMatrix() const;
  /// Camera space to clip space for a picture `aspect` = width / height wide. Out-of-range
  /// settings are brought back into range rather than giving a broken picture.
  Matrix4 ProjectionMatrix(float aspect) const;
  /// Where a world point lands on a picture of width × height pixels: x and y in pixels from
  /// the bottom-left corner, z the distance in front of the camera (negative: behind it).
  Vector3 WorldToScreenPoint(Vector3 world, int width, int height) const;

  static void Describe(TypeBuilder<Camera>& type);

 protected:
  void Created() override;
  void OnDestroy() override;
};

}  // namespace vork
