#include "platform/physics/detail/bullet_world.h"

#include "platform/physics/detail/slots.h"

namespace vork::physics_detail {
namespace {

// A pair with a trigger on either side pushes nothing; when nobody listens to either object
// its contact points tell no one either, and are not worth finding. (A crowd's hit boxes over
// a heap of fresh ragdolls cost more than all the rest of the step.) Points found while someone
// listened are dropped, so none are left standing when listening starts again.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  const bool pushes = a->hasContactResponse() && b->hasContactResponse();
  if (pushes || ObjectListened(*a) || ObjectListened(*b)) {
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    return;
  }
  if (!pair.m_algorithm) return;
  btManifoldArray manifolds;
  pair.m_algorithm->getAllContactManifolds(manifolds);
  for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
}

}  // namespace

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
  dispatcher_.setNearCallback(NearCallback);
}

void BulletWorld::SetGravity(const btVector3& gravity) {
  gravity_ = gravity;
  world_.setGravity(gravity_);
}

}  // namespace vork::physics_detail
