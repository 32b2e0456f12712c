// Rebuilding a body: which of its colliders it carries, where its centre of mass lies, the
// settings Bullet is given, and its place in the world.

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/physics/detail/body_sync.h"
#include "platform/physics/detail/bullet_world.h"
#include "platform/physics/detail/component_links.h"
#include "platform/physics/detail/joint_set.h"
#include "platform/physics/detail/layer_matrix.h"
#include "platform/physics/detail/sweeps.h"
#include "platform/scene/refusal.h"
#include "platform/scene/scene_object.h"

namespace vork::physics_detail {
namespace {

using Links = WorldState::Links;

// The live colliders that move with the body, by child index. A simulated body cannot carry a
// mesh.
void SelectChildren(BodySlot& b) {
  b.children.clear();
  for (ColliderSlot* c : b.colliders) {
    c->child = -1;
    if (!c->live) continue;
    if (c->geom.kind == ShapeKind::kMesh && !b.kinematic) {
      if (!c->mesh_refused_logged) {
        Refuse(*c->collider, "a mesh collider cannot move with a simulated rigid body; left out");
        c->mesh_refused_logged = true;
      }
      continue;
    }
    c->child = static_cast<int>(b.children.size());
    b.children.push_back(c);
  }
}

btScalar Volume(const Geometry& g) {
  btScalar volume = 0;
  if (g.kind == ShapeKind::kBox) volume = 8 * g.half.x() * g.half.y() * g.half.z();
  if (g.kind == ShapeKind::kSphere) volume = btScalar(4.18879) * g.radius * g.radius * g.radius;
  if (g.kind == ShapeKind::kCapsule) {
    volume = SIMD_PI * g.radius * g.radius * (2 * g.half_height + btScalar(4.0 / 3) * g.radius);
  }
  return std::max(volume, btScalar(1e-9));
}

// Where the children's volumes balance, in the body object's frame.
btVector3 CentreOfMass(const std::vector<ColliderSlot*>& children) {
  btVector3 sum(0, 0, 0);
  btScalar total = 0;
  for (const ColliderSlot* c : children) {
    const btScalar volume = Volume(c->geom);
    sum += c->in_body.getOrigin() * volume;
    total += volume;
  }
  return sum / total;
}

btScalar Damping(float drag) {
  return std::clamp(btScalar(1) - std::exp(-std::max(drag, 0.0f)), btScalar(0), btScalar(1));
}

// Swept spheres against tunnelling, sized by the shape's thinnest side.
void SetContinuous(btRigidBody& body, const btCollisionShape& shape) {
  btVector3 lo, hi;
  shape.getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 extent = (hi - lo) * btScalar(0.5);
  const btScalar thin = std::min({extent.x(), extent.y(), extent.z()});
  body.setCcdMotionThreshold(thin * btScalar(0.5));
  body.setCcdSweptSphereRadius(thin * btScalar(0.8));
}

}  // namespace

void BodySync::Rebuild(BodySlot& b) {
  TakeOut(b);
  b.needs_rebuild = false;
  const bool was_kinematic = b.kinematic;
  const btScalar mass = ReadSettings(b);
  if (!b.seen_set) {
    b.seen = Compose(b.rigidbody->object());
    b.seen_set = true;
  }
  SelectChildren(b);
  btCollisionShape& shape = BuildShape(b);
  ApplySettings(b, shape, mass, was_kinematic);
  PlaceRebuilt(b);
  Enter(b);
  b.any_listened = b.listened;
  for (const ColliderSlot* c : b.colliders) b.any_listened = b.any_listened || c->listened;
  joints_.RefreshFor(b);
}

// Copies the component's settings; the mass to simulate with (a refused one is 1).
btScalar BodySync::ReadSettings(BodySlot& b) {
  const Rigidbody& rb = *b.rigidbody;
  b.active = rb.object().ActiveInHierarchy();
  b.kinematic = rb.isKinematic;
  b.gravity = rb.useGravity;
  b.ccd = rb.continuousCollision;
  b.drag = rb.drag;
  b.angular_drag = rb.angularDrag;
  b.can_sleep = rb.canSleep;
  b.mass = rb.mass;
  const btScalar mass = rb.mass;
  if (mass > 0 && std::isfinite(mass)) return mass;
  if (!b.refused_logged) {
    Refuse(rb, "mass " + std::to_string(rb.mass) + " refused (it must be above 0); 1 is used");
    b.refused_logged = true;
  }
  return 1;
}

// The Bullet shape: the only child's own, or a compound around the centre of mass, or none.
// Sets where the Bullet body sits in the body object's frame, and each child's frame in it.
btCollisionShape& BodySync::BuildShape(BodySlot& b) {
  b.compound.reset();
  if (b.children.empty()) {
    b.offset = btTransform::getIdentity();
    return *bullet_.emptyShape();
  }
  if (b.children.size() == 1) {
    ColliderSlot& only = *b.children.front();
    b.offset = only.in_body;
    only.frame = btTransform::getIdentity();
    return *only.shape;
  }
  b.offset = btTransform(btQuaternion::getIdentity(), CentreOfMass(b.children));
  b.compound =
      std::make_unique<btCompoundShape>(b.children.size() > 8, static_cast<int>(b.children.size()));
  const btTransform to_com = b.offset.inverse();
  for (ColliderSlot* c : b.children) {
    c->frame = to_com * c->in_body;
    b.compound->addChildShape(c->frame, c->shape.get());
  }
  return *b.compound;
}

// Mass, flags, gravity, damping and sweeping as read; a kinematic body (or one that just
// changed kind) starts at rest.
void BodySync::ApplySettings(BodySlot& b, btCollisionShape& shape, btScalar mass,
                             bool was_kinematic) {
  const bool empty = &shape == bullet_.emptyShape();
  btVector3 inertia(0, 0, 0);
  if (!b.kinematic) {
    if (empty) {
      inertia = btVector3(1, 1, 1) * (mass * btScalar(0.1));
    } else {
      shape.calculateLocalInertia(mass, inertia);
    }
  }
  if (!b.body) {
    btRigidBody::btRigidBodyConstructionInfo info(b.kinematic ? 0 : mass, nullptr, &shape, inertia);
    b.body = std::make_unique<btRigidBody>(info);
    // A new body starts where its object is: it came into the world there and swept nothing
    // on the way from the origin.
    if (const btTransform start = PoseOf(b.seen) * b.offset; IsFinite(start)) {
      b.body->setWorldTransform(start);
    }
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kBodyOwner);
  } else {
    b.body->setCollisionShape(&shape);
    b.body->setMassProps(b.kinematic ? 0 : mass, inertia);
    b.body->updateInertiaTensor();
  }
  btRigidBody& body = *b.body;
  int flags = body.getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  bool all_triggers = !b.children.empty();
  for (const ColliderSlot* c : b.children) all_triggers = all_triggers && c->trigger;
  if (all_triggers) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  body.setCollisionFlags(flags);
  body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(b.gravity && !b.kinematic ? bullet_.gravity() : btVector3(0, 0, 0));
  body.setDamping(Damping(b.drag), Damping(b.angular_drag));
  if (b.ccd && !b.kinematic && !empty) {
    SetContinuous(body, shape);
  } else {
    body.setCcdMotionThreshold(0);
  }
  if (b.kinematic || was_kinematic != b.kinematic) {
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
  }
  body.clearForces();
}

