/*
 * Works out the camera's view and projection matrices and maps world points to pixels with them.
 * Nothing is cached: both matrices follow the public fields at the moment of the call. The camera
 * enters itself in the scene's RenderWorld when created and leaves it when destroyed.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/render/render_world.h"
#include "platform/render/world_matrix.h"
#include "platform/scene/scene.h"

namespace vork {

void Camera::Describe(TypeBuilder<Camera>& type) {
  type.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("backgroundColor", &Camera::backgroundColor);
}

Matrix4 Camera::ViewMatrix() const {
  return ViewMatrixOf(object());
}

Matrix4 Camera::ProjectionMatrix(float aspect) const {
  const float fov = std::isfinite(fieldOfView) ? std::clamp(fieldOfView, 1.0f, 179.0f) : 60.0f;
  const float near_plane =
      std::isfinite(nearClipPlane) && nearClipPlane > 1e-4f ? nearClipPlane : 1e-4f;
  // The far plane must lie clearly past the near one or the depth range collapses: near 0.3 with
  // far 0.2 gives a far plane of 300.
  const float far_plane = std::isfinite(farClipPlane) && farClipPlane > near_plane * 1.001f
                              ? farClipPlane
                              : near_plane * 1000;
  const float safe_aspect = std::isfinite(aspect) && aspect > 0 ? aspect : 1.0f;
  return Matrix4::Perspective(fov, safe_aspect, near_plane, far_plane);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world, int width, int height) const {
  const Vector3 view = ViewMatrix().TransformPoint(world);
  const Matrix4 projection =
      ProjectionMatrix(static_cast<float>(width) / static_cast<float>(std::max(height, 1)));
  // Only the divisor is kept away from zero; the z returned is the true one. Behind the camera the
  // negative depth mirrors x and y, so a caller must look at z first.
  const float depth = std::fabs(view.z) > 1e-6f ? view.z : 1e-6f;
  const float ndc_x = projection.at(0, 0) * view.x / depth;
  const float ndc_y = projection.at(1, 1) * view.y / depth;
  return {(ndc_x + 1) * 0.5f * width, (ndc_y + 1) * 0.5f * height, view.z};
}

void Camera::Created() {
  scene().Service<RenderWorld>().Add(*this);
}

void Camera::OnDestroy() {
  if (RenderWorld* world = scene().FindService<RenderWorld>()) world->Remove(*this);
}

}  // namespace vork
