#pragma once

// Every collider and rigid body registered with one scene's physics, and which body each
// collider belongs to. Bookkeeping only: bringing them into Bullet is the syncs' work. Inside
// the physics facility only.

#include <memory>
#include <vector>

#include "platform/physics/detail/slots.h"
#include "platform/physics/rigidbody.h"

namespace vork {
class Scene;
class SceneObject;
}  // namespace vork

namespace vork::physics_detail {

struct WorldState;

class ColliderRegistry {
 public:
  /// `owner` is the world the components are linked to.
  explicit ColliderRegistry(WorldState& owner) : owner_(owner) {}
  ColliderRegistry(const ColliderRegistry&) = delete;
  ColliderRegistry& operator=(const ColliderRegistry&) = delete;

  /// Makes the collider's record and links the component to it; a collider belongs to the
  /// nearest body up from its object (a character mover to none). Not yet in the physics.
  ColliderSlot& Add(Collider& collider);
  /// Unlinks the component and drops its record; it must be out of Bullet already.
  void Remove(ColliderSlot& c);
  /// Makes the body's record and links the component to it. Colliders below it are not moved
  /// over: that is the caller's, with Bind.
  BodySlot& Add(Rigidbody& rigidbody);
  /// Unlinks the component, leaves its colliders without a body and drops its record.
  void Remove(BodySlot& b);
  /// Unlinks every component (the world goes first at scene teardown) and drops the records.
  void DetachAll(btDiscreteDynamicsWorld& world);

  /// The records of components linked to this world, or null.
  ColliderSlot* SlotOf(const Collider& collider) const;
  BodySlot* SlotOf(const Rigidbody& rigidbody) const;
  /// The nearest registered rigid body from the collider's object up, or null (static).
  BodySlot* FindOwner(const Collider& collider) const;
  /// Moves the collider into `owner`'s colliders (out of its old body's).
  void Bind(ColliderSlot& c, BodySlot* owner);

  /// A contact listener came onto the object: its colliders' contacts are reported from now on.
  void MarkListeners(SceneObject& object);
  /// Marks the objects of the contact listeners made since the last call (those of this scene).
  void DrainListeners(const Scene& scene);
  /// The colliders whose contacts anyone may listen to.
  const std::vector<ColliderSlot*>& ListenedColliders();

  /// What a full sync may pass over without touching the records: colliders switched off while
  /// dead, and bodies frozen out of the simulation while still kinematic.
  void SetDead(const ColliderSlot& c, bool dead) { collider_dead_[c.index] = dead ? 1 : 0; }
  void SetFrozen(const BodySlot& b, bool frozen) { body_frozen_[b.index] = frozen ? 1 : 0; }
  template <class Fn>
  void ForEachBodyToPoll(Fn&& fn) {
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
      if (body_frozen_[i] && body_components_[i]->isKinematic) continue;
      fn(*bodies_[i]);
    }
  }
  template <class Fn>
  void ForEachColliderToPoll(Fn&& fn) {
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
      if (collider_dead_[i] && !collider_components_[i]->enabled()) continue;
      fn(*colliders_[i]);
    }
  }

  const std::vector<std::unique_ptr<ColliderSlot>>& colliders() const { return colliders_; }
  const std::vector<std::unique_ptr<BodySlot>>& bodies() const { return bodies_; }

 private:
  static void RefreshListened(BodySlot& b);

  WorldState& owner_;
  std::vector<std::unique_ptr<ColliderSlot>> colliders_;
  std::vector<std::unique_ptr<BodySlot>> bodies_;
  // Beside the lists above, by the same index, so that a full sync passes over switched-off
  // colliders and frozen bodies without touching their records.
  std::vector<const Collider*> collider_components_;
  std::vector<std::uint8_t> collider_dead_;
  std::vector<const Rigidbody*> body_components_;
  std::vector<std::uint8_t> body_frozen_;
  std::uint32_t next_id_ = 1;                      // colliders and bodies alike
  std::vector<ColliderSlot*> listened_colliders_;  // rebuilt when listened_dirty_
  bool listened_dirty_ = true;
};

}  // namespace vork::physics_detail
