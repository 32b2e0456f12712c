/*
 * Runs one physics step and turns what touched into listener calls. The scene is read and pushes
 * applied, then sweeps, Bullet's manifolds and tests between non-simulated objects all feed
 * AddContact, which merges their points into one entry per collider pair. DispatchContacts
 * compares those pairs with the previous step's and reports only the new ones. Bullet's poses are
 * written back to the scene before listeners run, so they see the objects where the step left
 * them.
 */
#include <algorithm>
#include <string>

#include "platform/core/error_log.h"
#include "platform/physics/detail/world_state.h"
#include "platform/scene/scene.h"

namespace vork::physics_detail {
namespace {

// Points closer than this count as touching (world units).
constexpr btScalar kTouch = 0.01f;
// Further points of a pair are dropped; the pair itself is still reported.
constexpr std::size_t kMaxPointsPerPair = 4;

btTransform PoseOf(const Xform& x) {
  return btTransform(x.q, x.p);
}

// Contacts of a static or kinematic object with other static or kinematic ones (those with
// simulated bodies come from Bullet's own contact manifolds).
struct StillContactCallback : public btCollisionWorld::ContactResultCallback {
  StillContactCallback(WorldState& world_state, const btCollisionObject* self_object)
      : state(world_state), self(self_object) {}
  // The base class applies the group and mask. Simulated bodies are then left out because
  // GatherManifolds already reports them.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ContactResultCallback::needsCollision(proxy)) return false;
    const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return other != self && other->isStaticOrKinematicObject();
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int,
                           int index0, const btCollisionObjectWrapper* w1, int,
                           int index1) override {
    // Distance is negative when shapes overlap, so -0.02 passes and a gap of 0.03 does not.
    if (point.getDistance() > kTouch) return 0;
    // Bullet may hand over the tested object on either side. Its normal points from B towards A,
    // so when self is B a normal of (0, 1, 0) is flipped to (0, -1, 0) to point towards self.
    const bool self_first = w0->getCollisionObject() == self;
    ColliderSlot* own = state.ColliderOf(self, self_first ? index0 : index1);
    ColliderSlot* other =
        state.ColliderOf(self_first ? w1->getCollisionObject() : w0->getCollisionObject(),
                         self_first ? index1 : index0);
    if (!own || !other) return 0;
    const btVector3 normal = self_first ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
    const btVector3 where = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f;
    state.AddContact(own, other, where, normal, point.getDistance(),
                     own->trigger || other->trigger);
    return 0;
  }
  WorldState& state;
  const btCollisionObject* self;
};

// Holds component references and copied values rather than slots, since a listener may remove the
// colliders and free their slots while events are still waiting.
struct PendingEvent {
  ComponentRef<Collider> a, b;
  std::uint64_t order_a = 0, order_b = 0;
  bool trigger = false;
  std::vector<ContactPoint> points;  // normals towards a
  Vector3 velocity_a, velocity_b;
};

// Linear velocity plus the part due to spin at that point. A body turning at 2 radians per second
// about y gives (0, 0, -2) one unit along x from its centre of mass. A collider without a Bullet
// body counts as still.
Vector3 VelocityAt(const ColliderSlot& c, const Vector3& point) {
  if (!c.body || !c.body->body) return {};
  const btRigidBody& body = *c.body->body;
  return FromBt(body.getVelocityInLocalPoint(ToBt(point) - body.getCenterOfMassPosition()));
}

void Deliver(Collider& self, Collider& other, const PendingEvent& event, bool self_is_a) {
  SceneObject& object = self.object();
  Rigidbody* body = self.attachedRigidbody();
  // Gathered before any call, so a listener that adds or removes components does not disturb the
  // walk over them.
  std::vector<Component*> listeners;
  for (Component* component : object.components()) {
    if (dynamic_cast<ContactListener*>(component)) listeners.push_back(component);
  }
  // When collider and body share an object, this check keeps its listeners from being called
  // twice.
  if (body && &body->object() != &object) {
    for (Component* component : body->object().components()) {
      if (dynamic_cast<ContactListener*>(component)) listeners.push_back(component);
    }
  }
  if (listeners.empty()) return;
  Collision collision;
  collision.collider = &other;
  collision.object = &other.object();
  collision.rigidbody = other.attachedRigidbody();
  collision.thisCollider = &self;
  collision.contacts = event.points;
  // Stored normals point towards a, so b's side gets them reversed.
  if (!self_is_a) {
    for (ContactPoint& point : collision.contacts) point.normal = -point.normal;
  }
  // Velocity of the other as seen from self. If a falls at (0, -5, 0) onto a still b, a is told
  // (0, 5, 0) and b is told (0, -5, 0).
  collision.relativeVelocity =
      self_is_a ? event.velocity_b - event.velocity_a : event.velocity_a - event.velocity_b;
  for (Component* component : listeners) {
    // Checked before each call because the listener just called may have destroyed any of the
    // three.
    if (component->IsDestroyed() || self.IsDestroyed() || other.IsDestroyed()) continue;
    auto* listener = dynamic_cast<ContactListener*>(component);
    if (event.trigger) {
      listener->OnTriggerEnter(other);
    } else {
      listener->OnCollisionEnter(collision);
    }
  }
}

}  // namespace

