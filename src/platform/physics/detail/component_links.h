#pragma once

// The components keep what links them to the physics private, with the world as their only
// friend; the parts of the world reach it through here. Inside the physics facility only.

#include <optional>

#include "platform/physics/character_joint.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/collider.h"
#include "platform/physics/detail/world_state.h"
#include "platform/physics/rigidbody.h"

namespace vork::physics_detail {

struct WorldState::Links {
  /// The component's record when it is linked to `world`, or null.
  static ColliderSlot* Slot(const Collider& c, const WorldState& world) {
    return c.world_ == &world ? c.slot_ : nullptr;
  }
  static BodySlot* Slot(const Rigidbody& r, const WorldState& world) {
    return r.world_ == &world ? r.slot_ : nullptr;
  }
  static JointSlot* Slot(const CharacterJoint& j, const WorldState& world) {
    return j.world_ == &world ? j.slot_ : nullptr;
  }
  /// Whether the component is linked to some world.
  static bool Linked(const Collider& c) { return c.world_ != nullptr; }
  static bool Linked(const Rigidbody& r) { return r.world_ != nullptr; }
  static bool Linked(const CharacterJoint& j) { return j.world_ != nullptr; }
  /// Links the component to its record in `world`, or unlinks it (both null).
  static void Link(Collider& c, WorldState* world, ColliderSlot* slot) {
    c.world_ = world;
    c.slot_ = slot;
  }
  static void Link(Rigidbody& r, WorldState* world, BodySlot* slot) {
    r.world_ = world;
    r.slot_ = slot;
  }
  static void Link(CharacterJoint& j, WorldState* world, JointSlot* slot) {
    j.world_ = world;
    j.slot_ = slot;
  }

  /// Pushes given to the body since the last step.
  struct Push {
    Vector3 impulse;          // (N·s)
    Vector3 velocity_change;  // (m/s)
  };
  static bool HasPush(const Rigidbody& r) {
    return r.pending_impulse_ != Vector3::Zero() || r.pending_velocity_change_ != Vector3::Zero();
  }
  static Push TakePush(Rigidbody& r) {
    const Push push{r.pending_impulse_, r.pending_velocity_change_};
    r.pending_impulse_ = {};
    r.pending_velocity_change_ = {};
    return push;
  }
  /// A velocity set before the body reached the simulation, taken up once.
  static std::optional<Vector3> TakeSetVelocity(Rigidbody& r) {
    if (!r.velocity_set_) return std::nullopt;
    r.velocity_set_ = false;
    return r.set_velocity_;
  }
  static std::optional<Vector3> TakeSetAngularVelocity(Rigidbody& r) {
    if (!r.angular_velocity_set_) return std::nullopt;
    r.angular_velocity_set_ = false;
    return r.set_angular_velocity_;
  }

  /// What the mover's last Move came to.
  static void SetMoveResult(CharacterMover& mover, bool grounded, Vector3 motion) {
    mover.grounded_ = grounded;
    mover.last_motion_ = motion;
  }
};

}  // namespace vork::physics_detail
