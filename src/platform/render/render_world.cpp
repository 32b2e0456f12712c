/*
 * Maintains the lists of drawable components and answers two questions about them. Mesh and
 * skinned renderers carry their own list index in slot_, so joining and leaving take the same time
 * however long the list is. The two queries walk their lists in joining order and read each
 * entry's state at the moment of the call.
 */
#include "platform/render/render_world.h"

#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/screen_cover.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace vork {
namespace {

constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

// Renderers come and go by the hundred (shattered triangles), so they leave by swapping with
// the last entry instead of shifting the list.
template <class T>
void AddToSlots(std::vector<T*>& list, T& item, std::size_t& slot) {
  if (slot != kNoSlot) return;
  slot = list.size();
  list.push_back(&item);
}

}  // namespace

void RenderWorld::Add(MeshRenderer& renderer) {
  AddToSlots(mesh_renderers_, renderer, renderer.slot_);
}

void RenderWorld::Remove(MeshRenderer& renderer) {
  if (renderer.slot_ == kNoSlot) return;
  MeshRenderer* last = mesh_renderers_.back();
  // With three entries and slot 0 leaving, entry 2 moves to slot 0, so list order is not kept. If
  // the renderer is itself the last, these two lines write it onto itself, which is why its own
  // slot_ is cleared only afterwards.
  mesh_renderers_[renderer.slot_] = last;
  last->slot_ = renderer.slot_;
  mesh_renderers_.pop_back();
  renderer.slot_ = kNoSlot;
}

void RenderWorld::Add(SkinnedMeshRenderer& renderer) {
  AddToSlots(skinned_, renderer, renderer.slot_);
}

void RenderWorld::Remove(SkinnedMeshRenderer& renderer) {
  if (renderer.slot_ == kNoSlot) return;
  SkinnedMeshRenderer* last = skinned_.back();
  skinned_[renderer.slot_] = last;
  last->slot_ = renderer.slot_;
  skinned_.pop_back();
  renderer.slot_ = kNoSlot;
}

Camera* RenderWorld::MainCamera() const {
  for (Camera* camera : cameras_) {
    if (camera->IsActiveAndEnabled()) return camera;
  }
  return nullptr;
}

bool RenderWorld::ScreenCovered() const {
  for (ScreenCover* cover : covers_) {
    if (cover->IsActiveAndEnabled()) return true;
  }
  return false;
}

}  // namespace vork
