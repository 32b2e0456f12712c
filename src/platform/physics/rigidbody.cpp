/*
 * Passes velocities and pushes from game code to a Bullet body that may not exist yet. Velocities
 * go straight to a body being simulated and otherwise wait in the component, while pushes gather
 * in pending sums for the next fixed step. Created registers the component with the scene's
 * physics world, and OnDestroy or the destructor takes it out again.
 */
#include "platform/physics/rigidbody.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/physics/detail/world_state.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/refusal.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

// Returns void so that a void setter can refuse and leave in a single return statement.
void RefuseNonFinite(const Rigidbody& body, const char* what) {
  Refuse(body, std::string("non-finite ") + what + " refused");
}

}  // namespace

// Leaves the world if world_ is still set, so that no registration outlives the component.
Rigidbody::~Rigidbody() {
  if (world_) world_->RemoveBody(*this);
}

void Rigidbody::Created() {
  scene().Service<PhysicsWorld>().state().AddBody(*this);
}

void Rigidbody::OnDestroy() {
  if (world_) world_->RemoveBody(*this);
}

Vector3 Rigidbody::velocity() const {
  // A waiting velocity wins over the body's own, so a caller reads back what it has just set.
  if (velocity_set_) return set_velocity_;
  if (slot_ && slot_->body) return physics_detail::FromBt(slot_->body->getLinearVelocity());
  return {};
}

void Rigidbody::SetVelocity(Vector3 velocity) {
  // Tested before isKinematic, so a kinematic body reports a bad vector too.
  if (!velocity.IsFinite()) return RefuseNonFinite(*this, "velocity");
  if (isKinematic) return;
  // The slot has its own kinematic flag because isKinematic is only read before a step: just after
  // the field is cleared, the body may still be kinematic and the velocity has to wait.
  if (slot_ && slot_->body && slot_->in_world && !slot_->kinematic) {
    slot_->body->setLinearVelocity(physics_detail::ToBt(velocity));
    // Bullet does not move a sleeping body, so without this the new velocity would have no effect.
    slot_->body->activate(true);
    velocity_set_ = false;
    return;
  }
  velocity_set_ = true;  // taken up when the body joins the simulation
  set_velocity_ = velocity;
}

Vector3 Rigidbody::angularVelocity() const {
  if (angular_velocity_set_) return set_angular_velocity_;
  if (slot_ && slot_->body) return physics_detail::FromBt(slot_->body->getAngularVelocity());
  return {};
}

void Rigidbody::SetAngularVelocity(Vector3 velocity) {
  if (!velocity.IsFinite()) return RefuseNonFinite(*this, "angular velocity");
  if (isKinematic) return;
  if (slot_ && slot_->body && slot_->in_world && !slot_->kinematic) {
    slot_->body->setAngularVelocity(physics_detail::ToBt(velocity));
    slot_->body->activate(true);
    angular_velocity_set_ = false;
    return;
  }
  angular_velocity_set_ = true;
  set_angular_velocity_ = velocity;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (!force.IsFinite()) return RefuseNonFinite(*this, "force");
  if (isKinematic) return;
  const float step = static_cast<float>(Time::kFixedStep);
  switch (mode) {
    case ForceMode::kForce:
      // Calls within one step add up. A force of 100 N gives 100 × 0.02 = 2 N·s, which changes the
      // speed of a 4 kg body by 0.5 m/s.
      pending_impulse_ += force * step;
      break;
    case ForceMode::kAcceleration:
      pending_velocity_change_ += force * step;
      break;
    case ForceMode::kImpulse:
      pending_impulse_ += force;
      break;
    case ForceMode::kVelocityChange:
      pending_velocity_change_ += force;
      break;
  }
  if (slot_) world_->NotePush(*slot_);
}

void Rigidbody::AddExplosionForce(float force, Vector3 centre, float radius, float upwards,
                                  ForceMode mode) {
  if (!std::isfinite(force) || !centre.IsFinite() || !std::isfinite(radius) ||
      !std::isfinite(upwards)) {
    return RefuseNonFinite(*this, "explosion force");
  }
  if (isKinematic) return;
  const Vector3 mass_centre = worldCenterOfMass();
  float strength = force;
  // With force 100 and radius 10, a distance of 4 gives 60 and a distance of 10 gives 0. A
  // negative radius acts like 0: full force, no limit.
  if (radius > 0) {
    const float distance = Vector3::Distance(mass_centre, centre);
    if (distance > radius) return;
    strength = force * (1 - distance / radius);
  }
  // Only the direction uses the lowered centre; the fall-off above uses the real one. A body 3 to
  // the side at the same height, with upwards 4, is pushed along (0.6, 0.8).
  const Vector3 direction = (mass_centre - (centre - Vector3{0, upwards, 0})).Normalized();
  AddForce(direction * strength, mode);
}

Vector3 Rigidbody::worldCenterOfMass() const {
  if (!world_) return object().position();
  return world_->CenterOfMass(*this);
}

bool Rigidbody::IsSleeping() const {
  // Kinematic bodies and bodies outside the world never count as sleeping.
  return slot_ && slot_->body && slot_->in_world && !slot_->kinematic &&
         slot_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
  if (slot_ && slot_->body && slot_->in_world) slot_->body->activate(true);
}

void Rigidbody::Describe(TypeBuilder<Rigidbody>& t) {
  t.Field("mass", &Rigidbody::mass)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("continuousCollision", &Rigidbody::continuousCollision)
      .Field("canSleep", &Rigidbody::canSleep)
      .Operation("GetVelocity", &Rigidbody::velocity)
      .Operation("SetVelocity", &Rigidbody::SetVelocity)
      // By name, pushes come in the default mode.
      .Operation("AddForce", [](Rigidbody& body, Vector3 force) { body.AddForce(force); })
      .Operation("AddExplosionForce",
                 [](Rigidbody& body, float force, Vector3 centre, float radius, float upwards) {
                   body.AddExplosionForce(force, centre, radius, upwards);
                 })
      .Operation("WakeUp", &Rigidbody::WakeUp);
}

}  // namespace vork
