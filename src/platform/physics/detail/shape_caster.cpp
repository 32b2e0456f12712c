// Balls use the exact ray tests; other shapes use Bullet's GJK on each collider's part near the
// motion, in a frame centred on the moving shape, so that a huge floor or wall costs no
// precision.

#include "platform/physics/detail/shape_caster.h"

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkConvexCast.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>

namespace vork::physics_detail {
namespace {

// Long motions are cast in pieces of at most this length (world units), so that GJK never works
// with far-apart coordinates.
constexpr btScalar kChunk = 4;

btScalar MarginFor(const btVector3& half) {
  return std::clamp(std::min({half.x(), half.y(), half.z()}) * btScalar(0.25), btScalar(1e-4),
                    btScalar(0.02));
}

// The moving shape as a Bullet convex shape made on the stack.
template <class Fn>
void WithMovingShape(const Geometry& g, Fn&& fn) {
  switch (g.kind) {
    case ShapeKind::kSphere: {
      btSphereShape sphere(std::max(g.radius, btScalar(1e-4)));
      fn(static_cast<const btConvexShape&>(sphere));
      return;
    }
    case ShapeKind::kCapsule: {
      const btScalar radius = std::max(g.radius, btScalar(1e-4));
      if (g.axis == 0) {
        btCapsuleShapeX capsule(radius, g.half_height * 2);
        fn(static_cast<const btConvexShape&>(capsule));
      } else if (g.axis == 2) {
        btCapsuleShapeZ capsule(radius, g.half_height * 2);
        fn(static_cast<const btConvexShape&>(capsule));
      } else {
        btCapsuleShape capsule(radius, g.half_height * 2);
        fn(static_cast<const btConvexShape&>(capsule));
      }
      return;
    }
    case ShapeKind::kBox: {
      btVector3 half = g.half;
      half.setMax(btVector3(1e-4f, 1e-4f, 1e-4f));
      btBoxShape box(half);
      box.setMargin(MarginFor(half));
      fn(static_cast<const btConvexShape&>(box));
      return;
    }
    case ShapeKind::kMesh:
      return;  // meshes do not move
  }
}

// The world box lo..hi as a box in the frame of `xf` (grown to hold it).
void LocalBounds(const btTransform& xf, const btVector3& lo, const btVector3& hi,
                 btVector3& local_lo, btVector3& local_hi) {
  const btVector3 centre = (lo + hi) * btScalar(0.5), extent = (hi - lo) * btScalar(0.5);
  const btMatrix3x3 abs = xf.getBasis().transpose().absolute();
  const btVector3 local_centre = xf.invXform(centre);
  const btVector3 local_extent(abs[0].dot(extent), abs[1].dot(extent), abs[2].dot(extent));
  local_lo = local_centre - local_extent;
  local_hi = local_centre + local_extent;
}

// Only the part of a box within the region can be touched: fn gets the box clipped to it.
template <class Fn>
void ForClippedBox(const Geometry& g, const btTransform& xf, const btTransform& shift,
                   const btVector3& lo, const btVector3& hi, Fn&& fn) {
  btVector3 clip_lo, clip_hi;
  LocalBounds(xf, lo, hi, clip_lo, clip_hi);
  clip_lo.setMax(-g.half);
  clip_hi.setMin(g.half);
  if (clip_lo.x() > clip_hi.x() || clip_lo.y() > clip_hi.y() || clip_lo.z() > clip_hi.z()) {
    return;
  }
  btVector3 half = (clip_hi - clip_lo) * btScalar(0.5);
  half.setMax(btVector3(1e-4f, 1e-4f, 1e-4f));
  btBoxShape box(half);
  box.setMargin(MarginFor(half));
  const btTransform piece =
      xf * btTransform(btQuaternion::getIdentity(), (clip_lo + clip_hi) * btScalar(0.5));
  fn(static_cast<const btConvexShape&>(box), shift * piece);
}

// fn gets each triangle of a mesh within the region, in world space less `pivot`.
template <class Fn>
void ForEachTriangle(const Geometry& g, const btTransform& xf, const btVector3& pivot,
                     const btVector3& lo, const btVector3& hi, Fn&& fn) {
  struct Collect : public btTriangleCallback {
    void processTriangle(btVector3* t, int, int) override {
      triangles.push_back({t[0], t[1], t[2]});
    }
    std::vector<std::array<btVector3, 3>> triangles;
  } collect;
  btVector3 local_lo, local_hi;
  LocalBounds(xf, lo, hi, local_lo, local_hi);
  g.mesh->processAllTriangles(&collect, local_lo, local_hi);
  for (const auto& t : collect.triangles) {
    btTriangleShape triangle(xf(t[0]) - pivot, xf(t[1]) - pivot, xf(t[2]) - pivot);
    triangle.setMargin(0);
    fn(static_cast<const btConvexShape&>(triangle), btTransform::getIdentity());
  }
}

// Calls fn(shape, transform) for each convex part of the collider (geometry g at xf) that lies
// in the world box lo..hi, with transforms relative to `pivot`.
template <class Fn>
void ForEachPiece(const Geometry& g, const btTransform& xf, const btVector3& pivot,
                  const btVector3& lo, const btVector3& hi, Fn&& fn) {
  const btTransform shift(btQuaternion::getIdentity(), -pivot);
  switch (g.kind) {
    case ShapeKind::kSphere:
    case ShapeKind::kCapsule:
      WithMovingShape(g, [&](const btConvexShape& shape) { fn(shape, shift * xf); });
      return;
    case ShapeKind::kBox:
      ForClippedBox(g, xf, shift, lo, hi, fn);
      return;
    case ShapeKind::kMesh:
      ForEachTriangle(g, xf, pivot, lo, hi, fn);
      return;
  }
}

// One piece of a sweep: the moving shape from `start` along the unit `direction` for `length`,
// within the world box lo..hi.
struct SweepPiece {
  const Geometry& moving;
  const btQuaternion& rotation;
  btVector3 start, direction;
  btScalar length;
  btVector3 lo, hi;
};

// The first contact of the piece with the collider (seen at `view`); no slot when none.
ShapeHit CastPiece(ColliderSlot& c, const ShapeView& view, const SweepPiece& piece,
                   btVoronoiSimplexSolver& simplex) {
  ShapeHit best;
  best.t = piece.length + 1;
  const Geometry& moving = piece.moving;
  if (moving.kind == ShapeKind::kSphere) {
    CastHit hit;
    if (!BallTouches(*view.geom, view.xf, piece.start, moving.radius) &&
        CastBall(*view.geom, view.xf, piece.start, piece.direction, piece.length, moving.radius,
                 hit)) {
      best = {&c, hit.t, hit.point, hit.normal};
    }
    return best;
  }
  const btVector3 motion = piece.direction * piece.length;
  WithMovingShape(moving, [&](const btConvexShape& shape) {
    ForEachPiece(*view.geom, view.xf, piece.start, piece.lo, piece.hi,
                 [&](const btConvexShape& other, const btTransform& other_xf) {
                   btGjkConvexCast cast(&shape, &other, &simplex);
                   btConvexCast::CastResult result;
                   const btTransform a0(piece.rotation, btVector3(0, 0, 0));
                   const btTransform a1(piece.rotation, motion);
                   if (!cast.calcTimeOfImpact(a0, a1, other_xf, other_xf, result)) return;
                   const btScalar t = result.m_fraction * piece.length;
                   if (t >= best.t) return;
                   btVector3 normal = result.m_normal;
                   if (normal.length2() < btScalar(1e-12)) normal = -piece.direction;
                   normal.normalize();
                   if (normal.dot(piece.direction) > 0) normal = -normal;
                   best = {&c, t, result.m_hitPoint + piece.start, normal};
                 });
  });
  return best;
}

}  // namespace

void ShapeCaster::Cast(const Geometry& moving, const btQuaternion& rotation, const btVector3& from,
                       const btVector3& delta, std::uint32_t mask, const ColliderFilter& accept,
                       bool nearest_only, std::vector<ShapeHit>& hits) {
  const btScalar length = delta.length();
  if (length < btScalar(1e-7) || moving.kind == ShapeKind::kMesh) return;
  const btVector3 direction = delta / length;
  const std::size_t first = hits.size();
  btVoronoiSimplexSolver simplex;
  for (btScalar done = 0; done < length; done += kChunk) {
    SweepPiece piece{
        moving, rotation, from + direction * done, direction, std::min(kChunk, length - done),
        {},     {}};
    btVector3 lo2, hi2;
    WorldBox(moving, btTransform(rotation, piece.start), piece.lo, piece.hi);
    WorldBox(moving, btTransform(rotation, piece.start + direction * piece.length), lo2, hi2);
    piece.lo.setMin(lo2);
    piece.hi.setMax(hi2);
    const btVector3 pad(0.05f, 0.05f, 0.05f);
    piece.lo -= pad;
    piece.hi += pad;
    scan_.ForEachInBox(piece.lo, piece.hi, mask, [&](ColliderSlot& c) {
      if (!accept(c)) return false;
      for (std::size_t i = first; i < hits.size(); ++i) {
        if (hits[i].slot == &c) return false;  // met in an earlier piece of the motion
      }
      ShapeView view;
      if (!scan_.View(c, mask, view)) return false;
      ShapeHit best = CastPiece(c, view, piece, simplex);
      if (best.slot) {
        best.t += done;
        hits.push_back(best);
      }
      return false;
    });
    if (nearest_only && hits.size() > first) break;
  }
  std::sort(hits.begin() + static_cast<std::ptrdiff_t>(first), hits.end(),
            [](const ShapeHit& a, const ShapeHit& b) {
              return a.t != b.t ? a.t < b.t : a.slot->order < b.slot->order;
            });
  if (nearest_only && hits.size() > first + 1) hits.resize(first + 1);
}

ShapeHit ShapeCaster::DeepestOverlap(const Geometry& moving, const btQuaternion& rotation,
                                     const btVector3& centre, std::uint32_t mask,
                                     const ColliderFilter& accept) {
  ShapeHit deepest;
  deepest.t = 0;
  if (moving.kind == ShapeKind::kMesh) return deepest;
  btVector3 lo, hi;
  WorldBox(moving, btTransform(rotation, centre), lo, hi);
  const btVector3 pad(0.01f, 0.01f, 0.01f);
  lo -= pad;
  hi += pad;
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver epa;
  WithMovingShape(moving, [&](const btConvexShape& shape) {
    scan_.ForEachInBox(lo, hi, mask, [&](ColliderSlot& c) {
      if (!accept(c)) return false;
      ShapeView view;
      if (!scan_.View(c, mask, view)) return false;
      ForEachPiece(*view.geom, view.xf, centre, lo, hi,
                   [&](const btConvexShape& other, const btTransform& other_xf) {
                     btGjkPairDetector gjk(&shape, &other, &simplex, &epa);
                     btGjkPairDetector::ClosestPointInput input;
                     input.m_transformA = btTransform(rotation, btVector3(0, 0, 0));
                     input.m_transformB = other_xf;
                     btPointCollector out;
                     gjk.getClosestPoints(input, out, nullptr);
                     if (!out.m_hasResult || out.m_distance >= deepest.t) return;
                     deepest = {&c, out.m_distance, out.m_pointInWorld + centre,
                                out.m_normalOnBInWorld.normalized()};
                   });
      return false;
    });
  });
  return deepest;
}

}  // namespace vork::physics_detail
