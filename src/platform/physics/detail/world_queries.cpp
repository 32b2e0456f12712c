/*
 * Answers sphere-overlap, sphere-cast and ray queries against the live colliders, using each one's
 * current scene transform even if the last sync is out of date. Each query calls PrepareQuery,
 * walks the candidates near its volume or path, asks View for a candidate's shape and pose, and
 * runs an exact shape test on them. View also puts colliders it finds changed on the shared
 * repolls list. Results are copied out of the slots before FinishQuery ends the query.
 */
#include <algorithm>
#include <cmath>

#include "platform/physics/detail/world_traverse.h"
#include "platform/scene/scene.h"

namespace vork::physics_detail {
namespace {

// Ray casts and sweeps "without end" stop here (world units).
constexpr btScalar kFarthest = 1e7f;

}  // namespace

// Returns false when the collider can't be hit: not live, disabled, on a layer outside the mask,
// or missing from its body's compound. The layer is read from the object itself, so a layer change
// counts at once.
bool WorldState::View(ColliderSlot& c, std::uint32_t mask, ShapeView& view) {
  if (!c.live) return false;
  const Collider& component = *c.collider;
  // The flag keeps a collider from being listed twice, however many queries find it changed.
  auto repoll = [&] {
    if (c.repoll) return;
    c.repoll = true;
    repolls.push_back(&c);
  };
  if (!component.IsActiveAndEnabled()) {
    repoll();
    return false;
  }
  const SceneObject& object = component.object();
  const int layer = object.layer();
  if (layer != c.layer) repoll();
  if (!(mask & LayerBit(layer))) return false;
  view.geom = &c.geom;
  if (!c.body) {
    const Xform now = Compose(object);
    if (Same(now, c.seen)) {
      view.xf = c.frame;
      return true;
    }
    // Moved since the last sync: test it where it is now, bring it up to date afterwards.
    repoll();
    // center_offset already includes the scale, so only the rotation and position are applied to
    // it.
    view.xf.setOrigin(now.p + quatRotate(now.q, c.center_offset));
    // A character mover stays upright whatever its object's rotation.
    view.xf.setRotation(c.mover ? btQuaternion::getIdentity() : now.q);
    return true;
  }
  const BodySlot& b = *c.body;
  if (c.child < 0 || !b.body) return false;
  const Xform now = Compose(b.rigidbody->object());
  if (Same(now, b.seen)) {
    view.xf = b.body->getWorldTransform() * c.frame;
  } else {
    repoll();
    // Read right to left: shape to Bullet body, Bullet body to the body's object, object to world.
    view.xf = btTransform(now.q, now.p) * b.offset * c.frame;
  }
  return true;
}

bool WorldState::CheckSphere(const btVector3& centre, btScalar radius, std::uint32_t mask) {
  PrepareQuery(mask);
  const btVector3 reach(radius, radius, radius);
  bool found = false;
  // Each tested candidate overwrites found, so the answer relies on the walk ending at the first
  // true.
  ForEachInBox(centre - reach, centre + reach, mask, [&](ColliderSlot& c) {
    ShapeView view;
    if (!View(c, mask, view)) return false;
    found = BallTouches(*view.geom, view.xf, centre, radius);
    return found;
  });
  FinishQuery();
  return found;
}

std::vector<Collider*> WorldState::OverlapSphere(const btVector3& centre, btScalar radius,
                                                 std::uint32_t mask) {
  PrepareQuery(mask);
  const btVector3 reach(radius, radius, radius);
  std::vector<ColliderSlot*> found;
  ForEachInBox(centre - reach, centre + reach, mask, [&](ColliderSlot& c) {
    ShapeView view;
    if (View(c, mask, view) && BallTouches(*view.geom, view.xf, centre, radius)) {
      found.push_back(&c);
    }
    // False keeps the walk going, as every touching collider is wanted.
    return false;
  });
  // Creation order makes the result independent of the order of the walk.
  std::sort(found.begin(), found.end(),
            [](const ColliderSlot* a, const ColliderSlot* b) { return a->order < b->order; });
  std::vector<Collider*> colliders_found;
  colliders_found.reserve(found.size());
  for (ColliderSlot* c : found) colliders_found.push_back(c->collider);
  FinishQuery();
  return colliders_found;
}

RaycastHit WorldState::MakeHit(const ColliderSlot& c, const CastHit& hit) const {
  RaycastHit made;
  made.collider = c.collider;
  made.rigidbody = c.body ? c.body->rigidbody : nullptr;
  made.point = FromBt(hit.point);
  made.normal = FromBt(hit.normal);
  made.distance = hit.t;
  return made;
}

std::vector<RaycastHit> WorldState::SphereCastAll(const btVector3& origin, btScalar radius,
                                                  const btVector3& direction, btScalar distance,
                                                  std::uint32_t mask) {
  std::vector<RaycastHit> hits;
  if (direction.length2() < btScalar(1e-12)) return hits;
  const btVector3 d = direction.normalized();
  // An infinite distance becomes 1e7 and a negative one 0.
  const btScalar max_t = std::clamp(distance, btScalar(0), kFarthest);
  PrepareQuery(mask);
  std::vector<std::pair<ColliderSlot*, CastHit>> found;
  ForEachOnRay(origin, d, max_t, radius, mask, [&](ColliderSlot& c) {
    ShapeView view;
    if (!View(c, mask, view)) return;
    CastHit hit;
    // CastBall needs a start clear of the shape, so a ball already touching is reported here at
    // distance 0, with the origin as its point and the normal facing back along the cast.
    if (BallTouches(*view.geom, view.xf, origin, radius)) {
      hit.t = 0;
      hit.point = origin;
      hit.normal = -d;
      found.push_back({&c, hit});
    } else if (CastBall(*view.geom, view.xf, origin, d, max_t, radius, hit)) {
      found.push_back({&c, hit});
    }
  });
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return a.second.t != b.second.t ? a.second.t < b.second.t : a.first->order < b.first->order;
  });
  hits.reserve(found.size());
  for (const auto& [c, hit] : found) hits.push_back(MakeHit(*c, hit));
  FinishQuery();
  return hits;
}

std::optional<RaycastHit> WorldState::RaycastFiltered(
    const btVector3& origin, const btVector3& direction, btScalar distance, std::uint32_t mask,
    const std::function<bool(ColliderSlot&)>* accept, ColliderSlot** hit_slot) {
  if (direction.length2() < btScalar(1e-12)) return std::nullopt;
  const btVector3 d = direction.normalized();
  // best shrinks with each accepted hit, so later shapes are tested only up to the nearest one so
  // far.
  btScalar best = std::clamp(distance, btScalar(0), kFarthest);
  PrepareQuery(mask);
  ColliderSlot* nearest = nullptr;
  CastHit nearest_hit;
  ForEachOnRay(origin, d, best, 0, mask, [&](ColliderSlot& c) {
    if (accept && !(*accept)(c)) return;
    ShapeView view;
    if (!View(c, mask, view)) return;
    CastHit hit;
    if (!CastRay(*view.geom, view.xf, origin, d, best, hit)) return;
    // At equal distance the older collider wins: with order 7 held at distance 5, order 9 at 5 is
    // dropped, while order 3 at 5 replaces it.
    if (nearest && hit.t == best && c.order > nearest->order) return;
    best = hit.t;
    nearest = &c;
    nearest_hit = hit;
  });
  std::optional<RaycastHit> result;
  if (nearest) result = MakeHit(*nearest, nearest_hit);
  if (hit_slot) *hit_slot = nearest;
  FinishQuery();
  return result;
}

}  // namespace vork::physics_detail
