/*
 * Fills one table of touching collider pairs from three passes, each ending in Add. The sweep pass
 * runs first and records the objects that ran into something solid, because the pass over static
 * and kinematic objects reads that record to decide which of their contacts count. Manifolds
 * supply the pairs in which Bullet simulates a body. The pairs of the step before must stay in
 * place until all passes are done, since they tell a continuing contact from a new one.
 */
#include "platform/physics/detail/contact_collector.h"

#include <algorithm>

#include "platform/physics/detail/bullet_world.h"
#include "platform/physics/detail/collider_registry.h"
#include "platform/physics/detail/layer_matrix.h"
#include "platform/physics/detail/scene_sync.h"
#include "platform/physics/detail/shape_caster.h"
#include "platform/physics/detail/sweeps.h"

namespace vork::physics_detail {
namespace {

// Points closer than this count as touching (world units).
constexpr btScalar kTouch = 0.01f;
// Only the first four points of a pair are kept, in the order the passes add them.
constexpr std::size_t kMaxPointsPerPair = 4;

// The collider of a Bullet object's part (its compound child, for a body).
ColliderSlot* ColliderOf(const btCollisionObject* object, int child) {
  // A static object leads straight to its collider, while a body has to be resolved through the
  // child index. Objects with any other user index give null, and callers skip the point.
  if (!object) return nullptr;
  if (object->getUserIndex() == kStaticOwner) {
    return static_cast<ColliderSlot*>(object->getUserPointer());
  }
  if (object->getUserIndex() != kBodyOwner) return nullptr;
  const auto* b = static_cast<const BodySlot*>(object->getUserPointer());
  // With a single child the index is not looked at, so even -1 finds the collider.
  if (b->children.size() == 1) return b->children.front();
  if (child >= 0 && child < static_cast<int>(b->children.size())) return b->children[child];
  return nullptr;
}

// Contacts of a static or kinematic object with other static or kinematic ones (those with
// simulated bodies come from Bullet's own contact manifolds).
struct StillContactCallback : public btCollisionWorld::ContactResultCallback {
  StillContactCallback(ContactCollector& collector, const btCollisionObject* self_object,
                       bool continuing)
      : contacts(collector), self(self_object), continuing_only(continuing) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    // The base check applies the group and mask; on top of it, simulated objects are refused so
    // that their contacts are not gathered here as well as from the manifolds.
    if (!ContactResultCallback::needsCollision(proxy)) return false;
    const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return other != self && other->isStaticOrKinematicObject();
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int,
                           int index0, const btCollisionObjectWrapper* w1, int,
                           int index1) override {
    if (point.getDistance() > kTouch) return 0;
    // Bullet may report the tested object on either side, so the child indices and the normal are
    // swapped to match. Its normal points from B towards A: if self is B, it is negated to point
    // towards self.
    const bool self_first = w0->getCollisionObject() == self;
    ColliderSlot* own = ColliderOf(self, self_first ? index0 : index1);
    ColliderSlot* other =
        ColliderOf(self_first ? w1->getCollisionObject() : w0->getCollisionObject(),
                   self_first ? index1 : index0);
    if (!own || !other) return 0;
    // A swept object that was stopped may have been set down beyond the obstacle, so what it
    // overlaps there counts only if the pair was already touching. Keeping those pairs prevents a
    // lasting contact from being told again as a new one.
    if (continuing_only && !contacts.TouchedBefore(own, other)) return 0;
    const btVector3 normal = self_first ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
    const btVector3 where = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f;
    contacts.Add(own, other, where, normal, point.getDistance(), own->trigger || other->trigger);
    return 0;
  }
  ContactCollector& contacts;
  const btCollisionObject* self;
  bool continuing_only;  // only pairs that already touched count
};

// The Bullet object that a collider's contact tests run on.
const btCollisionObject* TestedObject(const ColliderSlot& c) {
  return c.body ? c.body->body.get() : c.object.get();
}

}  // namespace

// The pair is stored with the lower id first, so both reporting orders meet in one entry. For a
// with id 7 and b with id 3 the two are swapped, the normal is negated, and the key is 3 in the
// upper 32 bits and 7 in the lower.
void ContactCollector::Add(ColliderSlot* a, ColliderSlot* b, const btVector3& point,
                           const btVector3& normal_towards_a, btScalar separation, bool trigger) {
  if (!a || !b || a == b) return;
  btVector3 normal = normal_towards_a;
  if (a->id > b->id) {
    std::swap(a, b);
    normal = -normal;
  }
  const std::uint64_t key = (std::uint64_t{a->id} << 32) | b->id;
  PairContacts& pair = pairs_[key];
  // A null a marks an entry just created by the lookup; the trigger flag is set here once and
  // later points leave it alone.
  if (!pair.a) {
    pair.a = a;
    pair.b = b;
    pair.trigger = trigger;
  }
  if (pair.points.size() < kMaxPointsPerPair) {
    pair.points.push_back({FromBt(point), FromBt(normal), separation});
  }
}

