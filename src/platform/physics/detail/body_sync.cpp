/*
 * Reads each body's component and object pose, queues the bodies that changed, and on Flush
 * rebuilds or moves their Bullet bodies. Poll and EnsurePose note the change in the slot's flags
 * and queue it; the Bullet side catches up when Flush runs. `pass_` keeps Poll from reading a body
 * twice in one pass, and `queued` keeps a body from standing twice in `dirty_`. The lists hold raw
 * slot pointers, so Forget has to run before a slot is freed.
 */
#include "platform/physics/detail/body_sync.h"

#include <algorithm>

#include "platform/physics/detail/bullet_world.h"
#include "platform/physics/detail/collider_registry.h"
#include "platform/physics/detail/joint_set.h"
#include "platform/physics/detail/sweeps.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_object.h"

namespace vork::physics_detail {
namespace {

// A root is 0 and its grandchild 2, so ascending depth puts parents before their children.
int Depth(const SceneObject& object) {
  int depth = 0;
  for (const SceneObject* up = object.parent(); up; up = up->parent()) ++depth;
  return depth;
}

// Compares with the raw values ReadSettings stored: a refused mass of 0 is kept as 0, and so does
// not ask for a rebuild on every pass.
bool SettingsChanged(const BodySlot& b) {
  const Rigidbody& rb = *b.rigidbody;
  return rb.object().ActiveInHierarchy() != b.active || rb.isKinematic != b.kinematic ||
         rb.mass != b.mass || rb.useGravity != b.gravity || rb.continuousCollision != b.ccd ||
         rb.drag != b.drag || rb.angularDrag != b.angular_drag || rb.canSleep != b.can_sleep;
}

}  // namespace

void BodySync::Poll(BodySlot& b) {
  if (b.read_pass == pass_) return;
  b.read_pass = pass_;
  const Rigidbody& rb = *b.rigidbody;
  if (!b.in_world && b.kinematic && rb.isKinematic && b.children.empty() && !b.needs_rebuild) {
    // Frozen out of the simulation: nothing about it matters until one of its colliders comes
    // back (which rebuilds it and reads its pose, see EnsurePose) or it is thrown.
    b.seen_set = false;
    registry_.SetFrozen(b, true);
    return;
  }
  registry_.SetFrozen(b, false);
  if (SettingsChanged(b)) {
    b.needs_rebuild = true;
    Queue(b);
  }
  const SceneObject& object = rb.object();
  const Xform now = poses_.WorldOf(object);
  poses_.Put(&object, now);
  if (b.seen_set && Same(now, b.seen)) return;
  b.seen = now;
  b.seen_set = true;
  b.pose_dirty = true;
  b.moved_pass = pass_;
  const int depth = Depth(object);
  if (depth != b.depth) {
    b.depth = depth;
    dynamic_order_dirty_ = true;
  }
  Queue(b);
}

void BodySync::EnsurePose(BodySlot& b) {
  if (b.seen_set) return;
  b.seen = Compose(b.rigidbody->object());
  b.seen_set = true;
  b.pose_dirty = true;
  b.moved_pass = pass_;
  Queue(b);
}

void BodySync::Queue(BodySlot& b) {
  if (b.queued) return;
  b.queued = true;
  dirty_.push_back(&b);
}

void BodySync::Flush() {
  // Rebuild goes through TakeOut, which queues the body again because `queued` is already cleared;
  // the next round normally finds both flags down and does nothing. Moving the list out first
  // keeps the inner loop valid while `dirty_` grows.
  while (!dirty_.empty()) {
    std::vector<BodySlot*> dirty = std::move(dirty_);
    dirty_.clear();
    for (BodySlot* b : dirty) {
      b->queued = false;
      if (b->needs_rebuild) {
        Rebuild(*b);
      } else if (b->pose_dirty) {
        Place(*b);
      }
      b->pose_dirty = false;
    }
  }
}

void BodySync::TakeOut(BodySlot& b) {
  b.needs_rebuild = true;
  Queue(b);
  if (!b.in_world) return;
  // Bullet does not drop a body's constraints when it removes the body, so the joints go first.
  joints_.DropFor(b);
  bullet_.dynamics().removeRigidBody(b.body.get());
  b.in_world = false;
  if (b.dynamic_pos >= 0) {
    std::erase(dynamic_, &b);
    b.dynamic_pos = -1;
    dynamic_order_dirty_ = true;
  }
}

void BodySync::TakeOutAll() {
  for (const auto& b : registry_.bodies()) {
    if (b->in_world) TakeOut(*b);
  }
}

// Leaves Bullet's world as it is. It belongs after any TakeOut, which would queue the slot again.
void BodySync::Forget(BodySlot& b) {
  std::erase(dirty_, &b);
  std::erase(pushed_, &b);
  if (b.dynamic_pos >= 0) {
    std::erase(dynamic_, &b);
    dynamic_order_dirty_ = true;
  }
}

void BodySync::EndStepSync(bool place_boxes) {
  in_step_ = false;
  if (place_boxes) {
    PlaceStaleBoxes();
  } else {
    stale_boxes_.clear();
  }
}

void BodySync::PlaceStaleBoxes() {
  for (btCollisionObject* object : stale_boxes_) {
    // An object taken out of the world since it was listed has no broadphase proxy to update.
    if (object->getBroadphaseHandle()) bullet_.dynamics().updateSingleAabb(object);
  }
  stale_boxes_.clear();
}

void BodySync::Place(BodySlot& b) {
  if (!b.body) return;
  const btTransform target = PoseOf(b.seen) * b.offset;
  if (!IsFinite(target)) return;
  btRigidBody& body = *b.body;
  if (b.kinematic) {
    // Bullet derives the kinematic velocity from the last step's pose to this one.
    const btTransform previous = body.getWorldTransform();
    body.setWorldTransform(target);
    if (b.in_world) {
      // Within a step Bullet places every moving body's box as it begins; outside, do it now.
      if (in_step_) {
        stale_boxes_.push_back(&body);
      } else {
        bullet_.dynamics().updateSingleAabb(&body);
      }
    }
    for (ColliderSlot* c : b.children) sweeps_.Record(*c, previous * c->frame, target * c->frame);
    return;
  }
  body.setWorldTransform(target);
  body.setInterpolationWorldTransform(target);
  if (b.in_world) {
    // A sleeping body would hang where it was put, so it is woken by force.
    body.activate(true);
    bullet_.dynamics().updateSingleAabb(&body);
  }
}

}  // namespace vork::physics_detail
