/*
 * Keeps the Bullet world in step with the scene by polling. FullSync reads the bodies, then the
 * colliders; later queries in the same frame re-read only the hot colliders on their layers. A
 * poll compares the scene with the values last seen: a changed collider without a body is placed
 * at once, while a changed body is queued and rebuilt or moved by FlushBodies. The shared stamp
 * limits a body to one poll per pass, so a pass advances it before polling and flushes afterwards.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/error_log.h"
#include "platform/physics/detail/world_state.h"
#include "platform/scene/scene.h"

namespace vork::physics_detail {
namespace {

// A collider that has not changed for this many full syncs is no longer re-read by every query
// (full syncs still read it; a query re-reads what it finds).
constexpr int kQuietSyncs = 50;
// Full syncs during which a new collider counts as fresh. Its quiet count starts near the limit,
// so it leaves the hot list after a few unchanged full syncs instead of 51.
constexpr int kFreshSyncs = 2;

bool IsSelfOrAncestor(const SceneObject& maybe_ancestor, const SceneObject& object) {
  for (const SceneObject* up = &object; up; up = up->parent()) {
    if (up == &maybe_ancestor) return true;
  }
  return false;
}

int Depth(const SceneObject& object) {
  int depth = 0;
  for (const SceneObject* up = object.parent(); up; up = up->parent()) ++depth;
  return depth;
}

std::string KindName(ColliderKind kind) {
  switch (kind) {
    case ColliderKind::kBox:
      return "box";
    case ColliderKind::kSphere:
      return "sphere";
    case ColliderKind::kCapsule:
      return "capsule";
    case ColliderKind::kMesh:
      return "mesh";
  }
  return "collider";
}

// The flag goes up even when nothing is logged for a missing mesh, because PollCollider also uses
// it to skip a refused shape whose params and scale are unchanged.
void LogRefusedShape(ColliderSlot& c) {
  if (c.refused_logged) return;
  c.refused_logged = true;
  if (c.params.kind == ColliderKind::kMesh && !c.params.mesh) return;  // no mesh given yet
  LogError("object \"" + c.collider->object().name() + "\": " + KindName(c.params.kind) +
           " collider with an unusable shape (non-finite, negative or empty) left out of the "
           "physics");
}

btTransform PoseOf(const Xform& x) {
  return btTransform(x.q, x.p);
}

}  // namespace

// A group of layers 1 and 3 gets layer_rows[1] | layer_rows[3], so a body with mixed layers meets
// whatever one of them may meet.
std::uint32_t WorldState::FilterMask(std::uint32_t group) const {
  std::uint32_t mask = 0;
  for (int layer = 0; layer < kLayerCount; ++layer) {
    if (group & LayerBit(layer)) mask |= layer_rows[layer];
  }
  return mask;
}

// Stores the slot's own index in layer_pos, so removal needs no search; -1 means not listed.
void WorldState::LayerListAdd(ColliderSlot& c) {
  if (c.layer_pos >= 0) return;
  auto& list = layer_live[c.layer];
  c.layer_pos = static_cast<int>(list.size());
  list.push_back(&c);
}

// Fills the gap with the last entry, so order is not kept. Both lists are found through c.layer,
// so this must run before the layer changes. Clearing the position last also covers c being the
// last entry itself.
void WorldState::LayerListRemove(ColliderSlot& c) {
  if (c.layer_pos < 0) return;
  auto& list = layer_live[c.layer];
  ColliderSlot* last = list.back();
  list[c.layer_pos] = last;
  last->layer_pos = c.layer_pos;
  list.pop_back();
  c.layer_pos = -1;
  if (c.hot_pos >= 0) {
    auto& hot = layer_hot[c.layer];
    ColliderSlot* last_hot = hot.back();
    hot[c.hot_pos] = last_hot;
    last_hot->hot_pos = c.hot_pos;
    hot.pop_back();
    c.hot_pos = -1;
  }
}

void WorldState::MarkHot(ColliderSlot& c) {
  c.quiet = 0;
  if (c.hot_pos >= 0 || !c.live) return;
  auto& hot = layer_hot[c.layer];
  c.hot_pos = static_cast<int>(hot.size());
  hot.push_back(&c);
}

void WorldState::Queue(BodySlot& b) {
  if (b.queued) return;
  b.queued = true;
  dirty_bodies.push_back(&b);
}

// Keeps one entry per collider: a further move only replaces its end, so the sweep still begins
// where the first move did.
void WorldState::RecordSweep(ColliderSlot& c, const btTransform& from, const btTransform& to) {
  if (c.geom.kind == ShapeKind::kMesh || !c.live) return;
  if (c.sweep >= 0) {
    sweeps[c.sweep].to = to;
    return;
  }
  const btScalar moved2 = (to.getOrigin() - from.getOrigin()).length2();
  if (moved2 == 0) return;
  // Fast means farther than half the thinnest half extent or radius. For half extents 1, 0.2 and 1
  // the limit is 0.1, as 0.2 squared times 0.25 is 0.01.
  const btScalar thin = c.geom.kind == ShapeKind::kBox
                            ? std::min({c.geom.half.x(), c.geom.half.y(), c.geom.half.z()})
                            : c.geom.radius;
  // A slow mover cannot skip anything, and one nobody listens to may only skip a listener.
  const bool fast = moved2 > thin * thin * btScalar(0.25);
  if (!fast && !ColliderListened(c)) return;
  c.sweep = static_cast<int>(sweeps.size());
  sweeps.push_back({&c, from, to});
}

// Takes a collider out of the lists and out of Bullet but keeps its slot. With live down, the next
// poll that finds it enabled treats it as reshaped and brings it back.
void WorldState::SetDead(ColliderSlot& c) {
  LayerListRemove(c);
  if (c.sweep >= 0) {
    // The entry is emptied, not erased, because other slots hold indexes into sweeps.
    sweeps[c.sweep].slot = nullptr;
    c.sweep = -1;
  }
  if (c.body) {
    BodySlot& b = *c.body;
    BodyOut(b);
    std::erase(b.children, &c);
    b.needs_rebuild = true;
    Queue(b);
  } else if (c.in_bullet) {
    world.removeCollisionObject(c.object.get());
    c.in_bullet = false;
  }
  c.live = false;
  collider_dead[c.index] = 1;
  c.seen_set = false;
  c.child = -1;
}

// Places a collider that has no body. A plain move updates only the transform and box; a new
// shape, layer or trigger setting needs rebuild_object, which adds the object again with fresh
// flags and filter mask.
void WorldState::PlaceStatic(ColliderSlot& c, bool rebuild_object) {
  c.frame.setOrigin(c.seen.p + quatRotate(c.seen.q, c.center_offset));
  c.frame.setRotation(c.mover ? btQuaternion::getIdentity() : c.seen.q);
  if (!c.object) {
    c.object = std::make_unique<btCollisionObject>();
    c.object->setUserPointer(&c);
    c.object->setUserIndex(kStaticOwner);
  }
  if (!rebuild_object && c.in_bullet) {
    c.object->setWorldTransform(c.frame);
    world.updateSingleAabb(c.object.get());
    return;
  }
  if (c.in_bullet) world.removeCollisionObject(c.object.get());
  c.object->setCollisionShape(c.shape.get());
  int flags =
      c.mover ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  c.object->setCollisionFlags(flags);
  c.object->setWorldTransform(c.frame);
  c.object->setInterpolationWorldTransform(c.frame);
  const std::uint32_t group = LayerBit(c.layer);
  world.addCollisionObject(c.object.get(), static_cast<int>(group),
                           static_cast<int>(FilterMask(group)));
  // Asleep, Bullet leaves its bounding box alone: it is placed here whenever it moves.
  c.object->forceActivationState(ISLAND_SLEEPING);
  c.in_bullet = true;
}

// Queues a rebuild when a setting differs, but only raises pose_dirty when the pose does.
// moved_stamp tells colliders polled later in the same pass that their body moved.
void WorldState::PollBody(BodySlot& b) {
  if (b.stamp == stamp) return;
  b.stamp = stamp;
  const Rigidbody& rb = *b.rigidbody;
  if (!b.in_world && b.kinematic && rb.isKinematic && b.children.empty() && !b.needs_rebuild) {
    // Frozen out of the simulation: nothing about it matters until one of its colliders comes
    // back (which rebuilds it and reads its pose, see EnsurePose) or it is thrown.
    b.seen_set = false;
    body_frozen[b.index] = 1;
    return;
  }
  body_frozen[b.index] = 0;
  const SceneObject& object = rb.object();
  if (object.ActiveInHierarchy() != b.active || rb.isKinematic != b.kinematic ||
      rb.mass != b.mass || rb.useGravity != b.gravity || rb.continuousCollision != b.ccd ||
      rb.drag != b.drag || rb.angularDrag != b.angular_drag || rb.canSleep != b.can_sleep) {
    b.needs_rebuild = true;
    Queue(b);
  }
  const Xform now = poses.WorldOf(object);
  poses.Put(&object, now);
  if (b.seen_set && Same(now, b.seen)) return;
  b.seen = now;
  b.seen_set = true;
  b.pose_dirty = true;
  b.moved_stamp = stamp;
  const int depth = Depth(object);
  if (depth != b.depth) {
    b.depth = depth;
    dynamic_order_dirty = true;
  }
  Queue(b);
}

// Supplies the pose that PollBody drops for a frozen body. PollCollider needs it before it can
// work out a collider's scale and offset.
void WorldState::EnsurePose(BodySlot& b) {
  if (b.seen_set) return;
  b.seen = Compose(b.rigidbody->object());
  b.seen_set = true;
  b.pose_dirty = true;
  b.moved_stamp = stamp;
  Queue(b);
}

// The age and quiet counts advance only when full is set, so many queries within one frame cannot
// cool a collider down.
void WorldState::PollCollider(ColliderSlot& c, bool full) {
  Collider& component = *c.collider;
  c.repoll = false;
  if (!component.enabled() || !component.IsActiveAndEnabled()) {
    if (c.live) SetDead(c);
    return;
  }
  const SceneObject& object = component.object();
  if (c.body && !IsSelfOrAncestor(c.body->rigidbody->object(), object)) {
    Rebind(c, FindOwner(component));  // re-parented away from its body
    return;
  }
  const ColliderGeometry params = component.geometry();
  const int layer = object.layer();
  const bool trigger = component.isTrigger;
  Xform now;
  bool body_moved = false;
  if (c.body) {
    BodySlot& b = *c.body;
    PollBody(b);
    EnsurePose(b);
    body_moved = b.moved_stamp == stamp;
    const SceneObject& body_object = b.rigidbody->object();
    if (&object == &body_object) {
      now.s = b.seen.s;
    } else {
      // The pose is relative to the body, so a moving body does not make its colliders look moved.
      // The body's scale still applies: at scale 2 an offset of (1, 0, 0) becomes (2, 0, 0).
      const Xform chain = Compose(object, &body_object);
      now.p = b.seen.s * chain.p;
      now.q = chain.q;
      now.s = b.seen.s * chain.s;
    }
  } else {
    now = Compose(object);
  }
  const bool reshaped = !c.live || !c.seen_set || !(params == c.params) || !Same(now.s, c.seen.s);
  const bool moved = !Same(now.p, c.seen.p) || !Same(now.q, c.seen.q);
  const bool relayered = layer != c.layer;
  const bool retriggered = trigger != c.trigger;
  if (full && c.age < kFreshSyncs) ++c.age;
  if (!reshaped && !moved && !relayered && !retriggered) {
    if (body_moved) {
      MarkHot(c);
    } else if (full && c.hot_pos >= 0 && ++c.quiet > kQuietSyncs) {
      auto& hot = layer_hot[c.layer];
      ColliderSlot* last = hot.back();
      hot[c.hot_pos] = last;
      last->hot_pos = c.hot_pos;
      hot.pop_back();
      c.hot_pos = -1;
    }
    return;
  }

  const btTransform old_frame = c.frame;
  const bool was_live = c.live;
  // The removal looks up the old layer, so it must come before c.layer is replaced below.
  if (relayered && was_live) LayerListRemove(c);
  if (reshaped) {
    if (!c.live && c.refused_logged && params == c.params && Same(now.s, c.seen.s)) return;
    // The old shape may be in use: take its Bullet object out before replacing it.
    if (c.body) {
      BodyOut(*c.body);
    } else if (c.in_bullet) {
      world.removeCollisionObject(c.object.get());
      c.in_bullet = false;
    }
    c.params = params;
    c.seen = now;
    if (!CreateShape(c)) {
      if (c.live) SetDead(c);
      LogRefusedShape(c);  // remembered with its params, so it is not retried every sync
      c.params = params;
      c.seen = now;
      return;
    }
    c.refused_logged = false;
  }
  c.seen = now;
  c.seen_set = true;
  c.layer = layer;
  c.trigger = trigger;
  c.live = true;
  collider_dead[c.index] = 0;
  LayerListAdd(c);
  // A collider that moves or changes is re-read by every query for a while; one that has just
  // come in only for its first frames, in which the code that added it may still set it up.
  const bool fresh = !was_live || c.age < kFreshSyncs;
  MarkHot(c);
  // With age 1, quiet starts at 50 - 2 + 1 = 49. The next unchanged full sync makes it 50 and the
  // one after 51, which exceeds kQuietSyncs and drops the collider from the hot list.
  if (fresh) c.quiet = kQuietSyncs - kFreshSyncs + std::min(c.age, kFreshSyncs);
  if (c.body) {
    c.in_body = btTransform(now.q, now.p + quatRotate(now.q, c.center_offset));
    BodyOut(*c.body);
    c.body->needs_rebuild = true;
    Queue(*c.body);
    return;
  }
  PlaceStatic(c, reshaped || relayered || retriggered || !c.in_bullet);
  // A collider that has just come in has no earlier place to sweep from.
  if (was_live && moved) RecordSweep(c, old_frame, c.frame);
}

// Marks the body for rebuilding even when it is already out of the world. Constraints are dropped
// first, because they refer to the rigid body being removed.
void WorldState::BodyOut(BodySlot& b) {
  b.needs_rebuild = true;
  Queue(b);
  if (!b.in_world) return;
  for (JointSlot* j : b.joints) DropConstraint(*j);
  world.removeRigidBody(b.body.get());
  b.in_world = false;
  if (b.dynamic_pos >= 0) {
    std::erase(dynamic_bodies, &b);
    b.dynamic_pos = -1;
    dynamic_order_dirty = true;
  }
}

// RebuildBody calls BodyOut, which queues the body again. Moving the list out first keeps that
// from disturbing the loop, and the next round finds both flags down and does nothing, so the work
// ends.
void WorldState::FlushBodies() {
  while (!dirty_bodies.empty()) {
    std::vector<BodySlot*> dirty = std::move(dirty_bodies);
    dirty_bodies.clear();
    for (BodySlot* b : dirty) {
      b->queued = false;
      if (b->needs_rebuild) {
        RebuildBody(*b);
      } else if (b->pose_dirty) {
        PlaceBody(*b);
      }
      b->pose_dirty = false;
    }
  }
}

// Moves a body without rebuilding it. b.seen is the object's pose, and b.offset leads from there
// to the centre of mass, where Bullet has a body's origin.
void WorldState::PlaceBody(BodySlot& b) {
  if (!b.body) return;
  const btTransform target = PoseOf(b.seen) * b.offset;
  if (!IsFinite(target)) return;
  btRigidBody& body = *b.body;
  if (b.kinematic) {
    // Bullet derives the kinematic velocity from the last step's pose to this one.
    const btTransform previous = body.getWorldTransform();
    body.setWorldTransform(target);
    if (b.in_world) {
      // Within a step Bullet places every moving body's box as it begins; outside, do it now.
      if (in_step) {
        stale_boxes.push_back(&body);
      } else {
        world.updateSingleAabb(&body);
      }
    }
    for (ColliderSlot* c : b.children) RecordSweep(*c, previous * c->frame, target * c->frame);
    return;
  }
  body.setWorldTransform(target);
  // A simulated body moved from outside jumps: with both poses equal, Bullet has no motion to
  // interpolate.
  body.setInterpolationWorldTransform(target);
  if (b.in_world) {
    body.activate(true);
    world.updateSingleAabb(&body);
  }
}

// Builds the body's shape, mass and flags anew from its Rigidbody and live colliders. The
// btRigidBody object is reused, so a body that stays simulated keeps its velocity.
void WorldState::RebuildBody(BodySlot& b) {
  BodyOut(b);
  // Must follow BodyOut, which raises the flag; left up, it would make FlushBodies rebuild the
  // body without end.
  b.needs_rebuild = false;
  Rigidbody& rb = *b.rigidbody;
  const SceneObject& object = rb.object();
  const bool was_kinematic = b.kinematic;
  b.active = object.ActiveInHierarchy();
  b.kinematic = rb.isKinematic;
  b.gravity = rb.useGravity;
  b.ccd = rb.continuousCollision;
  b.drag = rb.drag;
  b.angular_drag = rb.angularDrag;
  b.can_sleep = rb.canSleep;
  b.mass = rb.mass;
  btScalar mass = rb.mass;
  if (!(mass > 0) || !std::isfinite(mass)) {
    if (!b.refused_logged) {
      LogError("object \"" + object.name() + "\": rigid body mass " + std::to_string(rb.mass) +
               " refused (it must be above 0); 1 is used");
      b.refused_logged = true;
    }
    mass = 1;
  }
  if (!b.seen_set) {
    b.seen = Compose(object);
    b.seen_set = true;
  }

  b.children.clear();
  for (ColliderSlot* c : b.colliders) {
    c->child = -1;
    if (!c->live) continue;
    if (c->geom.kind == ShapeKind::kMesh && !b.kinematic) {
      if (!c->mesh_refused_logged) {
        LogError("object \"" + c->collider->object().name() +
                 "\": a mesh collider cannot move with a simulated rigid body; left out");
        c->mesh_refused_logged = true;
      }
      continue;
    }
    c->child = static_cast<int>(b.children.size());
    b.children.push_back(c);
  }

  btCollisionShape* shape = &empty_shape;
  b.compound.reset();
  if (b.children.size() == 1) {
    // A single collider needs no compound: its shape is used directly, its pose in the body
    // becomes the offset, and its own frame is the identity.
    ColliderSlot& only = *b.children.front();
    b.offset = only.in_body;
    only.frame = btTransform::getIdentity();
    shape = only.shape.get();
  } else if (b.children.size() > 1) {
    // The centre of mass where the colliders' volumes balance.
    btVector3 sum(0, 0, 0);
    btScalar total = 0;
    for (const ColliderSlot* c : b.children) {
      const Geometry& g = c->geom;
      btScalar volume = 0;
      if (g.kind == ShapeKind::kBox) volume = 8 * g.half.x() * g.half.y() * g.half.z();
      if (g.kind == ShapeKind::kSphere) volume = btScalar(4.18879) * g.radius * g.radius * g.radius;
      if (g.kind == ShapeKind::kCapsule) {
        volume = SIMD_PI * g.radius * g.radius * (2 * g.half_height + btScalar(4.0 / 3) * g.radius);
      }
      // No volume is computed for a mesh, so this floor keeps the total above 0 for the division.
      volume = std::max(volume, btScalar(1e-9));
      sum += c->in_body.getOrigin() * volume;
      total += volume;
    }
    b.offset = btTransform(btQuaternion::getIdentity(), sum / total);
    b.compound = std::make_unique<btCompoundShape>(b.children.size() > 8,
                                                   static_cast<int>(b.children.size()));
    const btTransform to_com = b.offset.inverse();
    for (ColliderSlot* c : b.children) {
      c->frame = to_com * c->in_body;
      b.compound->addChildShape(c->frame, c->shape.get());
    }
    shape = b.compound.get();
  } else {
    b.offset = btTransform::getIdentity();
  }

  btVector3 inertia(0, 0, 0);
  if (!b.kinematic) {
    // The empty shape gives no inertia to work with, so each axis gets a tenth of the mass: 0.2
    // for a mass of 2.
    if (shape == &empty_shape) {
      inertia = btVector3(1, 1, 1) * (mass * btScalar(0.1));
    } else {
      shape->calculateLocalInertia(mass, inertia);
    }
  }
  if (!b.body) {
    btRigidBody::btRigidBodyConstructionInfo info(b.kinematic ? 0 : mass, nullptr, shape, inertia);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kBodyOwner);
  } else {
    b.body->setCollisionShape(shape);
    b.body->setMassProps(b.kinematic ? 0 : mass, inertia);
    b.body->updateInertiaTensor();
  }
  btRigidBody& body = *b.body;
  int flags = body.getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  // Contact response is one flag for the whole body, so a single solid collider keeps it on. A
  // body without colliders keeps it too.
  bool all_triggers = !b.children.empty();
  for (const ColliderSlot* c : b.children) all_triggers = all_triggers && c->trigger;
  if (all_triggers) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  body.setCollisionFlags(flags);
  // Without this flag Bullet would give the body the world's gravity on adding it, undoing the
  // choice on the next line.
  body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(b.gravity && !b.kinematic ? gravity : btVector3(0, 0, 0));
  // Bullet scales velocity by (1 - damping)^dt, so this form makes it decay as exp(-drag * dt). A
  // drag of 1 gives a damping of about 0.632; a negative drag counts as 0.
  body.setDamping(
      std::clamp(btScalar(1) - std::exp(-std::max(b.drag, 0.0f)), btScalar(0), btScalar(1)),
      std::clamp(btScalar(1) - std::exp(-std::max(b.angular_drag, 0.0f)), btScalar(0),
                 btScalar(1)));
  // Continuous collision begins once a step moves the body more than half its thinnest half
  // extent. An extent of 0.5 gives a threshold of 0.25 and a swept radius of 0.4; a threshold of 0
  // turns it off.
  if (b.ccd && !b.kinematic && shape != &empty_shape) {
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 extent = (hi - lo) * btScalar(0.5);
    const btScalar thin = std::min({extent.x(), extent.y(), extent.z()});
    body.setCcdMotionThreshold(thin * btScalar(0.5));
    body.setCcdSweptSphereRadius(thin * btScalar(0.8));
  } else {
    body.setCcdMotionThreshold(0);
  }
  // A body that changes mode must not carry its old speed over. This comes before the velocities
  // set from code are applied below.
  if (b.kinematic || was_kinematic != b.kinematic) {
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
  }
  body.clearForces();

  const btTransform previous = body.getWorldTransform();
  const btTransform target = PoseOf(b.seen) * b.offset;
  if (IsFinite(target)) {
    body.setWorldTransform(target);
    body.setInterpolationWorldTransform(target);
    if (b.kinematic && b.pose_dirty) {
      for (ColliderSlot* c : b.children) RecordSweep(*c, previous * c->frame, target * c->frame);
    }
  }
  b.pose_dirty = false;

  std::uint32_t group = 0;
  for (const ColliderSlot* c : b.children) group |= LayerBit(c->layer);
  if (!group) group = LayerBit(object.layer());
  // A kinematic body without colliders stays out, which is the frozen state PollBody looks for. A
  // simulated one goes in even without colliders, so gravity and velocity still move it.
  const bool wanted = b.active && (!b.children.empty() || !b.kinematic);
  if (wanted) {
    world.addRigidBody(&body, static_cast<int>(group), static_cast<int>(FilterMask(group)));
    b.in_world = true;
    if (b.kinematic || !b.can_sleep) {
      body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
      body.forceActivationState(ACTIVE_TAG);
      body.setDeactivationTime(0);
    }
    if (!b.kinematic) {
      b.dynamic_pos = static_cast<int>(dynamic_bodies.size());
      dynamic_bodies.push_back(&b);
      dynamic_order_dirty = true;
    }
  }
  // A velocity set from code waits in the component until a simulated body can take it, and is
  // then applied once.
  if (!b.kinematic && rb.velocity_set_) {
    body.setLinearVelocity(ToBt(rb.set_velocity_));
    rb.velocity_set_ = false;
  }
  if (!b.kinematic && rb.angular_velocity_set_) {
    body.setAngularVelocity(ToBt(rb.set_angular_velocity_));
    rb.angular_velocity_set_ = false;
  }
  b.any_listened = b.listened;
  for (const ColliderSlot* c : b.colliders) b.any_listened = b.any_listened || c->listened;
  RefreshJoints(b);
}

void WorldState::FullSync() {
  DrainListeners();
  // Bullet keeps the filter mask given when an object was added, so a changed layer matrix needs
  // adding again: static colliders here, bodies through the queue.
  if (matrix_dirty) {
    matrix_dirty = false;
    for (auto& c : colliders) {
      if (c->live && !c->body) PlaceStatic(*c, true);
    }
    for (auto& b : bodies) {
      if (b->in_world) BodyOut(*b);
    }
  }
  ++stamp;
  poses.Clear();
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    // Once isKinematic is switched off, a frozen body is polled again, and the changed setting
    // queues its rebuild.
    if (body_frozen[i] && body_components[i]->isKinematic) continue;
    PollBody(*bodies[i]);
  }
  poses.Clear();
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    // Only a collider whose own switch is off is skipped. One that is dead because of its object
    // must be polled to notice its return.
    if (collider_dead[i] && !collider_components[i]->enabled()) continue;
    PollCollider(*colliders[i], true);
  }
  FlushBodies();
  for (std::size_t i = 0; i < joints.size(); ++i) {
    JointSlot& j = *joints[i];
    if (!j.own || j.own->in_world) RefreshJoint(j);
  }
  synced_frame = scene.engine().time().frameCount();
  synced_once = true;
}

void WorldState::PrepareQuery(std::uint32_t mask) {
  if (!synced_once || scene.engine().time().frameCount() != synced_frame) {
    FullSync();
    return;
  }
  ++stamp;
  for (int layer = 0; layer < kLayerCount; ++layer) {
    if (!(mask & LayerBit(layer)) || layer_hot[layer].empty()) continue;
    // Polling can add to or remove from the hot list, so the loop runs over a copy.
    scratch = layer_hot[layer];
    for (ColliderSlot* c : scratch) PollCollider(*c, false);
  }
  FlushBodies();
}

// Updates the boxes PlaceBody put off during a step. An object without a broadphase handle is no
// longer in the world and has no box to update.
void WorldState::PlaceStaleBoxes() {
  for (btCollisionObject* object : stale_boxes) {
    if (object->getBroadphaseHandle()) world.updateSingleAabb(object);
  }
  stale_boxes.clear();
}

// Polls the listed colliders even when they are not hot, under a new stamp so that their bodies
// are read again too.
void WorldState::FinishQuery() {
  if (repolls.empty()) return;
  std::vector<ColliderSlot*> again = std::move(repolls);
  repolls.clear();
  ++stamp;
  for (ColliderSlot* c : again) PollCollider(*c, false);
  FlushBodies();
}

}  // namespace vork::physics_detail

namespace vork::physics_detail {

// Polls quiet colliders too, because the centre depends on each shape. After the flush the Bullet
// body's origin is the centre of mass. Without a slot or a Bullet body, the object's position is
// returned.
Vector3 WorldState::CenterOfMass(const Rigidbody& rigidbody) {
  BodySlot* b = rigidbody.slot_;
  if (!b) return rigidbody.object().position();
  ++stamp;
  PollBody(*b);
  for (ColliderSlot* c : std::vector<ColliderSlot*>(b->colliders)) PollCollider(*c, false);
  FlushBodies();
  if (!b->body) return rigidbody.object().position();
  return FromBt(b->body->getWorldTransform().getOrigin());
}

}  // namespace vork::physics_detail
