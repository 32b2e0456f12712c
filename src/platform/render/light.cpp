/*
 * Enters each light in its scene's RenderWorld on creation and removes it on destruction.
 */
#include "platform/render/light.h"

#include "platform/render/render_world.h"
#include "platform/scene/scene.h"

namespace vork {

void Light::Describe(TypeBuilder<Light>& type) {
  type.Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range)
      .Field("spotAngle", &Light::spotAngle);
}

void Light::Created() {
  scene().Service<RenderWorld>().Add(*this);
}

void Light::OnDestroy() {
  // Without a RenderWorld there is nothing to leave, so the lookup may return null.
  if (RenderWorld* world = scene().FindService<RenderWorld>()) world->Remove(*this);
}

}  // namespace vork
