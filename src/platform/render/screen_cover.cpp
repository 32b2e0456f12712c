/*
 * Enters the cover in its scene's RenderWorld on creation and takes it out on destruction, if that
 * service is found.
 */
#include "platform/render/screen_cover.h"

#include "platform/render/render_world.h"
#include "platform/scene/scene.h"

namespace vork {

void ScreenCover::Describe(TypeBuilder<ScreenCover>&) {}

void ScreenCover::Created() {
  scene().Service<RenderWorld>().Add(*this);
}

void ScreenCover::OnDestroy() {
  if (RenderWorld* world = scene().FindService<RenderWorld>()) world->Remove(*this);
}

}  // namespace vork
