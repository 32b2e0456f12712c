#pragma once

#include "platform/math/vector3.h"
#include "platform/scene/component.h"

namespace vork {

namespace physics_detail {
struct BodySlot;
struct WorldState;
}  // namespace physics_detail

/// How AddForce treats its vector.
enum class ForceMode {
  kForce,           ///< a force (N) over the next fixed step: impulse = force × 0.02 s
  kAcceleration,    ///< an acceleration (m/s²) over the next fixed step, whatever the mass
  kImpulse,         ///< an impulse (N·s) at once
  kVelocityChange,  ///< a change of velocity (m/s) at once, whatever the mass
};

/// A rigid body: the colliders on its object and on descendants without a body of their own move
/// with it. A simulated body writes its pose back to its object after every fixed step; a
/// kinematic one follows its object's transform and ignores forces. The fields are read before
/// every physics step.
class Rigidbody : public Component {
  VORK_COMPONENT(Rigidbody)

 public:
  float mass = 1;            ///< (kg) [Limit: > 0]
  bool isKinematic = false;  ///< follows its transform; forces are ignored
  bool useGravity = true;
  float drag = 0;                    ///< linear damping (1/s) [Limit: >= 0]
  float angularDrag = 0.05f;         ///< angular damping (1/s) [Limit: >= 0]
  bool continuousCollision = false;  ///< sweeps fast motion so that thin walls are not skipped
  bool canSleep = true;              ///< a resting body may leave the simulation until touched

  /// (m/s) Setting it on a kinematic body does nothing.
  Vector3 velocity() const;
  void SetVelocity(Vector3 velocity);
  /// (radians/s, about each world axis)
  Vector3 angularVelocity() const;
  void SetAngularVelocity(Vector3 velocity);

  /// Kinematic bodies ignore forces; non-finite vectors are refused with an error line.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::kForce);
  /// Pushes the body when its centre of mass lies within `radius` of `centre`: strength
  /// force × (1 − d / radius) along the direction from centre − (0, upwards, 0) to the centre
  /// of mass. A radius of 0 pushes with the full force at any distance.
  void AddExplosionForce(float force, Vector3 centre, float radius, float upwards = 0,
                         ForceMode mode = ForceMode::kForce);

  /// Where the colliders' volumes balance, in world space (the object's position without
  /// colliders).
  Vector3 worldCenterOfMass() const;
  /// True while the body rests out of the simulation (a sleeping simulated body).
  bool IsSleeping() const;
  void WakeUp();

  static void Describe(TypeBuilder<Rigidbody>& t);

  ~Rigidbody() override;

 protected:
  void Created() override;
  void OnDestroy() override;

 private:
  friend struct physics_detail::WorldState;

  // Pushes wait here until the next fixed step.
  Vector3 pending_impulse_;          // (N·s)
  Vector3 pending_velocity_change_;  // (m/s)
  bool velocity_set_ = false;        // a velocity set before the body reached the simulation
  Vector3 set_velocity_;
  bool angular_velocity_set_ = false;
  Vector3 set_angular_velocity_;
  physics_detail::WorldState* world_ = nullptr;
  physics_detail::BodySlot* slot_ = nullptr;
};

}  // namespace vork
