/*
 * Keeps the world's records of colliders, bodies and joints in step with the components that come
 * and go. Each Add call makes a slot, links component and slot to each other, and then polls or
 * refreshes the new record; each Remove call undoes the Bullet side first, clears the links and
 * frees the slot last. Colliders belong to the nearest registered body above them, so adding or
 * removing a body hands colliders over through Rebind. Slots know their place in their list, which
 * lets removal swap in the last entry instead of shifting the rest.
 */
#include <algorithm>

#include "platform/core/error_log.h"
#include "platform/physics/detail/listener_registry.h"
#include "platform/physics/detail/world_state.h"
#include "platform/scene/scene.h"

namespace vork::physics_detail {
namespace {

template <class T>
void SwapRemove(std::vector<std::unique_ptr<T>>& list, T& slot) {
  // The index is copied first because the slot dies in this function. With five entries and index
  // 1, the last one moves from 4 to 1, takes 1 as its index, and the pop leaves four.
  const std::size_t at = slot.index;
  if (at + 1 != list.size()) {
    list[at] = std::move(list.back());
    list[at]->index = at;
  }
  list.pop_back();
}

// Does the same swap for two plain arrays that run parallel to a slot list. It must run before
// SwapRemove on that list, which frees the slot the index is read from.
template <class A, class B>
void SwapRemoveBeside(std::vector<A>& first, std::vector<B>& second, std::size_t at) {
  first[at] = first.back();
  first.pop_back();
  second[at] = second.back();
  second.pop_back();
}

// Recomputed from scratch, so it can also turn the flag off. It has to run after a change to the
// body's collider list, or GatherManifolds would skip or keep the body wrongly.
void RefreshAnyListened(BodySlot& b) {
  b.any_listened = b.listened;
  for (const ColliderSlot* c : b.colliders) b.any_listened = b.any_listened || c->listened;
}

}  // namespace

WorldState::WorldState(Scene& owner)
    : scene(owner), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
  world.setGravity(gravity);
  // Static colliders are placed by hand when they move; only moving bodies need Bullet's pass.
  world.setForceUpdateAllAabbs(false);
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pair_filter);
  layer_rows.fill(0xffffffffu);
}

WorldState::~WorldState() {
  // Constraints before the bodies they hold, bodies and objects before their shapes; and the
  // components, destroyed after this world at scene teardown, must not call back into it.
  for (auto& j : joints) {
    DropConstraint(*j);
    // With these links null, a later RemoveJoint from the component returns at its first check.
    // The body and collider loops below do the same for their own kind.
    j->joint->world_ = nullptr;
    j->joint->slot_ = nullptr;
  }
  for (auto& b : bodies) {
    if (b->in_world) world.removeRigidBody(b->body.get());
    b->in_world = false;
    b->rigidbody->world_ = nullptr;
    b->rigidbody->slot_ = nullptr;
  }
  for (auto& c : colliders) {
    if (c->in_bullet) world.removeCollisionObject(c->object.get());
    c->in_bullet = false;
    c->collider->world_ = nullptr;
    c->collider->slot_ = nullptr;
  }
  joints.clear();
  bodies.clear();
  colliders.clear();
}

// The walk starts at the collider's own object, so a body there wins over one on a parent. Bodies
// without a slot in this world are passed over, and null means the collider stands alone.
BodySlot* WorldState::FindOwner(const Collider& collider) const {
  for (const SceneObject* up = &collider.object(); up; up = up->parent()) {
    const Rigidbody* body = up->GetComponent<Rigidbody>();
    if (body && body->world_ == this && body->slot_) return body->slot_;
  }
  return nullptr;
}