// The user index tells what the user pointer holds: a collider slot for a standalone object, a
// body slot for a body. For a body with three children, index 2 gives the last, while 3 or -1
// gives null, which callers must check.
ColliderSlot* WorldState::ColliderOf(const btCollisionObject* object, int child) const {
  if (!object) return nullptr;
  if (object->getUserIndex() == kStaticOwner) {
    return static_cast<ColliderSlot*>(object->getUserPointer());
  }
  if (object->getUserIndex() != kBodyOwner) return nullptr;
  const auto* b = static_cast<const BodySlot*>(object->getUserPointer());
  // A lone child is the answer whatever index Bullet reports.
  if (b->children.size() == 1) return b->children.front();
  if (child >= 0 && child < static_cast<int>(b->children.size())) return b->children[child];
  return nullptr;
}

void WorldState::Step(float dt) {
  in_step = true;  // kinematic bodies' boxes wait for Bullet, which places them as it steps
  FullSync();
  in_step = false;
  if (sweeps.empty()) {
    stale_boxes.clear();
  } else {
    PlaceStaleBoxes();  // the sweeps below look at them first
  }
  ApplyPushes();
  // Emptied before the sweeps and not again until dispatch, since swept and simulated contacts
  // gather in the same map.
  pairs.clear();
  ProcessSweeps();
  // With zero substeps allowed, Bullet takes a single step of exactly dt instead of cutting it
  // into fixed slices, so the caller's dt is the simulation's step length.
  world.stepSimulation(dt, 0, dt);
  WriteBack();
  GatherManifolds();
  GatherStaticContacts();
  DispatchContacts();
}

void WorldState::ApplyPushes() {
  std::vector<BodySlot*> list = std::move(pushed);
  pushed.clear();
  for (BodySlot* b : list) {
    b->pushed = false;
    Rigidbody& rb = *b->rigidbody;
    const Vector3 impulse = rb.pending_impulse_, change = rb.pending_velocity_change_;
    // Cleared before the check below, so a push on a kinematic body or one outside the world is
    // discarded rather than saved for later.
    rb.pending_impulse_ = {};
    rb.pending_velocity_change_ = {};
    if (!b->in_world || b->kinematic || !b->body) continue;
    btRigidBody& body = *b->body;
    // An impulse is divided by the mass and a velocity change is not: an impulse of 10 on a mass
    // of 2 adds 5 to the velocity, a change of 10 adds 10.
    if (impulse != Vector3::Zero()) body.applyCentralImpulse(ToBt(impulse));
    if (change != Vector3::Zero()) body.setLinearVelocity(body.getLinearVelocity() + ToBt(change));
    // A sleeping body would otherwise ignore its new velocity.
    body.activate(true);
  }
}

