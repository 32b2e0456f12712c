#include "platform/physics/detail/bullet_world.h"

namespace vork::physics_detail {

bool LayerPairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
  if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return false;
  return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) &&
         (p1->m_collisionFilterGroup & p0->m_collisionFilterMask);
}

BulletWorld::BulletWorld()
    : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
  world_.setGravity(gravity_);
  // Static colliders are placed by hand when they move; only moving bodies need Bullet's pass.
  world_.setForceUpdateAllAabbs(false);
  broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&pair_filter_);
}

void BulletWorld::SetGravity(const btVector3& gravity) {
  gravity_ = gravity;
  world_.setGravity(gravity_);
}

}  // namespace vork::physics_detail
