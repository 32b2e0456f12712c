/*
 * Overlap, ray and swept-ball tests for spheres, boxes, capsules and triangle meshes. Apart from
 * spheres, which are handled in world space, the tests move the query into the shape's own frame,
 * run a helper there and turn points and normals back. A swept ball is treated as a ray against
 * the shape grown by the ball's radius, so RayBall and RayCapsule serve both kinds of cast.
 * Directions must have unit length and transforms must not scale, or local distances would not
 * hold in the world. For spheres, boxes and capsules, a cast starting inside the shape is a miss.
 */
#include "platform/physics/detail/shape_math.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vork::physics_detail {
namespace {

// Stands for no hit yet, since a real distance or fraction is smaller.
constexpr btScalar kInf = std::numeric_limits<btScalar>::infinity();

btVector3 AxisUnit(int axis) {
  btVector3 unit(0, 0, 0);
  unit[axis] = 1;
  return unit;
}

// Ray (local origin o, direction d) against the box |x_i| <= e_i. On a hit from outside, `t` is
// the entry distance and `axis` the face that was crossed. A ray starting inside misses.
bool RaySlab(const btVector3& o, const btVector3& d, btScalar max_t, const btVector3& e,
             btScalar& t, int& axis) {
  if (std::abs(o.x()) <= e.x() && std::abs(o.y()) <= e.y() && std::abs(o.z()) <= e.z()) {
    return false;
  }
  // Each axis gives the stretch of t between its two faces, and the ray is in the box where all
  // stretches overlap: from the latest entry to the earliest exit. With e = (1, 1, 1), o = (-3, 0,
  // 0) and d = (1, 0, 0), x gives 2 to 4 while y and z set no limit, so t = 2 on axis 0.
  btScalar enter = -kInf, leave = kInf;
  int enter_axis = 0;
  for (int i = 0; i < 3; ++i) {
    // The ray runs along this pair of faces: starting beyond them it cannot reach the box, and
    // between them the axis sets no limit. Either way the division by d[i] is avoided.
    if (std::abs(d[i]) < btScalar(1e-12)) {
      if (std::abs(o[i]) > e[i]) return false;
      continue;
    }
    const btScalar inv = btScalar(1) / d[i];
    btScalar near = (-e[i] - o[i]) * inv, far = (e[i] - o[i]) * inv;
    if (near > far) std::swap(near, far);
    if (near > enter) {
      enter = near;
      enter_axis = i;
    }
    leave = std::min(leave, far);
    if (enter > leave) return false;
  }
  if (leave < 0 || enter < 0 || enter > max_t) return false;
  t = enter;
  axis = enter_axis;
  return true;
}

// The point of the box nearest to p. A p inside comes back unchanged, at distance 0, which is why
// BallTouches holds for a centre inside a box.
btVector3 ClampToBox(const btVector3& p, const btVector3& half) {
  return btVector3(std::clamp(p.x(), -half.x(), half.x()), std::clamp(p.y(), -half.y(), half.y()),
                   std::clamp(p.z(), -half.z(), half.z()));
}

// Ericson, Real-Time Collision Detection 5.1.5.
btVector3 ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b,
                            const btVector3& c) {
  // Regions are tried in turn: corner a, corner b, edge ab, corner c, edge ac, edge bc, then the
  // face. d1 to d6 are the offsets of p from each corner projected on ab and ac; va, vb and vc are
  // the weights of the corners before scaling.
  const btVector3 ab = b - a, ac = c - a, ap = p - a;
  const btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const btVector3 bp = p - b;
  const btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const btScalar vc = d1 * d4 - d3 * d2;
  // p lies beyond edge ab and projects between its ends. With a = (0, 0, 0), b = (4, 0, 0), c =
  // (0, 4, 0) and p = (1, -2, 0), d1 = 4 and d3 = -12, so the fraction is 4 / 16 and the result
  // (1, 0, 0).
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  const btVector3 cp = p - c;
  const btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const btScalar vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  const btScalar va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
    return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  }
  // p projects inside the face. For the triangle (0, 0, 0), (4, 0, 0), (0, 4, 0) and p = (1, 1,
  // 3), va = 128 and vb = vc = 64, so b and c weigh a quarter each and the result is (1, 1, 0).
  const btScalar denom = btScalar(1) / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

// The centre of an end cap, not its tip: half_height leaves out the radius, which callers add
// themselves.
btVector3 CapsuleEnd(const Geometry& g, btScalar sign) {
  btVector3 end(0, 0, 0);
  end[g.axis] = sign * g.half_height;
  return end;
}

