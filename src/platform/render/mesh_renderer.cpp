/*
 * Lists a renderer in its scene's RenderWorld from creation to destruction, and works out the
 * material and world-space box it is drawn with.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/render/render_world.h"
#include "platform/render/world_matrix.h"
#include "platform/scene/scene.h"

namespace vork {

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>&) {}

const MaterialRef& MeshRenderer::MaterialFor(std::size_t index) const {
  static const MaterialRef kNone;
  if (materials.empty()) return kNone;
  // With two materials, submesh 5 gets materials[1].
  return materials[index < materials.size() ? index : materials.size() - 1];
}

Bounds MeshRenderer::bounds() const {
  const Bounds local = mesh_ ? mesh_->bounds() : Bounds{};
  return TransformBounds(local, WorldMatrix(object()));
}

void MeshRenderer::Created() {
  scene().Service<RenderWorld>().Add(*this);
}

void MeshRenderer::OnDestroy() {
  // Without a RenderWorld there is no list to leave.
  if (RenderWorld* world = scene().FindService<RenderWorld>()) world->Remove(*this);
}

}  // namespace vork