void WorldState::WriteBack() {
  if (dynamic_order_dirty) {
    // Parents before children, so that a child body's pose is written against its parent's new
    // one.
    std::sort(dynamic_bodies.begin(), dynamic_bodies.end(),
              [](const BodySlot* a, const BodySlot* b) {
                return a->depth != b->depth ? a->depth < b->depth : a->id < b->id;
              });
    // Sorting moved the entries, so their stored positions are renewed.
    for (std::size_t i = 0; i < dynamic_bodies.size(); ++i) {
      dynamic_bodies[i]->dynamic_pos = static_cast<int>(i);
    }
    dynamic_order_dirty = false;
  }
  poses.Clear();
  for (BodySlot* b : dynamic_bodies) {
    btRigidBody& body = *b->body;
    // Bullet does not move a sleeping body, so its object already has the right pose.
    if (!body.isActive()) continue;
    SceneObject& object = b->rigidbody->object();
    const btTransform& pose = body.getWorldTransform();
    if (!IsFinite(pose) || !IsFinite(body.getLinearVelocity()) ||
        !IsFinite(body.getAngularVelocity())) {
      LogError("object \"" + object.name() +
               "\": the simulation gave a non-finite pose; the body is put back at rest");
      // Rebuilds the body's pose from the last one recorded for the object. Both transforms and
      // both velocities are replaced so that no non-finite value stays behind to spoil the next
      // step.
      const btTransform back = PoseOf(b->seen) * b->offset;
      body.setWorldTransform(back);
      body.setInterpolationWorldTransform(back);
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      continue;
    }
    // The offset leads from the object to the body. With an unrotated offset of (0, 1, 0), a body
    // at height 6 puts its object at height 5.
    const btTransform placed = pose * b->offset.inverse();
    // Bodies come parent first, so a bone's parent was often written just before it.
    const SceneObject* parent = object.parent();
    if (const Xform* up = parent ? poses.Find(parent) : nullptr) {
      WriteLocalPose(object, *up, placed.getOrigin(), placed.getRotation());
      // Read back from the object after writing, so the record matches what the scene really
      // holds.
      b->seen = Combine(*up, LocalXform(object));
    } else {
      WriteWorldPose(object, placed.getOrigin(), placed.getRotation());
      b->seen = Compose(object);
    }
    // Lets bodies directly below this object reuse its new pose.
    poses.Put(&object, b->seen);
  }
  poses.Clear();
}

void WorldState::AddContact(ColliderSlot* a, ColliderSlot* b, const btVector3& point,
                            const btVector3& normal_towards_a, btScalar separation, bool trigger) {
  if (!a || !b || a == b) return;
  btVector3 normal = normal_towards_a;
  // The lower id always comes first, so a pair found from either side lands in one entry. Ids 7
  // and 3 are swapped, the normal is turned with them, and the key holds 3 in its high half and 7
  // in its low half.
  if (a->id > b->id) {
    std::swap(a, b);
    normal = -normal;
  }
  const std::uint64_t key = (std::uint64_t{a->id} << 32) | b->id;
  PairContacts& pair = pairs[key];
  // A null collider marks an entry the lookup has just created. The trigger flag is therefore set
  // by the pair's first point.
  if (!pair.a) {
    pair.a = a;
    pair.b = b;
    pair.trigger = trigger;
  }
  if (pair.points.size() < kMaxPointsPerPair) {
    pair.points.push_back({FromBt(point), FromBt(normal), separation});
  }
}

void WorldState::ProcessSweeps() {
  std::vector<SweepEntry> list = std::move(sweeps);
  sweeps.clear();
  std::vector<ShapeHit> hits;
  for (SweepEntry& entry : list) {
    ColliderSlot* c = entry.slot;
    if (!c) continue;
    // The entry is used up, so the slot no longer refers to a place in the sweep list.
    c->sweep = -1;
    if (!c->live || c->geom.kind == ShapeKind::kMesh) continue;
    // Leaves out the moving collider itself and others on its body, which travel along with it.
    const std::function<bool(ColliderSlot&)> accept = [c](ColliderSlot& other) {
      return &other != c && !(c->body && other.body == c->body);
    };
    hits.clear();
    const btVector3 motion = entry.to.getOrigin() - entry.from.getOrigin();
    PrepareQuery(FilterMask(LayerBit(c->layer)));
    CastShape(c->geom, entry.from.getRotation(), entry.from.getOrigin(), motion,
              FilterMask(LayerBit(c->layer)), accept, false, hits);
    FinishQuery();
    for (const ShapeHit& hit : hits) {
      ColliderSlot* other = hit.slot;
      const bool trigger = c->trigger || other->trigger;
      if (ColliderListened(*c) || ColliderListened(*other)) {
        AddContact(c, other, hit.point, hit.normal, 0, trigger);
      }
      // Tested even when nobody listens, so an unheard wall still ends the sweep. For hits on a
      // trigger, a wall and another trigger, in that order, the last is not reported. A moving
      // trigger is never stopped.
      if (!trigger) break;  // the first solid thing stops it
    }
  }
}