// processTriangle has no way to stop the mesh walk, so once a touch is found the remaining
// triangles are just passed over.
class BallTouchCallback : public btTriangleCallback {
 public:
  BallTouchCallback(const btVector3& centre, btScalar radius) : centre_(centre), radius_(radius) {}
  void processTriangle(btVector3* triangle, int, int) override {
    if (touched) return;
    const btVector3 closest = ClosestOnTriangle(centre_, triangle[0], triangle[1], triangle[2]);
    if ((closest - centre_).length2() <= radius_ * radius_) touched = true;
  }
  bool touched = false;

 private:
  btVector3 centre_;
  btScalar radius_;
};

// Keeps the nearest hit as a fraction of the segment from `from` to `to`, which CastRay scales
// back into a distance.
class NearestRayCallback : public btTriangleRaycastCallback {
 public:
  NearestRayCallback(const btVector3& from, const btVector3& to)
      : btTriangleRaycastCallback(from, to) {}
  btScalar reportHit(const btVector3& normal, btScalar fraction, int, int) override {
    if (fraction < best) {
      best = fraction;
      best_normal = normal;
    }
    // The base class takes the returned value as its new limit, so farther triangles are dropped
    // from then on.
    return fraction;
  }
  btScalar best = kInf;
  btVector3 best_normal{0, 1, 0};
};

// A ball swept along a ray against each triangle: the two faces pushed out by the radius, and
// capsules around the edges (which also cover the corners).
class BallCastCallback : public btTriangleCallback {
 public:
  BallCastCallback(const btVector3& o, const btVector3& d, btScalar max_t, btScalar radius)
      : o_(o), d_(d), best(max_t), radius_(radius) {}
  void processTriangle(btVector3* tri, int, int) override {
    btScalar t;
    const btVector3 cross = (tri[1] - tri[0]).cross(tri[2] - tri[0]);
    const btScalar area2 = cross.length2();
    // A triangle with almost no area has no usable normal, but its edges are still tested below.
    if (area2 > btScalar(1e-20)) {
      const btVector3 n = cross / std::sqrt(area2);
      for (btScalar side : {btScalar(1), btScalar(-1)}) {
        const btVector3 sn = n * side;
        const btScalar towards = d_.dot(sn);
        const btScalar height = (o_ - tri[0]).dot(sn);
        // Skips the side the ball is not moving towards, and a ball whose centre starts less than
        // a radius from the plane; the edges alone decide then.
        if (towards >= 0 || height < radius_) continue;
        // The centre stops where its height over the plane equals the radius. With radius 1,
        // height 5 and motion straight down (towards = -1), t = (1 - 5) / -1 = 4.
        t = (radius_ - height) / towards;
        if (t < 0 || t >= best) continue;
        // The ball touches the plane one radius below its centre. If that point is outside the
        // triangle, first contact can only be with an edge or corner.
        const btVector3 touch = o_ + d_ * t - sn * radius_;
        if (InsideTriangle(touch, tri, cross)) Keep(t, tri);
      }
    }
    // Edges are tried even after a face hit; best has shrunk by then, so only an earlier contact
    // replaces it.
    for (int edge = 0; edge < 3; ++edge) {
      if (RayCapsule(o_, d_, best, tri[edge], tri[(edge + 1) % 3], radius_, t) && t < best) {
        Keep(t, tri);
      }
    }
  }
  // Needed because best starts at the allowed distance and cannot show by itself whether anything
  // was hit.
  bool found = false;
  btVector3 o_, d_;
  btScalar best;
  btVector3 best_tri[3];

 private:
  // Comparing with the triangle's own cross product makes the test work for either winding. A
  // point on an edge counts as inside.
  static bool InsideTriangle(const btVector3& p, const btVector3* tri, const btVector3& cross) {
    for (int i = 0; i < 3; ++i) {
      const btVector3 edge = tri[(i + 1) % 3] - tri[i];
      if (edge.cross(p - tri[i]).dot(cross) < 0) return false;
    }
    return true;
  }
  // The corners are copied because CastBall works out the contact point from them after the walk
  // is over.
  void Keep(btScalar t, const btVector3* tri) {
    best = t;
    found = true;
    for (int i = 0; i < 3; ++i) best_tri[i] = tri[i];
  }
  btScalar radius_;
};

