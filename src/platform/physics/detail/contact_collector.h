#pragma once

// The contacts of one step: the touching points of each pair of colliders anyone listens to,
// gathered from Bullet's manifolds (simulated bodies), from contact tests (static and kinematic
// ones) and from sweeping what was moved by its transform; then, for pairs that were not
// touching in the step before, told to the listeners. Inside the physics facility only.

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/physics/contact.h"
#include "platform/physics/detail/slots.h"

namespace vork::physics_detail {

class BulletWorld;
class ColliderRegistry;
class LayerMatrix;
class SceneSync;
class ShapeCaster;
class Sweeps;

class ContactCollector {
 public:
  ContactCollector(BulletWorld& bullet, const LayerMatrix& layers, Sweeps& sweeps,
                   ColliderRegistry& registry, SceneSync& sync, ShapeCaster& caster)
      : bullet_(bullet),
        layers_(layers),
        sweeps_(sweeps),
        registry_(registry),
        sync_(sync),
        caster_(caster) {}
  ContactCollector(const ContactCollector&) = delete;
  ContactCollector& operator=(const ContactCollector&) = delete;

  /// A step begins: no contacts yet.
  void BeginStep() {
    pairs_.clear();
    stopped_.clear();
  }
  /// Before Bullet steps: what the colliders moved by their transforms passed through.
  void CollectSwept();
  /// After Bullet stepped: the simulated bodies' contacts.
  void CollectManifolds();
  /// After Bullet stepped: the contacts of static and kinematic colliders with each other.
  void CollectStill();
  /// Tells the listeners of each pair that began touching in this step, in the colliders'
  /// creation order.
  void Dispatch();

  /// One touching point of two colliders; the normal points towards `a`.
  void Add(ColliderSlot* a, ColliderSlot* b, const btVector3& point,
           const btVector3& normal_towards_a, btScalar separation, bool trigger);
  /// Whether the two were touching in the step before.
  bool TouchedBefore(const ColliderSlot* a, const ColliderSlot* b) const;

 private:
  // The touching points of one pair of colliders in a step; normals point towards `a`.
  struct PairContacts {
    ColliderSlot* a = nullptr;
    ColliderSlot* b = nullptr;
    bool trigger = false;
    std::vector<ContactPoint> points;
  };

  BulletWorld& bullet_;
  const LayerMatrix& layers_;
  Sweeps& sweeps_;
  ColliderRegistry& registry_;
  SceneSync& sync_;
  ShapeCaster& caster_;
  std::unordered_map<std::uint64_t, PairContacts> pairs_;  // keyed by the two collider ids
  std::unordered_set<std::uint64_t> previous_pairs_;
  // Swept in this step into something solid: where they were set down beyond it they touch
  // nothing new.
  std::unordered_set<const btCollisionObject*> stopped_;
  std::uint32_t still_pass_ = 0;  // one contact test per kinematic body and pass
};

}  // namespace vork::physics_detail
