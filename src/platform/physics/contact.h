#pragma once

#include <vector>

#include "platform/math/vector3.h"

namespace vork {

class Collider;
class Rigidbody;
class SceneObject;
class CharacterMover;

/// One point where two colliders touch.
struct ContactPoint {
  Vector3 point;         ///< (world)
  Vector3 normal;        ///< unit, pointing out of the other collider towards this one
  float separation = 0;  ///< negative while they overlap (world units)
};

/// What a contact listener is told when its collider starts touching another one.
struct Collision {
  Collider* collider = nullptr;        ///< the other collider
  SceneObject* object = nullptr;       ///< the other collider's object
  Rigidbody* rigidbody = nullptr;      ///< the other collider's body, or null
  Collider* thisCollider = nullptr;    ///< the listener's own collider that was touched
  std::vector<ContactPoint> contacts;  ///< at least one
  Vector3 relativeVelocity;            ///< other's velocity minus ours at the first point (m/s)
};

/// Components implementing this on an object with a collider or a rigid body hear about the
/// contacts of those colliders after each fixed step. Contacts of a body that is moved by setting
/// its transform are found by sweeping it from where it was, so fast bullets do not pass through
/// walls unheard.
class ContactListener {
 public:
  virtual ~ContactListener();
  virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
  virtual void OnTriggerEnter(Collider& other) { (void)other; }

 protected:
  ContactListener();
  ContactListener(const ContactListener&) = delete;
  ContactListener& operator=(const ContactListener&) = delete;
};

/// A collider that the character mover touched while moving.
struct ControllerHit {
  CharacterMover* mover = nullptr;
  Collider* collider = nullptr;
  SceneObject* object = nullptr;   ///< the collider's object
  Rigidbody* rigidbody = nullptr;  ///< the collider's body, or null
  Vector3 point;                   ///< (world)
  Vector3 normal;                  ///< unit, out of the collider towards the mover
  Vector3 moveDirection;           ///< unit direction of the Move that touched it
  float moveLength = 0;            ///< distance moved in this Move before touching it (world units)
};

/// Components implementing this on the mover's object are told of every collider touched while
/// moving, in the order they were touched, before Move returns.
class ControllerHitListener {
 public:
  virtual ~ControllerHitListener() = default;
  virtual void OnControllerHit(const ControllerHit& hit) = 0;
};

}  // namespace vork
