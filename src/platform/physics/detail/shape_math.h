#pragma once

// Exact tests of a ball or a ray against one collider's shape, used by the scene queries instead
// of Bullet's general (and slower) convex machinery. Inside the physics facility only.

#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

class btBvhTriangleMeshShape;

namespace vork::physics_detail {

enum class ShapeKind { kBox, kSphere, kCapsule, kMesh };

/// A collider's shape with the world scale applied, in the shape's own frame (centred, axes
/// along the shape's axes).
struct Geometry {
  ShapeKind kind = ShapeKind::kSphere;
  btVector3 half{0, 0, 0};                 // box: half edge lengths
  btScalar radius = 0;                     // sphere, capsule
  btScalar half_height = 0;                // capsule: half the distance between the two cap centres
  int axis = 1;                            // capsule axis
  btBvhTriangleMeshShape* mesh = nullptr;  // mesh, with the scale applied by Bullet
};

/// Where a ray or swept ball first meets a shape.
struct CastHit {
  btScalar t = 0;    // distance along the unit direction
  btVector3 point;   // on the shape's surface (world)
  btVector3 normal;  // unit, out of the surface (world)
};

/// The shape's bounding box in world space, for a shape placed at `xf`.
void WorldBox(const Geometry& g, const btTransform& xf, btVector3& lo, btVector3& hi);

/// Does the ball (world centre, radius) touch the shape? Touching surfaces count.
bool BallTouches(const Geometry& g, const btTransform& xf, const btVector3& centre,
                 btScalar radius);

/// The first entry of the ray (world origin, unit direction) into the shape within `max_t`. A ray
/// that starts inside the shape does not hit it.
bool CastRay(const Geometry& g, const btTransform& xf, const btVector3& origin,
             const btVector3& direction, btScalar max_t, CastHit& hit);

/// The first contact of a ball of `radius` moved from `origin` along the unit `direction` within
/// `max_t`; the ball must not touch the shape at the start (test that with BallTouches first).
bool CastBall(const Geometry& g, const btTransform& xf, const btVector3& origin,
              const btVector3& direction, btScalar max_t, btScalar radius, CastHit& hit);

/// Ray against a ball (centre c, radius r); the ray must start outside. Distance in `t`.
bool RayBall(const btVector3& o, const btVector3& d, btScalar max_t, const btVector3& c, btScalar r,
             btScalar& t);
/// Ray against a capsule around the segment a..b; the ray must start outside.
bool RayCapsule(const btVector3& o, const btVector3& d, btScalar max_t, const btVector3& a,
                const btVector3& b, btScalar r, btScalar& t);
/// The closest point of the segment a..b to p.
btVector3 ClosestOnSegment(const btVector3& p, const btVector3& a, const btVector3& b);

}  // namespace vork::physics_detail
