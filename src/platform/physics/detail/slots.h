#pragma once

// One record per registered collider, rigid body and joint: what the physics knows of each
// component. The registry and the joint set own the records; the parts that keep Bullet in step
// with the scene read and write them (each field says whose it is). Inside the physics facility
// only; nothing outside includes Bullet.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/vector3.h"
#include "platform/physics/collider.h"
#include "platform/physics/detail/shape_math.h"
#include "platform/physics/detail/transform_walk.h"

namespace vork {
class CharacterJoint;
class Rigidbody;
}  // namespace vork

namespace vork::physics_detail {

struct BodySlot;
struct JointSlot;

// What the user index of a Bullet collision object says its user pointer is.
enum OwnerKind : int { kStaticOwner = 1, kBodyOwner = 2 };

struct ColliderSlot {
  // The registry's.
  Collider* collider = nullptr;
  std::uint32_t id = 0;     // never reused within a world: contact pairs are keyed by it
  std::uint64_t order = 0;  // the component's creation order
  std::size_t index = 0;    // in the registry's list
  bool mover = false;       // a character mover: upright, never part of a body
  BodySlot* body = nullptr;
  bool listened = false;  // a contact listener may sit on the collider's object

  // The collider sync's: the component as last read.
  bool live = false;  // enabled, active and with a usable shape: in the physics
  int layer = 0;
  bool trigger = false;
  ColliderGeometry params;  // as applied
  Xform seen;               // static: the object's world transform; body member: the object's
                            // transform relative to the body's object, with its world scale
  bool seen_set = false;
  bool repoll = false;  // a query found it changed: read again when the query ends
  bool refused_logged = false;
  bool mesh_refused_logged = false;  // the body sync's: a mesh on a simulated body

  // The shape (collider_shape.h).
  Geometry geom;
  btVector3 center_offset{0, 0, 0};  // the scaled centre in the object's (unscaled) frame
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleMesh> triangles;

  // Its place in Bullet.
  btTransform in_body =
      btTransform::getIdentity();                  // body member: shape in the body object's frame
  btTransform frame = btTransform::getIdentity();  // static: shape in the world; body member:
                                                   // shape relative to the Bullet body
  std::unique_ptr<btCollisionObject> object;       // static colliders only
  bool in_bullet = false;
  int child = -1;  // index in the body's compound

  // The layer lists' and the sweeps'.
  int layer_pos = -1;  // in the live list of its layer
  int hot_pos = -1;    // in the hot list of its layer
  int quiet = 0;       // full syncs in a row without a change
  int age = 0;         // full syncs since it came in, counted up to a few
  int sweep = -1;      // in the sweeps
};

struct BodySlot {
  // The registry's.
  Rigidbody* rigidbody = nullptr;
  std::uint32_t id = 0;
  std::size_t index = 0;
  std::vector<ColliderSlot*> colliders;  // bound to this body, live or not
  bool listened = false;                 // a listener may sit on the body's object
  bool any_listened = false;             // that, or on any of its colliders' objects

  // The body sync's: the component's settings as applied.
  bool active = true;
  bool kinematic = false;
  float mass = 1;
  bool gravity = true;
  bool ccd = false;
  float drag = 0, angular_drag = 0.05f;
  bool can_sleep = true;
  bool refused_logged = false;

  // The body sync's: the Bullet body and the state of bringing it up to date.
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderSlot*> children;  // the live ones in the Bullet shape, by child index
  bool in_world = false;
  bool needs_rebuild = true;
  bool pose_dirty = false;
  bool queued = false;
  bool pushed = false;  // waits for its pushes to be applied
  Xform seen;
  bool seen_set = false;
  btTransform offset = btTransform::getIdentity();  // Bullet body in the body object's frame
  std::uint32_t read_pass = 0;                      // the sync pass that last read it
  std::uint32_t moved_pass = 0;                     // the sync pass that last saw it move
  int depth = 0;                                    // of its object in the hierarchy
  int dynamic_pos = -1;                             // in the simulated bodies, written back
  std::uint32_t still_pass = 0;                     // the contacts': last static contact test

  std::vector<JointSlot*> joints;  // the joint set's
};

struct JointParams {
  Vector3 anchor, axis, swing_axis;
  float low = 0, high = 0, swing1 = 0, swing2 = 0;
  bool operator==(const JointParams&) const = default;
};

struct JointSlot {
  CharacterJoint* joint = nullptr;
  std::size_t index = 0;
  BodySlot* own = nullptr;
  BodySlot* other = nullptr;
  Rigidbody* other_component = nullptr;  // the connected body the frames were made for
  bool other_lost = false;               // it was destroyed: dormant until another is set
  JointParams params;
  bool frames_set = false;
  btTransform frame_own = btTransform::getIdentity();    // in the own body object's frame
  btTransform frame_other = btTransform::getIdentity();  // in the connected body object's frame
  std::unique_ptr<btConeTwistConstraint> constraint;
};

/// Whether anyone may listen to the collider's contacts: on its object or on its body's.
inline bool ColliderListened(const ColliderSlot& c) {
  return c.listened || (c.body && c.body->listened);
}

/// Whether anyone may listen to the contacts of a Bullet object: a static collider's own, or
/// those of any collider of a body. An object of no known kind counts as listened.
inline bool ObjectListened(const btCollisionObject& object) {
  if (object.getUserIndex() == kStaticOwner) {
    return static_cast<const ColliderSlot*>(object.getUserPointer())->listened;
  }
  if (object.getUserIndex() == kBodyOwner) {
    return static_cast<const BodySlot*>(object.getUserPointer())->any_listened;
  }
  return true;
}

}  // namespace vork::physics_detail
