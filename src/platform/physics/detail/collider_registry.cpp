/*
 * Creates, links and destroys the records of colliders and rigid bodies, and tracks which of them
 * have contact listeners. Records are held by unique_ptr, so their addresses stay fixed while
 * their indices change; an index also addresses the parallel component and flag lists. A collider
 * looks for its body when it is added, and later changes of owner go through Bind. Adding,
 * removing, binding or marking sets listened_dirty_, and ListenedColliders rebuilds its list on
 * the next call.
 */
#include "platform/physics/detail/collider_registry.h"

#include <algorithm>

#include "platform/physics/contact.h"
#include "platform/physics/detail/component_links.h"
#include "platform/physics/detail/listener_registry.h"
#include "platform/scene/scene.h"

namespace vork::physics_detail {
namespace {

using Links = WorldState::Links;

// Fills the gap with the last record, so list order is not kept. The index is copied first because
// the move assignment already destroys `slot`. With four records, removing index 1 puts the old
// index 3 there and renumbers it to 1.
template <class T>
void SwapRemove(std::vector<std::unique_ptr<T>>& list, T& slot) {
  const std::size_t at = slot.index;
  if (at + 1 != list.size()) {
    list[at] = std::move(list.back());
    list[at]->index = at;
  }
  list.pop_back();
}

template <class A, class B>
void SwapRemoveBeside(std::vector<A>& first, std::vector<B>& second, std::size_t at) {
  first[at] = first.back();
  first.pop_back();
  second[at] = second.back();
  second.pop_back();
}

}  // namespace

// Recomputed in full, because after a collider leaves, the body itself or another collider may
// still be listened to.
void ColliderRegistry::RefreshListened(BodySlot& b) {
  b.any_listened = b.listened;
  for (const ColliderSlot* c : b.colliders) b.any_listened = b.any_listened || c->listened;
}

ColliderSlot& ColliderRegistry::Add(Collider& collider) {
  auto made = std::make_unique<ColliderSlot>();
  ColliderSlot& c = *made;
  c.collider = &collider;
  c.id = next_id_++;
  c.order = collider.creationOrder();
  c.index = colliders_.size();
  c.mover = dynamic_cast<CharacterMover*>(&collider) != nullptr;
  c.listened = collider.object().GetComponent<ContactListener>() != nullptr;
  Links::Link(collider, &owner_, &c);
  colliders_.push_back(std::move(made));
  collider_components_.push_back(&collider);
  // Starts as dead, so a collider added while disabled is passed over by ForEachColliderToPoll
  // until it is enabled.
  collider_dead_.push_back(1);
  listened_dirty_ = true;
  c.body = c.mover ? nullptr : FindOwner(collider);
  if (c.body) {
    c.body->colliders.push_back(&c);
    RefreshListened(*c.body);
  }
  return c;
}

void ColliderRegistry::Remove(ColliderSlot& c) {
  if (c.body) {
    std::erase(c.body->colliders, &c);
    RefreshListened(*c.body);
  }
  Links::Link(*c.collider, nullptr, nullptr);
  // The side lists go first: they need c.index, and SwapRemove destroys c.
  SwapRemoveBeside(collider_components_, collider_dead_, c.index);
  SwapRemove(colliders_, c);
  listened_dirty_ = true;
}

BodySlot& ColliderRegistry::Add(Rigidbody& rigidbody) {
  auto made = std::make_unique<BodySlot>();
  BodySlot& b = *made;
  b.rigidbody = &rigidbody;
  b.id = next_id_++;
  b.index = bodies_.size();
  b.listened = rigidbody.object().GetComponent<ContactListener>() != nullptr;
  Links::Link(rigidbody, &owner_, &b);
  bodies_.push_back(std::move(made));
  body_components_.push_back(&rigidbody);
  body_frozen_.push_back(0);
  listened_dirty_ = true;
  RefreshListened(b);
  return b;
}

void ColliderRegistry::Remove(BodySlot& b) {
  Links::Link(*b.rigidbody, nullptr, nullptr);
  // The collider records outlive the body's, so their back pointers are cleared before it is
  // destroyed.
  for (ColliderSlot* c : b.colliders) c->body = nullptr;
  b.colliders.clear();
  b.children.clear();
  SwapRemoveBeside(body_components_, body_frozen_, b.index);
  SwapRemove(bodies_, b);
  listened_dirty_ = true;
}

void ColliderRegistry::DetachAll(btDiscreteDynamicsWorld& world) {
  // Bodies and objects out of Bullet before their shapes go.
  for (auto& b : bodies_) {
    if (b->in_world) world.removeRigidBody(b->body.get());
    b->in_world = false;
    Links::Link(*b->rigidbody, nullptr, nullptr);
  }
  for (auto& c : colliders_) {
    if (c->in_bullet) world.removeCollisionObject(c->object.get());
    c->in_bullet = false;
    Links::Link(*c->collider, nullptr, nullptr);
  }
  bodies_.clear();
  colliders_.clear();
}

ColliderSlot* ColliderRegistry::SlotOf(const Collider& collider) const {
  return Links::Slot(collider, owner_);
}

BodySlot* ColliderRegistry::SlotOf(const Rigidbody& rigidbody) const {
  return Links::Slot(rigidbody, owner_);
}

BodySlot* ColliderRegistry::FindOwner(const Collider& collider) const {
  for (const SceneObject* up = &collider.object(); up; up = up->parent()) {
    const Rigidbody* body = up->GetComponent<Rigidbody>();
    // A rigid body with no record in this world is passed over, and the search goes on up the
    // parents.
    if (body && SlotOf(*body)) return SlotOf(*body);
  }
  return nullptr;
}

void ColliderRegistry::Bind(ColliderSlot& c, BodySlot* owner) {
  listened_dirty_ = true;
  if (c.body == owner) return;
  if (c.body) {
    std::erase(c.body->colliders, &c);
    RefreshListened(*c.body);
  }
  c.body = owner;
  if (owner) {
    owner->colliders.push_back(&c);
    RefreshListened(*owner);
  }
}

void ColliderRegistry::MarkListeners(SceneObject& object) {
  listened_dirty_ = true;
  for (Collider* collider : object.GetComponents<Collider>()) {
    if (ColliderSlot* c = SlotOf(*collider)) {
      c->listened = true;
      if (c->body) c->body->any_listened = true;
    }
  }
  if (Rigidbody* body = object.GetComponent<Rigidbody>()) {
    if (BodySlot* b = SlotOf(*body)) {
      b->listened = true;
      b->any_listened = true;
    }
  }
}

void ColliderRegistry::DrainListeners(const Scene& scene) {
  std::vector<ContactListener*>& fresh = NewListeners();
  // A handled entry is overwritten by the last one and i stays put, so the moved entry is examined
  // next: in [A, B, C], taking A leaves [C, B] with i still 0. Entries kept for a later call
  // advance i instead.
  for (std::size_t i = 0; i < fresh.size();) {
    auto* component = dynamic_cast<Component*>(fresh[i]);
    // An expired weak pointer means no shared_ptr owns the component yet, so this is tested before
    // its scene is asked for.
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

// The list holds raw record pointers, so removing a collider must set the dirty flag, or a
// destroyed record would stay in it.
const std::vector<ColliderSlot*>& ColliderRegistry::ListenedColliders() {
  if (listened_dirty_) {
    listened_dirty_ = false;
    listened_colliders_.clear();
    for (const auto& c : colliders_) {
      if (ColliderListened(*c)) listened_colliders_.push_back(c.get());
    }
  }
  return listened_colliders_;
}

}  // namespace vork::physics_detail
