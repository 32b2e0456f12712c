/*
 * Answers ball and ray queries by walking the candidate colliders the scan offers and testing each
 * one's real shape. A query first has the sync bring the asked layers up to date, then gathers
 * slots and hits, turns them into public results, and calls FinishQuery last, which reads again
 * what the walk found changed. Ties and unordered finds are settled by slot order, so results do
 * not depend on the order in which the scan visits colliders.
 */
#include "platform/physics/detail/queries.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/detail/scene_sync.h"

namespace vork::physics_detail {
namespace {

// Ray casts and sweeps "without end" stop here (world units).
constexpr btScalar kFarthest = 1e7f;

RaycastHit MakeHit(const ColliderSlot& c, const CastHit& hit) {
  RaycastHit made;
  made.collider = c.collider;
  made.rigidbody = c.body ? c.body->rigidbody : nullptr;
  made.point = FromBt(hit.point);
  made.normal = FromBt(hit.normal);
  made.distance = hit.t;
  return made;
}

}  // namespace

bool Queries::CheckSphere(const btVector3& centre, btScalar radius, std::uint32_t mask) {
  sync_.PrepareQuery(mask);
  const btVector3 reach(radius, radius, radius);
  bool found = false;
  scan_.ForEachInBox(centre - reach, centre + reach, mask, [&](ColliderSlot& c) {
    ShapeView view;
    if (!scan_.View(c, mask, view)) return false;
    found = BallTouches(*view.geom, view.xf, centre, radius);
    // The walk has to end on true, as the next candidate would overwrite found.
    return found;
  });
  sync_.FinishQuery();
  return found;
}

std::vector<Collider*> Queries::OverlapSphere(const btVector3& centre, btScalar radius,
                                              std::uint32_t mask) {
  sync_.PrepareQuery(mask);
  const btVector3 reach(radius, radius, radius);
  std::vector<ColliderSlot*> found;
  scan_.ForEachInBox(centre - reach, centre + reach, mask, [&](ColliderSlot& c) {
    ShapeView view;
    if (scan_.View(c, mask, view) && BallTouches(*view.geom, view.xf, centre, radius)) {
      found.push_back(&c);
    }
    return false;
  });
  // The scan visits by place, so the finds are put in slot order before they are handed out.
  std::sort(found.begin(), found.end(),
            [](const ColliderSlot* a, const ColliderSlot* b) { return a->order < b->order; });
  std::vector<Collider*> colliders_found;
  colliders_found.reserve(found.size());
  for (ColliderSlot* c : found) colliders_found.push_back(c->collider);
  sync_.FinishQuery();
  return colliders_found;
}

std::vector<RaycastHit> Queries::SphereCastAll(const btVector3& origin, btScalar radius,
                                               const btVector3& direction, btScalar distance,
                                               std::uint32_t mask) {
  std::vector<RaycastHit> hits;
  // A direction shorter than about 1e-6 cannot be normalised sensibly. Leaving here, before
  // PrepareQuery, also means there is no query to finish.
  if (direction.length2() < btScalar(1e-12)) return hits;
  const btVector3 d = direction.normalized();
  // A negative distance becomes 0 and an infinite one 1e7, so the arithmetic below stays finite.
  const btScalar max_t = std::clamp(distance, btScalar(0), kFarthest);
  sync_.PrepareQuery(mask);
  std::vector<std::pair<ColliderSlot*, CastHit>> found;
  scan_.ForEachOnRay(origin, d, max_t, radius, mask, [&](ColliderSlot& c) {
    ShapeView view;
    if (!scan_.View(c, mask, view)) return;
    CastHit hit;
    // CastBall reports no hit for a ball that starts in contact, so that case is tested first and
    // given distance 0, the origin as its point and a normal facing back along the motion.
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
  sync_.FinishQuery();
  return hits;
}

std::optional<RaycastHit> Queries::Raycast(const btVector3& origin, const btVector3& direction,
                                           btScalar distance, std::uint32_t mask,
                                           const ColliderFilter* accept, ColliderSlot** hit_slot) {
  if (direction.length2() < btScalar(1e-12)) return std::nullopt;
  const btVector3 d = direction.normalized();
  btScalar best = std::clamp(distance, btScalar(0), kFarthest);
  sync_.PrepareQuery(mask);
  ColliderSlot* nearest = nullptr;
  CastHit nearest_hit;
  scan_.ForEachOnRay(origin, d, best, 0, mask, [&](ColliderSlot& c) {
    if (accept && !(*accept)(c)) return;
    ShapeView view;
    if (!scan_.View(c, mask, view)) return;
    CastHit hit;
    if (!CastRay(*view.geom, view.xf, origin, d, best, hit)) return;
    // CastRay accepts a hit exactly at best, so equal distances reach this line and the lower
    // order wins. With two hits at 5, order 3 replaces order 7, but order 7 does not replace order
    // 3.
    if (nearest && hit.t == best && c.order > nearest->order) return;
    // Shrinking best makes each later cast stop at the nearest hit so far.
    best = hit.t;
    nearest = &c;
    nearest_hit = hit;
  });
  std::optional<RaycastHit> result;
  if (nearest) result = MakeHit(*nearest, nearest_hit);
  // When the walk hits nothing, this writes null.
  if (hit_slot) *hit_slot = nearest;
  sync_.FinishQuery();
  return result;
}

}  // namespace vork::physics_detail
