/*
 * Enters the component in its scene's RenderWorld on creation, takes it out on destruction, and
 * describes its two settings by name; no culling is decided here.
 */
#include "platform/render/visibility_culling.h"

#include "platform/render/render_world.h"
#include "platform/scene/scene.h"

namespace vork {

void VisibilityCulling::Describe(TypeBuilder<VisibilityCulling>& type) {
  type.Field("tags", &VisibilityCulling::tags)
      .Field("maxDistance", &VisibilityCulling::maxDistance);
}

void VisibilityCulling::Created() {
  scene().Service<RenderWorld>().Add(*this);
}

void VisibilityCulling::OnDestroy() {
  if (RenderWorld* world = scene().FindService<RenderWorld>()) world->Remove(*this);
}

}  // namespace vork