// The rebuilt body where its object is; a kinematic one that moved sweeps its colliders there.
void BodySync::PlaceRebuilt(BodySlot& b) {
  btRigidBody& body = *b.body;
  const btTransform previous = body.getWorldTransform();
  const btTransform target = PoseOf(b.seen) * b.offset;
  if (IsFinite(target)) {
    body.setWorldTransform(target);
    body.setInterpolationWorldTransform(target);
    if (b.kinematic && b.pose_dirty) {
      for (ColliderSlot* c : b.children) {
        sweeps_.Record(*c, previous * c->frame, target * c->frame);
      }
    }
  }
  b.pose_dirty = false;
}

// Into the simulation when it is active and has something to simulate: a kinematic body needs
// colliders. Takes up a velocity set while it was out.
void BodySync::Enter(BodySlot& b) {
  btRigidBody& body = *b.body;
  std::uint32_t group = 0;
  for (const ColliderSlot* c : b.children) group |= LayerBit(c->layer);
  if (!group) group = LayerBit(b.rigidbody->object().layer());
  if (b.active && (!b.children.empty() || !b.kinematic)) {
    bullet_.dynamics().addRigidBody(&body, static_cast<int>(group),
                                    static_cast<int>(layers_.FilterMask(group)));
    b.in_world = true;
    if (b.kinematic || !b.can_sleep) {
      body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
      body.forceActivationState(ACTIVE_TAG);
      body.setDeactivationTime(0);
    }
    if (!b.kinematic) {
      b.dynamic_pos = static_cast<int>(dynamic_.size());
      dynamic_.push_back(&b);
      dynamic_order_dirty_ = true;
    }
  }
  if (b.kinematic) return;
  if (const std::optional<Vector3> v = Links::TakeSetVelocity(*b.rigidbody)) {
    body.setLinearVelocity(ToBt(*v));
  }
  if (const std::optional<Vector3> v = Links::TakeSetAngularVelocity(*b.rigidbody)) {
    body.setAngularVelocity(ToBt(*v));
  }
}

}  // namespace vork::physics_detail
