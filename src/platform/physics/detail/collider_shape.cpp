/*
 * Turns a collider's params and world scale into an exact Geometry and a matching Bullet shape,
 * whose smallest dimensions are raised a little where Bullet needs it. CreateShape checks scale
 * and centre, Make picks the builder by kind, and the builder fills a local MadeShape that reaches
 * the slot only on success. The caller must set the slot's params and seen scale first, and take
 * the old shape out of Bullet, since success destroys it.
 */
#include "platform/physics/detail/collider_shape.h"

#include <algorithm>
#include <cmath>

#include "platform/mesh/mesh.h"

namespace vork::physics_detail {
namespace {

bool Finite(float value) {
  return std::isfinite(value);
}

btScalar MaxOf(const btVector3& v) {
  return std::max({v.x(), v.y(), v.z()});
}
btScalar MinOf(const btVector3& v) {
  return std::min({v.x(), v.y(), v.z()});
}

std::unique_ptr<btTriangleMesh> CopyTriangles(const Mesh& mesh) {
  auto triangles = std::make_unique<btTriangleMesh>(true, false);
  const std::size_t count = mesh.positions.size();
  for (const SubMesh& submesh : mesh.submeshes) {
    // Comparing i + 2 with the size skips an incomplete last triple and also holds for an empty
    // list, where size() - 2 would wrap around.
    for (std::size_t i = 0; i + 2 < submesh.indices.size(); i += 3) {
      const std::uint32_t a = submesh.indices[i], b = submesh.indices[i + 1],
                          c = submesh.indices[i + 2];
      // An index past the vertices drops just this triangle; a mesh left with no triangles is
      // refused in MakeMesh.
      if (a >= count || b >= count || c >= count) continue;
      triangles->addTriangle(ToBt(mesh.positions[a]), ToBt(mesh.positions[b]),
                             ToBt(mesh.positions[c]), false);
    }
  }
  return triangles;
}

// What a shape builder makes: the exact geometry and the Bullet shape (with a mesh's triangles).
struct MadeShape {
  Geometry geom;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleMesh> triangles;
};

// Each builder takes the params and the object's world scale (`size` is its absolute value);
// false when the params are unusable.
bool MakeBox(const ColliderGeometry& p, const btVector3& size, MadeShape& made) {
  const btVector3 edges = ToBt(p.size);
  if (!IsFinite(edges) || MinOf(edges) < 0) return false;
  Geometry& g = made.geom;
  g.kind = ShapeKind::kBox;
  g.half = edges * size * btScalar(0.5);
  // Bullet rounds a box's edges by its margin; a margin well inside the thinnest side keeps
  // flat boxes (a shattered triangle) valid.
  const btScalar thinnest = MinOf(g.half);
  btVector3 bullet_half = g.half;
  // Only Bullet's copy gets a minimum thickness; geom keeps the exact extents, even zero.
  bullet_half.setMax(btVector3(0.005f, 0.005f, 0.005f));
  auto box = std::make_unique<btBoxShape>(bullet_half);
  // A fifth of the thinnest half extent, within limits: 0.01 gives 0.002, 1 gives 0.04 instead of
  // 0.2, and 0 gives 0.001.
  box->setMargin(std::clamp(thinnest * btScalar(0.2), btScalar(0.001), btScalar(0.04)));
  made.shape = std::move(box);
  return true;
}

bool MakeSphere(const ColliderGeometry& p, const btVector3& size, MadeShape& made) {
  if (!Finite(p.radius) || p.radius < 0) return false;
  made.geom.kind = ShapeKind::kSphere;
  // A sphere cannot be stretched, so the largest axis scale wins: radius 0.5 at scale (1, 2, 3)
  // becomes 1.5.
  made.geom.radius = p.radius * MaxOf(size);
  made.shape = std::make_unique<btSphereShape>(std::max(made.geom.radius, btScalar(1e-4)));
  return true;
}

bool MakeCapsule(const ColliderGeometry& p, const btVector3& size, MadeShape& made) {
  if (!Finite(p.radius) || !Finite(p.height) || p.radius < 0 || p.height < 0) return false;
  const int axis = std::clamp(p.direction, 0, 2);
  Geometry& g = made.geom;
  g.kind = ShapeKind::kCapsule;
  g.axis = axis;
  g.radius = p.radius * std::max(size[(axis + 1) % 3], size[(axis + 2) % 3]);
  // The height includes the round ends, while half_height and Bullet's length cover only the
  // straight part. Radius 0.5 and height 2 along y at scale (1, 2, 3) give radius 1.5, half_height
  // 2 - 1.5 = 0.5 and length 1. A height below twice the radius gives 0, which is a sphere.
  g.half_height = std::max(btScalar(0), p.height * size[axis] * btScalar(0.5) - g.radius);
  const btScalar radius = std::max(g.radius, btScalar(1e-4));
  const btScalar length = g.half_height * 2;
  if (axis == 0) {
    made.shape = std::make_unique<btCapsuleShapeX>(radius, length);
  } else if (axis == 2) {
    made.shape = std::make_unique<btCapsuleShapeZ>(radius, length);
  } else {
    made.shape = std::make_unique<btCapsuleShape>(radius, length);
  }
  return true;
}

// A mesh is scaled by Bullet, with the object's own (signed) scale.
bool MakeMesh(const ColliderGeometry& p, const btVector3& scale, MadeShape& made) {
  if (!p.mesh) return false;
  made.triangles = CopyTriangles(*p.mesh);
  if (made.triangles->getNumTriangles() == 0) return false;
  // Bullet's mesh shape refers to the triangles without owning them, so they must live as long as
  // the shape does.
  auto mesh = std::make_unique<btBvhTriangleMeshShape>(made.triangles.get(), true, true);
  mesh->setLocalScaling(scale);
  made.geom.kind = ShapeKind::kMesh;
  made.geom.mesh = mesh.get();
  made.shape = std::move(mesh);
  return true;
}

bool Make(const ColliderGeometry& p, const btVector3& scale, MadeShape& made) {
  const btVector3 size = scale.absolute();
  switch (p.kind) {
    case ColliderKind::kBox:
      return MakeBox(p, size, made);
    case ColliderKind::kSphere:
      return MakeSphere(p, size, made);
    case ColliderKind::kCapsule:
      return MakeCapsule(p, size, made);
    case ColliderKind::kMesh:
      return MakeMesh(p, scale, made);
  }
  return false;
}

}  // namespace

bool CreateShape(ColliderSlot& c) {
  const ColliderGeometry& p = c.params;
  const btVector3 scale = c.seen.s;
  if (!IsFinite(scale) || !IsFinite(ToBt(p.center))) return false;
  MadeShape made;
  if (!Make(p, scale, made)) return false;
  made.shape->setUserPointer(&c);
  c.geom = made.geom;
  // The shape is replaced before the triangles, so an old mesh shape is destroyed while the
  // triangles it refers to still exist.
  c.shape = std::move(made.shape);
  c.triangles = std::move(made.triangles);
  // The signed scale mirrors the centre as well: x = 1 at scale -2 gives -2. Rotation is left to
  // the code that places the collider.
  c.center_offset = scale * ToBt(p.center);
  return true;
}

}  // namespace vork::physics_detail