void WorldState::GatherManifolds() {
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    const int points = manifold->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* a = manifold->getBody0();
    const btCollisionObject* b = manifold->getBody1();
    auto listened = [](const btCollisionObject* object) {
      if (object->getUserIndex() == kStaticOwner) {
        const auto* c = static_cast<const ColliderSlot*>(object->getUserPointer());
        return c->listened;
      }
      return static_cast<const BodySlot*>(object->getUserPointer())->any_listened;
    };
    // A cheap test per object before looking at points. A body passes if any of its colliders is
    // listened to, so each point is checked again below for the two colliders it really joins.
    if (!listened(a) && !listened(b)) continue;
    for (int k = 0; k < points; ++k) {
      const btManifoldPoint& point = manifold->getContactPoint(k);
      if (point.getDistance() > kTouch) continue;
      ColliderSlot* ca = ColliderOf(a, point.m_index0);
      ColliderSlot* cb = ColliderOf(b, point.m_index1);
      if (!ca || !cb || (!ColliderListened(*ca) && !ColliderListened(*cb))) continue;
      AddContact(ca, cb, (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f,
                 point.m_normalWorldOnB, point.getDistance(), ca->trigger || cb->trigger);
    }
  }
}

void WorldState::GatherStaticContacts() {
  // The list holds raw slot pointers, so adding or removing a collider must set the flag to have
  // it rebuilt before use.
  if (listened_dirty) {
    listened_dirty = false;
    listened_colliders.clear();
    for (const auto& c : colliders) {
      if (ColliderListened(*c)) listened_colliders.push_back(c.get());
    }
  }
  ++stamp;
  for (ColliderSlot* listened : listened_colliders) {
    ColliderSlot& c = *listened;
    if (!c.live) continue;
    const btCollisionObject* self = nullptr;
    if (c.body) {
      BodySlot& b = *c.body;
      // Simulated bodies are skipped because their contacts come from the manifolds. A kinematic
      // body with three listened colliders is tested once, as the stamp stops the second and
      // third.
      if (!b.in_world || !b.kinematic || b.stamp == stamp) continue;
      b.stamp = stamp;  // one query for the whole body
      self = b.body.get();
    } else {
      if (!c.in_bullet) continue;
      self = c.object.get();
    }
    StillContactCallback still(*this, self);
    // Takes over the object's own group and mask; otherwise the callback would filter with
    // Bullet's defaults and ignore the layers.
    still.m_collisionFilterGroup = self->getBroadphaseHandle()->m_collisionFilterGroup;
    still.m_collisionFilterMask = self->getBroadphaseHandle()->m_collisionFilterMask;
    world.contactTest(const_cast<btCollisionObject*>(self), still);
  }
}

void WorldState::DispatchContacts() {
  std::vector<PendingEvent> events;
  std::unordered_set<std::uint64_t> now;
  now.reserve(pairs.size());
  for (auto& [key, pair] : pairs) {
    now.insert(key);
    // Only the start of a touch is reported. A pair touching in steps 1 to 3 and again in step 5
    // gives events in steps 1 and 5.
    if (previous_pairs.count(key)) continue;
    PendingEvent event;
    event.a = ComponentRef<Collider>(pair.a->collider);
    event.b = ComponentRef<Collider>(pair.b->collider);
    event.order_a = pair.a->order;
    event.order_b = pair.b->order;
    event.trigger = pair.trigger;
    event.points = std::move(pair.points);
    // A pair has at least one point, since AddContact adds one when it creates the entry, so
    // taking the first is valid.
    event.velocity_a = VelocityAt(*pair.a, event.points.front().point);
    event.velocity_b = VelocityAt(*pair.b, event.points.front().point);
    events.push_back(std::move(event));
  }
  // Replaced before any listener runs, so the calls below work from the local event list alone.
  previous_pairs = std::move(now);
  pairs.clear();
  // Sorting by creation order makes the order of calls independent of how the map happens to store
  // its pairs.
  std::sort(events.begin(), events.end(), [](const PendingEvent& x, const PendingEvent& y) {
    return x.order_a != y.order_a ? x.order_a < y.order_a : x.order_b < y.order_b;
  });
  // Listeners may destroy, disable or spawn anything; each call re-checks what it needs.
  for (const PendingEvent& event : events) {
    Collider* a = event.a.get();
    Collider* b = event.b.get();
    if (!a || !b) continue;
    Deliver(*a, *b, event, true);
    // Fetched again because the listeners on a's side may have destroyed either collider.
    a = event.a.get();
    b = event.b.get();
    if (!a || !b) continue;
    Deliver(*b, *a, event, false);
  }
}

}  // namespace vork::physics_detail
