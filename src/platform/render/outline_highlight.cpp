/*
 * Gives the outline's settings names in the type description, and keeps the component listed in
 * the scene's RenderWorld from Created until OnDestroy, if that service is still found then.
 */
#include "platform/render/outline_highlight.h"

#include "platform/render/render_world.h"
#include "platform/scene/scene.h"

namespace vork {

void OutlineHighlight::Describe(TypeBuilder<OutlineHighlight>& type) {
  type.Field("color", &OutlineHighlight::color)
      .Field("width", &OutlineHighlight::width)
      .Field("throughWalls", &OutlineHighlight::throughWalls);
}

void OutlineHighlight::Created() {
  scene().Service<RenderWorld>().Add(*this);
}

void OutlineHighlight::OnDestroy() {
  if (RenderWorld* world = scene().FindService<RenderWorld>()) world->Remove(*this);
}

}  // namespace vork
