#pragma once

// The ragdoll joints and their Bullet constraints: a joint is in the simulation while both its
// bodies are and at least one of them is simulated. Inside the physics facility only.

#include <memory>
#include <vector>

#include "platform/physics/detail/slots.h"

namespace vork::physics_detail {

class BulletWorld;
class ColliderRegistry;
struct WorldState;

class JointSet {
 public:
  JointSet(WorldState& owner, BulletWorld& bullet, const ColliderRegistry& registry)
      : owner_(owner), bullet_(bullet), registry_(registry) {}
  JointSet(const JointSet&) = delete;
  JointSet& operator=(const JointSet&) = delete;

  /// Registers the joint and connects it if it can be.
  void Add(CharacterJoint& joint);
  void Remove(CharacterJoint& joint);
  /// Unlinks every joint (the world goes first at scene teardown) and drops the records.
  void DetachAll();

  /// Brings the joint up to date with its component and its bodies: connected when wanted.
  void Refresh(JointSlot& j);
  /// The joints of the body, after it was rebuilt.
  void RefreshFor(BodySlot& b);
  /// Every joint whose own body is in the simulation (or not found yet).
  void RefreshAll();
  /// The body leaves the simulation: its joints' constraints go first.
  void DropFor(BodySlot& b);
  /// The body is destroyed: its joints lose it for good.
  void ForgetBody(BodySlot& b);

  int count() const { return static_cast<int>(joints_.size()); }
  int connected() const;

 private:
  void Drop(JointSlot& j);
  void FollowBodies(JointSlot& j);
  bool Wanted(const JointSlot& j) const;
  void Connect(JointSlot& j);

  WorldState& owner_;
  BulletWorld& bullet_;
  const ColliderRegistry& registry_;
  std::vector<std::unique_ptr<JointSlot>> joints_;
};

}  // namespace vork::physics_detail