// Casts the ball's centre against the box grown by r on all axes. That box has square corners
// where the true shape is rounded, so an entry there is tested again against the edges.
bool CastBallBox(const Geometry& g, const btVector3& o, const btVector3& d, btScalar max_t,
                 btScalar r, btScalar& t, btVector3& normal, btVector3& point) {
  int axis = 0;
  if (!RaySlab(o, d, max_t, g.half + btVector3(r, r, r), t, axis)) return false;
  const btVector3 q = o + d * t;
  int outside = 0;
  // A little slack, growing with r, keeps rounding from counting an entry level with a face as
  // beyond it.
  const btScalar eps = btScalar(1e-5) * (btScalar(1) + r);
  for (int i = 0; i < 3; ++i) outside += std::abs(q[i]) > g.half[i] + eps ? 1 : 0;
  // Beyond the box on one axis at most, the ball meets a flat face. With half = (1, 1, 1), r = 0.5
  // and q = (1.5, 0.2, 0), only x counts, so the normal is (1, 0, 0) and the point (1, 0.2, 0).
  if (outside <= 1) {
    normal = AxisUnit(axis) * (q[axis] >= 0 ? btScalar(1) : btScalar(-1));
    point = q - normal * r;
    return true;
  }
  // The entry lies beyond an edge or corner: the rounded box is the union of the box grown along
  // each face and of capsules around its twelve edges.
  btScalar best = kInf;
  const btVector3& h = g.half;
  // k is the axis an edge runs along, and si and sj pick one of the four edges parallel to it.
  for (int k = 0; k < 3; ++k) {
    const int i = (k + 1) % 3, j = (k + 2) % 3;
    for (btScalar si : {btScalar(-1), btScalar(1)}) {
      for (btScalar sj : {btScalar(-1), btScalar(1)}) {
        btVector3 a, b;
        a[i] = b[i] = si * h[i];
        a[j] = b[j] = sj * h[j];
        a[k] = -h[k];
        b[k] = h[k];
        btScalar te;
        if (RayCapsule(o, d, std::min(best, max_t), a, b, r, te) && te < best) best = te;
      }
    }
  }
  // The ray crossed only the part of the square corner that the rounding cuts away.
  if (best == kInf) return false;
  t = best;
  const btVector3 centre = o + d * t;
  point = ClampToBox(centre, g.half);
  const btVector3 away = centre - point;
  // With r = 0 the centre lies on the box itself and gives no direction, so the normal faces back
  // along the ray.
  normal = away.length2() > 0 ? away.normalized() : -d;
  return true;
}

}  // namespace

btVector3 ClosestOnSegment(const btVector3& p, const btVector3& a, const btVector3& b) {
  const btVector3 ab = b - a;
  const btScalar length2 = ab.length2();
  // Both ends coincide, as in a capsule of no height, and the division below would be by zero.
  if (length2 <= 0) return a;
  const btScalar s = std::clamp((p - a).dot(ab) / length2, btScalar(0), btScalar(1));
  return a + ab * s;
}

bool RayBall(const btVector3& o, const btVector3& d, btScalar max_t, const btVector3& c, btScalar r,
             btScalar& t) {
  // With a unit d, |m + d * t| = r becomes t * t + 2 * b * t + cc = 0, whose smaller root is the
  // entry. For o = (-5, 0, 0), d = (1, 0, 0), c at the origin and r = 2: b = -5, cc = 21, disc = 4
  // and t = 5 - 2 = 3.
  const btVector3 m = o - c;
  const btScalar b = m.dot(d);
  const btScalar cc = m.length2() - r * r;
  // A start inside or on the ball misses, and so does a ray leading away from it.
  if (cc <= 0 || b > 0) return false;
  const btScalar disc = b * b - cc;
  if (disc < 0) return false;
  t = std::max(btScalar(0), -b - std::sqrt(disc));
  return t <= max_t;
}

