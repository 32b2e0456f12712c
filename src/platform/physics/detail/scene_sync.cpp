/*
 * Decides how much of the scene is read again, and when. Each reading opens a body pass, polls
 * colliders, then flushes the bodies. The first query of a frame runs the full pass if no step has
 * done so, and later ones poll just the hot colliders of their layers.
 */
#include "platform/physics/detail/scene_sync.h"

#include "platform/engine/engine.h"
#include "platform/physics/detail/body_sync.h"
#include "platform/physics/detail/collider_registry.h"
#include "platform/physics/detail/collider_sync.h"
#include "platform/physics/detail/joint_set.h"
#include "platform/physics/detail/layer_lists.h"
#include "platform/physics/detail/layer_matrix.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"

namespace vork::physics_detail {

void SceneSync::Full() {
  registry_.DrainListeners(scene_);
  // TakeChange clears the flag as it reads it, so one change of the matrix causes one renewal,
  // made before anything is polled.
  if (layers_.TakeChange()) {
    colliders_.ReplaceStatics();
    bodies_.TakeOutAll();
  }
  bodies_.BeginPass();
  bodies_.ClearPoses();
  registry_.ForEachBodyToPoll([&](BodySlot& b) { bodies_.Poll(b); });
  bodies_.ClearPoses();
  registry_.ForEachColliderToPoll([&](ColliderSlot& c) { colliders_.Poll(c, true); });
  bodies_.Flush();
  joints_.RefreshAll();
  synced_frame_ = scene_.engine().time().frameCount();
  synced_once_ = true;
}

void SceneSync::PrepareQuery(std::uint32_t mask) {
  // synced_once_ covers a first query in frame 0, which would otherwise match the starting value
  // of synced_frame_.
  if (!synced_once_ || scene_.engine().time().frameCount() != synced_frame_) {
    Full();
    return;
  }
  bodies_.BeginPass();
  for (int layer = 0; layer < kLayerCount; ++layer) {
    if (!(mask & LayerBit(layer)) || lists_.hot(layer).empty()) continue;
    scratch_ = lists_.hot(layer);  // polling may cool them
    for (ColliderSlot* c : scratch_) colliders_.Poll(*c, false);
  }
  bodies_.Flush();
}

void SceneSync::FinishQuery() {
  const std::vector<ColliderSlot*> again = colliders_.TakeRepolls();
  if (again.empty()) return;
  bodies_.BeginPass();
  for (ColliderSlot* c : again) colliders_.Poll(*c, false);
  bodies_.Flush();
}

void SceneSync::Resync(ColliderSlot& c) {
  bodies_.BeginPass();
  colliders_.Poll(c, false);
  bodies_.Flush();
}

}  // namespace vork::physics_detail
