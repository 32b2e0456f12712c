#pragma once

// The Bullet world and the objects it is made of. Inside the physics facility only.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

namespace vork::physics_detail {

// Keeps pairs of static or kinematic objects out of the broadphase (their contacts, where
// anyone listens, are found by the world's own queries) and applies the layer matrix.
struct LayerPairFilter : public btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

class BulletWorld {
 public:
  BulletWorld();
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;

  btDiscreteDynamicsWorld& dynamics() { return world_; }
  btCollisionDispatcher& dispatcher() { return dispatcher_; }
  /// Its trees, which the queries walk.
  const btDbvtBroadphase& broadphase() const { return broadphase_; }
  /// The shape of a body without colliders.
  btCollisionShape* emptyShape() { return &empty_shape_; }

  const btVector3& gravity() const { return gravity_; }
  /// The world's gravity; bodies with gravity of their own are set by the caller.
  void SetGravity(const btVector3& gravity);

 private:
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  LayerPairFilter pair_filter_;
  btEmptyShape empty_shape_;
  btVector3 gravity_{0, btScalar(-9.81), 0};
};

}  // namespace vork::physics_detail