bool ContactCollector::TouchedBefore(const ColliderSlot* a, const ColliderSlot* b) const {
  // Must order the ids and build the key exactly as Add does, or lookups would miss.
  if (a->id > b->id) std::swap(a, b);
  return previous_pairs_.count((std::uint64_t{a->id} << 32) | b->id) > 0;
}

// The step's full sync has just read every collider and nothing has moved since, so the sweeps
// need no reading of their own. A sweep of a collider nobody listens to can only tell what it
// passes of those that someone does: without any on the layers it meets, it is spared.
void ContactCollector::CollectSwept() {
  std::vector<SweepEntry> moved = sweeps_.Take();
  if (moved.empty()) return;
  // One bit per layer that holds a live listened collider; a listened collider on layer 3 sets bit
  // 3.
  std::uint32_t listened_layers = 0;
  for (const ColliderSlot* listened : registry_.ListenedColliders()) {
    if (listened->live) listened_layers |= LayerBit(listened->layer);
  }
  std::vector<ShapeHit> hits;
  for (SweepEntry& entry : moved) {
    ColliderSlot* c = entry.slot;
    if (!c) continue;
    c->sweep = -1;
    if (!c->live || c->geom.kind == ShapeKind::kMesh) continue;
    const std::uint32_t mask = layers_.FilterMask(LayerBit(c->layer));
    if (!ColliderListened(*c) && !(mask & listened_layers)) continue;
    // The collider itself and the other colliders of its own body are no obstacles to it.
    const ColliderFilter accept = [c](ColliderSlot& other) {
      return &other != c && !(c->body && other.body == c->body);
    };
    hits.clear();
    const btVector3 motion = entry.to.getOrigin() - entry.from.getOrigin();
    caster_.Cast(c->geom, entry.from.getRotation(), entry.from.getOrigin(), motion, mask, accept,
                 false, hits);
    sync_.FinishQuery();
    for (const ShapeHit& hit : hits) {
      ColliderSlot* other = hit.slot;
      const bool trigger = c->trigger || other->trigger;
      // Unheard hits are not recorded, but they still go through the solid check below, so an
      // unheard wall also ends the sweep.
      if (ColliderListened(*c) || ColliderListened(*other)) {
        Add(c, other, hit.point, hit.normal, 0, trigger);
      }
      // Triggers are passed through and the loop goes on to the next hit; what lies after the
      // first solid hit in the list is ignored.
      if (!trigger) {  // the first solid thing stops it
        stopped_.insert(TestedObject(*c));
        break;
      }
    }
  }
}

void ContactCollector::CollectManifolds() {
  btCollisionDispatcher& dispatcher = bullet_.dispatcher();
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    const int points = manifold->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* a = manifold->getBody0();
    const btCollisionObject* b = manifold->getBody1();
    // A cheap test on whole objects first; the colliders are tested again per point, because a
    // body can have both listened and unlistened children.
    if (!ObjectListened(*a) && !ObjectListened(*b)) continue;
    for (int k = 0; k < points; ++k) {
      const btManifoldPoint& point = manifold->getContactPoint(k);
      // Manifolds also hold points that are still apart. A distance of 0.02 is dropped, while a
      // penetration of -0.05 is kept.
      if (point.getDistance() > kTouch) continue;
      ColliderSlot* ca = ColliderOf(a, point.m_index0);
      ColliderSlot* cb = ColliderOf(b, point.m_index1);
      if (!ca || !cb || (!ColliderListened(*ca) && !ColliderListened(*cb))) continue;
      Add(ca, cb, (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f,
          point.m_normalWorldOnB, point.getDistance(), ca->trigger || cb->trigger);
    }
  }
}

void ContactCollector::CollectStill() {
  // A new pass number makes the marks left on bodies by earlier passes stale without visiting
  // them.
  ++still_pass_;
  for (ColliderSlot* listened : registry_.ListenedColliders()) {
    ColliderSlot& c = *listened;
    if (!c.live) continue;
    const btCollisionObject* self = nullptr;
    if (c.body) {
      BodySlot& b = *c.body;
      if (!b.in_world || !b.kinematic || b.still_pass == still_pass_) continue;
      b.still_pass = still_pass_;  // one query for the whole body
      self = b.body.get();
    } else {
      if (!c.in_bullet) continue;
      self = c.object.get();
    }
    StillContactCallback still(*this, self, stopped_.count(self) > 0);
    // The callback filters with its own group and mask, so it takes over those of the object's
    // proxy to meet the same layers.
    still.m_collisionFilterGroup = self->getBroadphaseHandle()->m_collisionFilterGroup;
    still.m_collisionFilterMask = self->getBroadphaseHandle()->m_collisionFilterMask;
    bullet_.dynamics().contactTest(const_cast<btCollisionObject*>(self), still);
  }
}

}  // namespace vork::physics_detail
