// Telling the listeners of the contacts that began in a step. Listeners may destroy, disable or
// spawn anything, so what they are told is copied out first and each call re-checks what it
// needs.

#include <algorithm>

#include "platform/physics/detail/contact_collector.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_object.h"

namespace vork::physics_detail {
namespace {

// Holds component references instead of slots, so a collider destroyed by an earlier listener is
// noticed before its event is delivered.
struct PendingEvent {
  ComponentRef<Collider> a, b;
  std::uint64_t order_a = 0, order_b = 0;
  bool trigger = false;
  std::vector<ContactPoint> points;  // normals towards a
  Vector3 velocity_a, velocity_b;
};

// Adds the part that spin contributes at the point, which is why the point is taken relative to
// the centre of mass. A collider without a body counts as still.
Vector3 VelocityAt(const ColliderSlot& c, const Vector3& point) {
  if (!c.body || !c.body->body) return {};
  const btRigidBody& body = *c.body->body;
  return FromBt(body.getVelocityInLocalPoint(ToBt(point) - body.getCenterOfMassPosition()));
}

// The contact listeners on the collider's object and on its body's.
std::vector<Component*> ListenersOf(Collider& collider) {
  SceneObject& object = collider.object();
  Rigidbody* body = collider.attachedRigidbody();
  std::vector<Component*> listeners;
  for (Component* component : object.components()) {
    if (dynamic_cast<ContactListener*>(component)) listeners.push_back(component);
  }
  // The body's object is searched only when it is a different one, so no listener is called twice
  // for one side.
  if (body && &body->object() != &object) {
    for (Component* component : body->object().components()) {
      if (dynamic_cast<ContactListener*>(component)) listeners.push_back(component);
    }
  }
  return listeners;
}

void Deliver(Collider& self, Collider& other, const PendingEvent& event, bool self_is_a) {
  const std::vector<Component*> listeners = ListenersOf(self);
  if (listeners.empty()) return;
  Collision collision;
  collision.collider = &other;
  collision.object = &other.object();
  collision.rigidbody = other.attachedRigidbody();
  collision.thisCollider = &self;
  collision.contacts = event.points;
  if (!self_is_a) {
    // The stored normals point towards a, so b's listeners get them negated and each side sees
    // normals pointing towards itself.
    for (ContactPoint& point : collision.contacts) point.normal = -point.normal;
  }
  // The other's velocity minus one's own: if a falls at (0, -3, 0) onto a still b, a's listeners
  // get (0, 3, 0) and b's get (0, -3, 0).
  collision.relativeVelocity =
      self_is_a ? event.velocity_b - event.velocity_a : event.velocity_a - event.velocity_b;
  for (Component* component : listeners) {
    // Checked before each call, since the listener just called may have destroyed any of the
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

void ContactCollector::Dispatch() {
  std::vector<PendingEvent> events;
  std::unordered_set<std::uint64_t> now;
  now.reserve(pairs_.size());
  for (auto& [key, pair] : pairs_) {
    now.insert(key);
    // A pair that goes on touching is remembered but not told again; it has to be absent for a
    // step before it can begin anew.
    if (previous_pairs_.count(key)) continue;
    PendingEvent event;
    event.a = ComponentRef<Collider>(pair.a->collider);
    event.b = ComponentRef<Collider>(pair.b->collider);
    event.order_a = pair.a->order;
    event.order_b = pair.b->order;
    event.trigger = pair.trigger;
    event.points = std::move(pair.points);
    // Add stores a point whenever it creates a pair, so front() always exists here.
    event.velocity_a = VelocityAt(*pair.a, event.points.front().point);
    event.velocity_b = VelocityAt(*pair.b, event.points.front().point);
    events.push_back(std::move(event));
  }
  // The step's bookkeeping is finished before any listener runs, and the raw slot pointers in the
  // table are gone by then.
  previous_pairs_ = std::move(now);
  pairs_.clear();
  // The hash map has no useful order, so sorting by creation order makes the calls repeatable.
  std::sort(events.begin(), events.end(), [](const PendingEvent& x, const PendingEvent& y) {
    return x.order_a != y.order_a ? x.order_a < y.order_a : x.order_b < y.order_b;
  });
  for (const PendingEvent& event : events) {
    Collider* a = event.a.get();
    Collider* b = event.b.get();
    if (!a || !b) continue;
    Deliver(*a, *b, event, true);
    // Listeners on a's side may have destroyed either collider, so both references are resolved
    // again before b's side is told.
    a = event.a.get();
    b = event.b.get();
    if (!a || !b) continue;
    Deliver(*b, *a, event, false);
  }
}

}  // namespace vork::physics_detail