void WorldState::AddCollider(Collider& collider) {
  if (collider.world_) return;
  auto made = std::make_unique<ColliderSlot>();
  ColliderSlot& c = *made;
  c.collider = &collider;
  c.id = next_id++;
  c.order = collider.creationOrder();
  c.index = colliders.size();
  // A mover gets no owner even when a body sits above it; AddBody leaves movers out for the same
  // reason.
  c.mover = dynamic_cast<CharacterMover*>(&collider) != nullptr;
  c.listened = collider.object().GetComponent<ContactListener>() != nullptr;
  collider.world_ = this;
  collider.slot_ = &c;
  colliders.push_back(std::move(made));
  // These side arrays share the slot's index, so the three pushes belong together.
  collider_components.push_back(&collider);
  collider_dead.push_back(1);
  listened_dirty = true;
  c.body = c.mover ? nullptr : FindOwner(collider);
  if (c.body) {
    c.body->colliders.push_back(&c);
    RefreshAnyListened(*c.body);
  }
  // Marks carrying the previous number stop matching, which starts a new pass without clearing
  // them.
  ++stamp;
  PollCollider(c, false);
  FlushBodies();
}

void WorldState::RemoveCollider(Collider& collider) {
  ColliderSlot* c = collider.slot_;
  if (!c || collider.world_ != this) return;
  SetDead(*c);
  if (c->in_bullet) world.removeCollisionObject(c->object.get());
  c->in_bullet = false;
  if (c->body) {
    std::erase(c->body->colliders, c);
    RefreshAnyListened(*c->body);
  }
  // The repoll list holds raw pointers, so the slot must leave it before being freed below.
  std::erase(repolls, c);
  collider.world_ = nullptr;
  collider.slot_ = nullptr;
  SwapRemoveBeside(collider_components, collider_dead, c->index);
  SwapRemove(colliders, *c);
  listened_dirty = true;
}

void WorldState::AddBody(Rigidbody& rigidbody) {
  if (rigidbody.world_) return;
  auto made = std::make_unique<BodySlot>();
  BodySlot& b = *made;
  b.rigidbody = &rigidbody;
  b.id = next_id++;
  b.index = bodies.size();
  b.listened = rigidbody.object().GetComponent<ContactListener>() != nullptr;
  // The links are set before the loop below because FindOwner only accepts a body whose world and
  // slot are in place.
  rigidbody.world_ = this;
  rigidbody.slot_ = &b;
  bodies.push_back(std::move(made));
  body_components.push_back(&rigidbody);
  body_frozen.push_back(0);
  listened_dirty = true;
  // Colliders below that belonged to a farther body (or to none) now belong to this one.
  for (Collider* collider : rigidbody.object().GetComponentsInChildren<Collider>(true)) {
    ColliderSlot* c = collider->slot_;
    if (!c || collider->world_ != this || c->mover) continue;
    BodySlot* owner = FindOwner(*collider);
    // If a body is added to an arm between a torso body and a hand collider, FindOwner now answers
    // with the arm, and the hand moves over from the torso.
    if (owner != c->body) Rebind(*c, owner);
  }
  // Rebind refreshes only bodies whose colliders changed, so a body that gained none still needs
  // its own listener flag counted here.
  RefreshAnyListened(b);
  // Pushes given before the body joined the world wait on the component; listing the body here
  // lets the next step's ApplyPushes pick them up.
  if (rigidbody.pending_impulse_ != Vector3::Zero() ||
      rigidbody.pending_velocity_change_ != Vector3::Zero()) {
    b.pushed = true;
    pushed.push_back(&b);
  }
  ++stamp;
  PollBody(b);
  Queue(b);
  FlushBodies();
}