// Tests the tube between the ends, then a ball at each end, and keeps the nearest entry. A start
// inside the capsule misses.
bool RayCapsule(const btVector3& o, const btVector3& d, btScalar max_t, const btVector3& a,
                const btVector3& b, btScalar r, btScalar& t) {
  const btVector3 ab = b - a;
  const btScalar length2 = ab.length2();
  if (length2 < btScalar(1e-12)) return RayBall(o, d, max_t, a, r, t);
  if ((o - ClosestOnSegment(o, a, b)).length2() <= r * r) return false;
  btScalar best = kInf;
  const btVector3 ao = o - a;
  const btScalar abd = ab.dot(d), abao = ab.dot(ao);
  // The equation of the endless cylinder around ab, multiplied by length2 so that ab need not be
  // normalised; qb is half the linear term. With a = (0, 0, 0), b = (0, 2, 0), r = 1, o = (-4, 1,
  // 0) and d = (1, 0, 0): qa = 4, qb = -16, qc = 60, so disc = 16 and tc = (16 - 4) / 4 = 3.
  const btScalar qa = length2 * d.length2() - abd * abd;
  const btScalar qb = length2 * ao.dot(d) - abao * abd;
  const btScalar qc = length2 * ao.length2() - abao * abao - r * r * length2;
  // A ray along the axis cannot enter through the side, which leaves the end balls.
  if (qa > btScalar(1e-12) * length2) {
    const btScalar disc = qb * qb - qa * qc;
    if (disc >= 0) {
      const btScalar tc = (-qb - std::sqrt(disc)) / qa;
      // The position along ab times its length, so 0 to length2 means between the ends. Outside
      // that range the cylinder is not part of the capsule.
      const btScalar along = abao + tc * abd;
      if (tc >= 0 && tc <= max_t && along >= 0 && along <= length2) best = tc;
    }
  }
  btScalar tcap;
  if (RayBall(o, d, std::min(best, max_t), a, r, tcap) && tcap < best) best = tcap;
  if (RayBall(o, d, std::min(best, max_t), b, r, tcap) && tcap < best) best = tcap;
  if (best == kInf) return false;
  t = best;
  return true;
}

void WorldBox(const Geometry& g, const btTransform& xf, btVector3& lo, btVector3& hi) {
  const btVector3& c = xf.getOrigin();
  switch (g.kind) {
    case ShapeKind::kSphere: {
      const btVector3 r(g.radius, g.radius, g.radius);
      lo = c - r;
      hi = c + r;
      return;
    }
    case ShapeKind::kBox: {
      // Row i of the absolute matrix sums how far the turned half sizes reach along world axis i.
      // A box with half = (1, 1, 1) turned 45 degrees about z reaches about 1.414 in x and y, and
      // 1 in z.
      const btMatrix3x3 abs = xf.getBasis().absolute();
      const btVector3 extent(abs[0].dot(g.half), abs[1].dot(g.half), abs[2].dot(g.half));
      lo = c - extent;
      hi = c + extent;
      return;
    }
    case ShapeKind::kCapsule: {
      const btVector3 a = xf(CapsuleEnd(g, -1)), b = xf(CapsuleEnd(g, 1));
      const btVector3 r(g.radius, g.radius, g.radius);
      lo = a;
      lo.setMin(b);
      hi = a;
      hi.setMax(b);
      lo -= r;
      hi += r;
      return;
    }
    case ShapeKind::kMesh:
      g.mesh->getAabb(xf, lo, hi);
      return;
  }
}

bool BallTouches(const Geometry& g, const btTransform& xf, const btVector3& centre,
                 btScalar radius) {
  switch (g.kind) {
    case ShapeKind::kSphere: {
      const btScalar reach = g.radius + radius;
      return (centre - xf.getOrigin()).length2() <= reach * reach;
    }
    case ShapeKind::kBox: {
      const btVector3 local = xf.invXform(centre);
      return (local - ClampToBox(local, g.half)).length2() <= radius * radius;
    }
    case ShapeKind::kCapsule: {
      const btVector3 local = xf.invXform(centre);
      const btVector3 closest = ClosestOnSegment(local, CapsuleEnd(g, -1), CapsuleEnd(g, 1));
      const btScalar reach = g.radius + radius;
      return (local - closest).length2() <= reach * reach;
    }
    case ShapeKind::kMesh: {
      const btVector3 local = xf.invXform(centre);
      const btVector3 r(radius, radius, radius);
      BallTouchCallback touch(local, radius);
      // The box only narrows down the triangles; the callback measures the real distance.
      g.mesh->processAllTriangles(&touch, local - r, local + r);
      return touch.touched;
    }
  }
  return false;
}

