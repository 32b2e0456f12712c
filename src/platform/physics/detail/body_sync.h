#pragma once

// Keeping each rigid body's Bullet body in step with its component and its object: read before
// every step and query, rebuilt when its settings or colliders change, placed when its object
// moves, and written back after each step. Inside the physics facility only.

#include <cstdint>
#include <vector>

#include "platform/physics/detail/pose_table.h"
#include "platform/physics/detail/slots.h"

namespace vork::physics_detail {

class BulletWorld;
class ColliderRegistry;
class JointSet;
class LayerMatrix;
class Sweeps;

class BodySync {
 public:
  BodySync(BulletWorld& bullet, const LayerMatrix& layers, ColliderRegistry& registry,
           JointSet& joints, Sweeps& sweeps)
      : bullet_(bullet), layers_(layers), registry_(registry), joints_(joints), sweeps_(sweeps) {}
  BodySync(const BodySync&) = delete;
  BodySync& operator=(const BodySync&) = delete;

  /// A new pass over the scene: each body is read at most once in it.
  void BeginPass() { ++pass_; }
  bool MovedThisPass(const BodySlot& b) const { return b.moved_pass == pass_; }
  /// Forgets the world transforms met so far (see Poll).
  void ClearPoses() { poses_.Clear(); }

  /// Reads the component and its object's pose (once per pass); queues the body when either
  /// changed.
  void Poll(BodySlot& b);
  /// Makes sure the body's pose has been read, even when Poll passed over it (frozen).
  void EnsurePose(BodySlot& b);
  /// To be rebuilt or placed by the next Flush.
  void Queue(BodySlot& b);
  /// Rebuilds or places every queued body, and those that queues on the way.
  void Flush();
  /// Out of the simulation (with its joints) until it is rebuilt.
  void TakeOut(BodySlot& b);
  /// Every body in the simulation out of it (the layer matrix changed: they re-enter with
  /// their new masks).
  void TakeOutAll();
  /// The body is destroyed: out of every list here.
  void Forget(BodySlot& b);

  /// While a step syncs, kinematic bodies' boxes wait for Bullet, which places them as it
  /// steps. Unless the sweeps that follow look at them first (`place_boxes`).
  void BeginStepSync() { in_step_ = true; }
  void EndStepSync(bool place_boxes);

  /// The body was pushed (AddForce): applied at the next step.
  void NotePush(BodySlot& b);
  void ApplyPushes();
  /// After a step: every simulated body's pose to its object, parents first.
  void WriteBack();

 private:
  void Place(BodySlot& b);
  void PlaceStaleBoxes();
  void Rebuild(BodySlot& b);
  btScalar ReadSettings(BodySlot& b);
  btCollisionShape& BuildShape(BodySlot& b);
  void ApplySettings(BodySlot& b, btCollisionShape& shape, btScalar mass, bool was_kinematic);
  void PlaceRebuilt(BodySlot& b);
  void Enter(BodySlot& b);
  void SortDynamic();

  BulletWorld& bullet_;
  const LayerMatrix& layers_;
  ColliderRegistry& registry_;
  JointSet& joints_;
  Sweeps& sweeps_;

  std::uint32_t pass_ = 1;
  PoseTable poses_;  // world transforms of body objects read or written in this pass
  std::vector<BodySlot*> dirty_;
  std::vector<BodySlot*> dynamic_;  // simulated bodies in the world, parents first when sorted
  bool dynamic_order_dirty_ = false;
  std::vector<BodySlot*> pushed_;
  bool in_step_ = false;
  std::vector<btCollisionObject*> stale_boxes_;  // kinematic bodies moved, boxes not yet placed
};

}  // namespace vork::physics_detail
