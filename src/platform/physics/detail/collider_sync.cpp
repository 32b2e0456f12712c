#include "platform/physics/detail/collider_sync.h"

#include <algorithm>
#include <string>

#include "platform/physics/detail/body_sync.h"
#include "platform/physics/detail/bullet_world.h"
#include "platform/physics/detail/collider_registry.h"
#include "platform/physics/detail/collider_shape.h"
#include "platform/physics/detail/layer_lists.h"
#include "platform/physics/detail/layer_matrix.h"
#include "platform/physics/detail/sweeps.h"
#include "platform/scene/refusal.h"
#include "platform/scene/scene_object.h"

namespace vork::physics_detail {
namespace {

// A collider that has not changed for this many full syncs is no longer re-read by every query
// (full syncs still read it; a query re-reads what it finds).
constexpr int kQuietSyncs = 50;
constexpr int kFreshSyncs = 2;

bool IsSelfOrAncestor(const SceneObject& maybe_ancestor, const SceneObject& object) {
  for (const SceneObject* up = &object; up; up = up->parent()) {
    if (up == &maybe_ancestor) return true;
  }
  return false;
}

void LogRefusedShape(ColliderSlot& c) {
  if (c.refused_logged) return;
  c.refused_logged = true;
  if (c.params.kind == ColliderKind::kMesh && !c.params.mesh) return;  // no mesh given yet
  Refuse(*c.collider,
         "unusable shape (non-finite, negative or empty); the collider is left out of the physics");
}

}  // namespace

void ColliderSync::Poll(ColliderSlot& c, bool full) {
  Collider& component = *c.collider;
  c.repoll = false;
  if (!component.enabled() || !component.IsActiveAndEnabled()) {
    if (c.live) SetDead(c);
    return;
  }
  if (c.body && !IsSelfOrAncestor(c.body->rigidbody->object(), component.object())) {
    Rebind(c, registry_.FindOwner(component));  // re-parented away from its body
    return;
  }
  const Reading now = Read(c);
  Change change;
  change.reshaped =
      !c.live || !c.seen_set || !(now.params == c.params) || !Same(now.pose.s, c.seen.s);
  change.moved = !Same(now.pose.p, c.seen.p) || !Same(now.pose.q, c.seen.q);
  change.relayered = now.layer != c.layer;
  change.retriggered = now.trigger != c.trigger;
  if (full && c.age < kFreshSyncs) ++c.age;
  if (!change.any()) {
    KeepQuiet(c, now.body_moved, full);
    return;
  }
  Apply(c, now, change);
}

// The collider's pose: in the world for a static one, in its body object's frame (with that
// object's world scale) for a body member, whose body is read first.
ColliderSync::Reading ColliderSync::Read(ColliderSlot& c) {
  const Collider& component = *c.collider;
  const SceneObject& object = component.object();
  Reading now;
  now.params = component.geometry();
  now.layer = object.layer();
  now.trigger = component.isTrigger;
  if (!c.body) {
    now.pose = Compose(object);
    return now;
  }
  BodySlot& b = *c.body;
  bodies_.Poll(b);
  bodies_.EnsurePose(b);
  now.body_moved = bodies_.MovedThisPass(b);
  const SceneObject& body_object = b.rigidbody->object();
  if (&object == &body_object) {
    now.pose.s = b.seen.s;
  } else {
    const Xform chain = Compose(object, &body_object);
    now.pose.p = b.seen.s * chain.p;
    now.pose.q = chain.q;
    now.pose.s = b.seen.s * chain.s;
  }
  return now;
}

// Unchanged: hot while its body moves, cooled once quiet for long enough.
void ColliderSync::KeepQuiet(ColliderSlot& c, bool body_moved, bool full) {
  if (body_moved) {
    lists_.MarkHot(c);
  } else if (full && c.hot_pos >= 0 && ++c.quiet > kQuietSyncs) {
    lists_.Cool(c);
  }
}

void ColliderSync::Apply(ColliderSlot& c, const Reading& now, const Change& change) {
  const btTransform old_frame = c.frame;
  const bool was_live = c.live;
  if (change.relayered && was_live) lists_.Remove(c);
  if (change.reshaped && !Reshape(c, now)) return;
  c.seen = now.pose;
  c.seen_set = true;
  c.layer = now.layer;
  c.trigger = now.trigger;
  c.live = true;
  registry_.SetDead(c, false);
  lists_.Add(c);
  Warm(c, was_live);
  if (c.body) {
    c.in_body = btTransform(now.pose.q, now.pose.p + quatRotate(now.pose.q, c.center_offset));
    bodies_.TakeOut(*c.body);
    c.body->needs_rebuild = true;
    bodies_.Queue(*c.body);
    return;
  }
  PlaceStatic(c, change.reshaped || change.relayered || change.retriggered || !c.in_bullet);
  if (was_live && change.moved) sweeps_.Record(c, old_frame, c.frame);
}

// A new shape for new params or scale; false when it is unusable (and left out) or was refused
// before with the same params.
bool ColliderSync::Reshape(ColliderSlot& c, const Reading& now) {
  if (!c.live && c.refused_logged && now.params == c.params && Same(now.pose.s, c.seen.s)) {
    return false;
  }
  // The old shape may be in use: take its Bullet object out before replacing it.
  if (c.body) {
    bodies_.TakeOut(*c.body);
  } else {
    RemoveStatic(c);
  }
  c.params = now.params;
  c.seen = now.pose;
  if (!CreateShape(c)) {
    if (c.live) SetDead(c);
    LogRefusedShape(c);  // remembered with its params, so it is not retried every sync
    c.params = now.params;
    c.seen = now.pose;
    return false;
  }
  c.refused_logged = false;
  return true;
}

// A collider that moves or changes is re-read by every query for a while; one that has just
// come in only for its first frames, in which the code that added it may still set it up.
void ColliderSync::Warm(ColliderSlot& c, bool was_live) {
  const bool fresh = !was_live || c.age < kFreshSyncs;
  lists_.MarkHot(c);
  if (fresh) c.quiet = kQuietSyncs - kFreshSyncs + std::min(c.age, kFreshSyncs);
}

void ColliderSync::SetDead(ColliderSlot& c) {
  lists_.Remove(c);
  sweeps_.Forget(c);
  if (c.body) {
    BodySlot& b = *c.body;
    bodies_.TakeOut(b);
    std::erase(b.children, &c);
    b.needs_rebuild = true;
    bodies_.Queue(b);
  } else {
    RemoveStatic(c);
  }
  c.live = false;
  registry_.SetDead(c, true);
  c.seen_set = false;
  c.child = -1;
}

void ColliderSync::Rebind(ColliderSlot& c, BodySlot* owner) {
  if (c.body != owner) {
    if (c.live) SetDead(c);
    RemoveStatic(c);
  }
  registry_.Bind(c, owner);
  c.seen_set = false;
  bodies_.BeginPass();
  Poll(c, false);
}

void ColliderSync::RemoveStatic(ColliderSlot& c) {
  if (!c.in_bullet) return;
  bullet_.dynamics().removeCollisionObject(c.object.get());
  c.in_bullet = false;
}

void ColliderSync::ReplaceStatics() {
  for (const auto& c : registry_.colliders()) {
    if (c->live && !c->body) PlaceStatic(*c, true);
  }
}

void ColliderSync::PlaceStatic(ColliderSlot& c, bool rebuild_object) {
  c.frame.setOrigin(c.seen.p + quatRotate(c.seen.q, c.center_offset));
  c.frame.setRotation(c.mover ? btQuaternion::getIdentity() : c.seen.q);
  if (!c.object) {
    c.object = std::make_unique<btCollisionObject>();
    c.object->setUserPointer(&c);
    c.object->setUserIndex(kStaticOwner);
  }
  btDiscreteDynamicsWorld& world = bullet_.dynamics();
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
                           static_cast<int>(layers_.FilterMask(group)));
  // Asleep, Bullet leaves its bounding box alone: it is placed here whenever it moves.
  c.object->forceActivationState(ISLAND_SLEEPING);
  c.in_bullet = true;
}

void ColliderSync::RepollLater(ColliderSlot& c) {
  if (c.repoll) return;
  c.repoll = true;
  repolls_.push_back(&c);
}

std::vector<ColliderSlot*> ColliderSync::TakeRepolls() {
  std::vector<ColliderSlot*> taken = std::move(repolls_);
  repolls_.clear();
  return taken;
}

void ColliderSync::Forget(ColliderSlot& c) {
  std::erase(repolls_, &c);
}

}  // namespace vork::physics_detail