bool CastRay(const Geometry& g, const btTransform& xf, const btVector3& origin,
             const btVector3& direction, btScalar max_t, CastHit& hit) {
  const btMatrix3x3& basis = xf.getBasis();
  switch (g.kind) {
    case ShapeKind::kSphere: {
      btScalar t;
      if (!RayBall(origin, direction, max_t, xf.getOrigin(), g.radius, t)) return false;
      hit.t = t;
      hit.point = origin + direction * t;
      hit.normal = (hit.point - xf.getOrigin()).normalized();
      return true;
    }
    case ShapeKind::kBox: {
      // Multiplying with the vector on the left applies the transpose, which undoes a rotation, so
      // d is the direction in the box's frame.
      const btVector3 o = xf.invXform(origin), d = direction * basis;
      btScalar t;
      int axis;
      if (!RaySlab(o, d, max_t, g.half, t, axis)) return false;
      hit.t = t;
      hit.point = origin + direction * t;
      // The ray enters through the face turned towards it, so the normal's sign is opposite to d
      // on that axis.
      hit.normal = basis * (AxisUnit(axis) * (d[axis] > 0 ? btScalar(-1) : btScalar(1)));
      return true;
    }
    case ShapeKind::kCapsule: {
      const btVector3 o = xf.invXform(origin), d = direction * basis;
      const btVector3 a = CapsuleEnd(g, -1), b = CapsuleEnd(g, 1);
      btScalar t;
      if (!RayCapsule(o, d, max_t, a, b, g.radius, t)) return false;
      const btVector3 local = o + d * t;
      hit.t = t;
      hit.point = origin + direction * t;
      hit.normal = (basis * (local - ClosestOnSegment(local, a, b))).normalized();
      return true;
    }
    case ShapeKind::kMesh: {
      const btVector3 o = xf.invXform(origin), d = direction * basis;
      // The segment needs a finite end, because hits come back as fractions of it: with a reach of
      // 200, a fraction of 0.25 is a distance of 50.
      const btScalar reach = std::min(max_t, btScalar(1e7));
      NearestRayCallback nearest(o, o + d * reach);
      g.mesh->performRaycast(&nearest, o, o + d * reach);
      if (nearest.best == kInf) return false;
      hit.t = nearest.best * reach;
      hit.point = origin + direction * hit.t;
      hit.normal = (basis * nearest.best_normal).normalized();
      return true;
    }
  }
  return false;
}

bool CastBall(const Geometry& g, const btTransform& xf, const btVector3& origin,
              const btVector3& direction, btScalar max_t, btScalar radius, CastHit& hit) {
  const btMatrix3x3& basis = xf.getBasis();
  switch (g.kind) {
    case ShapeKind::kSphere: {
      btScalar t;
      const btVector3& c = xf.getOrigin();
      if (!RayBall(origin, direction, max_t, c, g.radius + radius, t)) return false;
      hit.t = t;
      hit.normal = (origin + direction * t - c).normalized();
      // The point lies on the collider, not at the ball's centre: with g.radius = 1 and radius =
      // 0.5, the centre stops 1.5 from c and the contact is 1 from c.
      hit.point = c + hit.normal * g.radius;
      return true;
    }
    case ShapeKind::kCapsule: {
      const btVector3 o = xf.invXform(origin), d = direction * basis;
      const btVector3 a = CapsuleEnd(g, -1), b = CapsuleEnd(g, 1);
      btScalar t;
      if (!RayCapsule(o, d, max_t, a, b, g.radius + radius, t)) return false;
      const btVector3 centre = o + d * t;
      const btVector3 axis_point = ClosestOnSegment(centre, a, b);
      const btVector3 n = (centre - axis_point).normalized();
      hit.t = t;
      hit.normal = basis * n;
      hit.point = xf(axis_point + n * g.radius);
      return true;
    }
    case ShapeKind::kBox: {
      const btVector3 o = xf.invXform(origin), d = direction * basis;
      btScalar t;
      btVector3 normal, point;
      if (!CastBallBox(g, o, d, max_t, radius, t, normal, point)) return false;
      hit.t = t;
      hit.normal = basis * normal;
      hit.point = xf(point);
      return true;
    }
    case ShapeKind::kMesh: {
      const btVector3 o = xf.invXform(origin), d = direction * basis;
      const btScalar reach = std::min(max_t, btScalar(1e7));
      BallCastCallback cast(o, d, reach, radius);
      // lo and hi must span both ends of the motion, whichever way d points, and the radius is
      // added so that triangles the ball only brushes are visited.
      btVector3 lo = o, hi = o + d * reach;
      lo.setMin(o + d * reach);
      hi.setMax(o);
      const btVector3 r(radius, radius, radius);
      g.mesh->processAllTriangles(&cast, lo - r, hi + r);
      if (!cast.found) return false;
      const btVector3 centre = o + d * cast.best;
      // The callback keeps just the distance and the triangle. The nearest point to the stopped
      // centre gives the contact alike for a face, an edge or a corner.
      const btVector3 touch =
          ClosestOnTriangle(centre, cast.best_tri[0], cast.best_tri[1], cast.best_tri[2]);
      const btVector3 away = centre - touch;
      hit.t = cast.best;
      hit.normal = basis * (away.length2() > 0 ? away.normalized() : -d);
      hit.point = xf(touch);
      return true;
    }
  }
  return false;
}

}  // namespace vork::physics_detail