void WorldState::RemoveBody(Rigidbody& rigidbody) {
  BodySlot* b = rigidbody.slot_;
  if (!b || rigidbody.world_ != this) return;
  // Joints first, whatever is destroyed next.
  for (JointSlot* j : b->joints) {
    DropConstraint(*j);
    if (j->own == b) j->own = nullptr;
    if (j->other == b) {
      j->other = nullptr;
      // Keeps a joint that lost its second body distinguishable from one whose second body is
      // simply null.
      j->other_lost = true;
    }
  }
  b->joints.clear();
  BodyOut(*b);
  rigidbody.world_ = nullptr;
  rigidbody.slot_ = nullptr;
  // A copy, since the body's own list is cleared and its slot freed before the colliders are bound
  // again.
  std::vector<ColliderSlot*> orphans = b->colliders;
  for (ColliderSlot* c : orphans) {
    if (c->live) SetDead(*c);
    // Cleared by hand so that Rebind, which runs after the slot is freed, does not reach into the
    // old body's list.
    c->body = nullptr;
  }
  b->colliders.clear();
  b->children.clear();
  std::erase(dirty_bodies, b);
  std::erase(pushed, b);
  if (b->dynamic_pos >= 0) {
    std::erase(dynamic_bodies, b);
    dynamic_order_dirty = true;
  }
  SwapRemoveBeside(body_components, body_frozen, b->index);
  SwapRemove(bodies, *b);
  listened_dirty = true;
  for (ColliderSlot* c : orphans) Rebind(*c, FindOwner(*c->collider));
  FlushBodies();
}

// Even when the owner is unchanged, the collider is polled afresh. That matters for orphans of a
// removed body that find no other owner: null equals null, yet they must be read again as
// standalone colliders.
void WorldState::Rebind(ColliderSlot& c, BodySlot* owner) {
  if (c.body != owner) {
    // The collider is taken out while it still points to its old body; only then does the owner
    // change.
    if (c.live) SetDead(c);
    if (c.in_bullet) {
      world.removeCollisionObject(c.object.get());
      c.in_bullet = false;
    }
    if (c.body) {
      std::erase(c.body->colliders, &c);
      RefreshAnyListened(*c.body);
    }
    c.body = owner;
    if (owner) {
      owner->colliders.push_back(&c);
      RefreshAnyListened(*owner);
    }
  }
  c.seen_set = false;
  listened_dirty = true;
  ++stamp;
  PollCollider(c, false);
}

void WorldState::AddJoint(CharacterJoint& joint) {
  if (joint.world_) return;
  auto made = std::make_unique<JointSlot>();
  JointSlot& j = *made;
  j.joint = &joint;
  j.index = joints.size();
  joint.world_ = this;
  joint.slot_ = &j;
  joints.push_back(std::move(made));
  ++stamp;
  RefreshJoint(j);
}

void WorldState::RemoveJoint(CharacterJoint& joint) {
  JointSlot* j = joint.slot_;
  if (!j || joint.world_ != this) return;
  DropConstraint(*j);
  if (j->own) std::erase(j->own->joints, j);
  if (j->other) std::erase(j->other->joints, j);
  joint.world_ = nullptr;
  joint.slot_ = nullptr;
  SwapRemove(joints, *j);
}

// Only raises flags, on the object's colliders and body, and lifts the owning body's combined flag
// with them.
void WorldState::MarkListeners(SceneObject& object) {
  listened_dirty = true;
  for (Collider* collider : object.GetComponents<Collider>()) {
    if (collider->world_ == this && collider->slot_) {
      collider->slot_->listened = true;
      if (collider->slot_->body) collider->slot_->body->any_listened = true;
    }
  }
  if (Rigidbody* body = object.GetComponent<Rigidbody>()) {
    if (body->world_ == this && body->slot_) {
      body->slot_->listened = true;
      body->slot_->any_listened = true;
    }
  }
}

void WorldState::DrainListeners() {
  std::vector<ContactListener*>& fresh = NewListeners();
  // The index stays put after a removal because the last entry has just moved into this place.
  // With three entries, handling the first brings the third to position 0, where it is looked at
  // next. Entries that are no component, or a destroyed one, are dropped unmarked.
  for (std::size_t i = 0; i < fresh.size();) {
    auto* component = dynamic_cast<Component*>(fresh[i]);
    if (component && component->weak_from_this().expired()) {
      ++i;  // made but not attached yet
      continue;
    }
    if (component && &component->scene() != &scene) {
      ++i;  // another scene's world will take it
      continue;
    }
    if (component && !component->IsDestroyed()) MarkListeners(component->object());
    fresh[i] = fresh.back();
    fresh.pop_back();
  }
}

}  // namespace vork::physics_detail
