/*
 * Decides whether a query may test a collider and gives its geometry and world transform, using
 * the synced placement while the scene pose is unchanged and working it out from the object
 * otherwise.
 */
#include "platform/physics/detail/collider_scan.h"

#include "platform/physics/detail/collider_sync.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_object.h"

namespace vork::physics_detail {

bool ColliderScan::View(ColliderSlot& c, std::uint32_t mask, ShapeView& view) {
  if (!c.live) return false;
  const Collider& component = *c.collider;
  if (!component.IsActiveAndEnabled()) {
    colliders_.RepollLater(c);
    return false;
  }
  const SceneObject& object = component.object();
  const int layer = object.layer();
  // Queued even if the mask then rejects the collider, since its stored layer is out of date
  // either way.
  if (layer != c.layer) colliders_.RepollLater(c);
  if (!(mask & LayerBit(layer))) return false;
  view.geom = &c.geom;
  if (!c.body) {
    const Xform now = Compose(object);
    if (Same(now, c.seen)) {
      view.xf = c.frame;
      return true;
    }
    // Moved since the last sync: test it where it is now, bring it up to date afterwards.
    colliders_.RepollLater(c);
    view.xf.setOrigin(now.p + quatRotate(now.q, c.center_offset));
    view.xf.setRotation(c.mover ? btQuaternion::getIdentity() : now.q);
    return true;
  }
  const BodySlot& b = *c.body;
  if (c.child < 0 || !b.body) return false;
  const Xform now = Compose(b.rigidbody->object());
  if (Same(now, b.seen)) {
    // While the object still has its last seen pose, Bullet's own body transform is used; the
    // collider's frame is relative to the body here, not to the world.
    view.xf = b.body->getWorldTransform() * c.frame;
  } else {
    colliders_.RepollLater(c);
    view.xf = btTransform(now.q, now.p) * b.offset * c.frame;
  }
  return true;
}

}  // namespace vork::physics_detail
