#pragma once

// When the scene is read into the physics: all of it before each step (and on request), and
// before each query the colliders of the asked layers that moved or changed lately; what a
// query found changed is read again when it ends. Inside the physics facility only.

#include <cstdint>
#include <vector>

#include "platform/physics/detail/slots.h"

namespace vork {
class Scene;
}

namespace vork::physics_detail {

class BodySync;
class ColliderRegistry;
class ColliderSync;
class JointSet;
class LayerLists;
class LayerMatrix;

class SceneSync {
 public:
  SceneSync(Scene& scene, LayerMatrix& layers, const LayerLists& lists, ColliderRegistry& registry,
            JointSet& joints, BodySync& bodies, ColliderSync& colliders)
      : scene_(scene),
        layers_(layers),
        lists_(lists),
        registry_(registry),
        joints_(joints),
        bodies_(bodies),
        colliders_(colliders) {}
  SceneSync(const SceneSync&) = delete;
  SceneSync& operator=(const SceneSync&) = delete;

  /// Every collider, body and joint brought up to date.
  void Full();
  /// Before a query on `mask`: a full sync once a frame, else the hot colliders of those layers.
  void PrepareQuery(std::uint32_t mask);
  /// After a query: the colliders it found changed are read again.
  void FinishQuery();
  /// One collider read again now (its fields were set), and whatever that changed flushed.
  void Resync(ColliderSlot& c);

 private:
  Scene& scene_;
  LayerMatrix& layers_;
  const LayerLists& lists_;
  ColliderRegistry& registry_;
  JointSet& joints_;
  BodySync& bodies_;
  ColliderSync& colliders_;
  std::vector<ColliderSlot*> scratch_;
  std::uint64_t synced_frame_ = 0;
  bool synced_once_ = false;
};

}  // namespace vork::physics_detail
