#pragma once

// Keeping each collider in step with its component and its object: read before every step and
// (for the layers asked) every query; a static collider is placed in Bullet here, one that
// belongs to a body is handed to the body sync. Inside the physics facility only.

#include <vector>

#include "platform/physics/detail/slots.h"

namespace vork::physics_detail {

class BodySync;
class BulletWorld;
class ColliderRegistry;
class LayerLists;
class LayerMatrix;
class Sweeps;

class ColliderSync {
 public:
  ColliderSync(BulletWorld& bullet, const LayerMatrix& layers, LayerLists& lists, Sweeps& sweeps,
               ColliderRegistry& registry, BodySync& bodies)
      : bullet_(bullet),
        layers_(layers),
        lists_(lists),
        sweeps_(sweeps),
        registry_(registry),
        bodies_(bodies) {}
  ColliderSync(const ColliderSync&) = delete;
  ColliderSync& operator=(const ColliderSync&) = delete;

  /// Reads the component and its object and brings the physics up to date. A full sync (`full`)
  /// also counts how long the collider has been quiet.
  void Poll(ColliderSlot& c, bool full);
  /// Out of the physics until it is usable again.
  void SetDead(ColliderSlot& c);
  /// Moves the collider to another body (or none) and reads it again.
  void Rebind(ColliderSlot& c, BodySlot* owner);
  /// A static collider's object out of Bullet.
  void RemoveStatic(ColliderSlot& c);
  /// Every live static collider into Bullet again (the layer matrix changed).
  void ReplaceStatics();

  /// A query found the collider changed: read it again when the query ends.
  void RepollLater(ColliderSlot& c);
  /// The colliders waiting to be read again, taken.
  std::vector<ColliderSlot*> TakeRepolls();
  /// The collider is destroyed: out of every list here.
  void Forget(ColliderSlot& c);

 private:
  // The collider as the scene has it now.
  struct Reading {
    ColliderGeometry params;
    int layer = 0;
    bool trigger = false;
    Xform pose;  // as ColliderSlot::seen
    bool body_moved = false;
  };
  struct Change {
    bool reshaped = false, moved = false, relayered = false, retriggered = false;
    bool any() const { return reshaped || moved || relayered || retriggered; }
  };

  Reading Read(ColliderSlot& c);
  void KeepQuiet(ColliderSlot& c, bool body_moved, bool full);
  void Apply(ColliderSlot& c, const Reading& now, const Change& change);
  bool Reshape(ColliderSlot& c, const Reading& now);
  void Warm(ColliderSlot& c, bool was_live);
  void PlaceStatic(ColliderSlot& c, bool rebuild_object);

  BulletWorld& bullet_;
  const LayerMatrix& layers_;
  LayerLists& lists_;
  Sweeps& sweeps_;
  ColliderRegistry& registry_;
  BodySync& bodies_;
  std::vector<ColliderSlot*> repolls_;
};

}  // namespace vork::physics_detail
