// A step's own traffic with the bodies: the pushes they were given go in before it, and the
// simulated poses come out after it.

#include <algorithm>

#include "platform/physics/detail/body_sync.h"
#include "platform/physics/detail/component_links.h"
#include "platform/scene/refusal.h"
#include "platform/scene/scene_object.h"

namespace vork::physics_detail {
namespace {

using Links = WorldState::Links;

// A body the simulation lost (a non-finite pose or velocity) goes back where it was, at rest.
bool PutBackIfLost(BodySlot& b) {
  btRigidBody& body = *b.body;
  if (IsFinite(body.getWorldTransform()) && IsFinite(body.getLinearVelocity()) &&
      IsFinite(body.getAngularVelocity())) {
    return false;
  }
  Refuse(*b.rigidbody, "the simulation gave a non-finite pose; the body is put back at rest");
  const btTransform back = PoseOf(b.seen) * b.offset;
  body.setWorldTransform(back);
  body.setInterpolationWorldTransform(back);
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  return true;
}

}  // namespace

void BodySync::NotePush(BodySlot& b) {
  if (b.pushed) return;
  b.pushed = true;
  pushed_.push_back(&b);
}

void BodySync::ApplyPushes() {
  std::vector<BodySlot*> list = std::move(pushed_);
  pushed_.clear();
  for (BodySlot* b : list) {
    b->pushed = false;
    const Links::Push push = Links::TakePush(*b->rigidbody);
    if (!b->in_world || b->kinematic || !b->body) continue;
    btRigidBody& body = *b->body;
    if (push.impulse != Vector3::Zero()) body.applyCentralImpulse(ToBt(push.impulse));
    if (push.velocity_change != Vector3::Zero()) {
      body.setLinearVelocity(body.getLinearVelocity() + ToBt(push.velocity_change));
    }
    body.activate(true);
  }
}

// Parents before children, so that a child body's pose is written against its parent's new one.
void BodySync::SortDynamic() {
  if (!dynamic_order_dirty_) return;
  std::sort(dynamic_.begin(), dynamic_.end(), [](const BodySlot* a, const BodySlot* b) {
    return a->depth != b->depth ? a->depth < b->depth : a->id < b->id;
  });
  for (std::size_t i = 0; i < dynamic_.size(); ++i) dynamic_[i]->dynamic_pos = static_cast<int>(i);
  dynamic_order_dirty_ = false;
}

void BodySync::WriteBack() {
  SortDynamic();
  poses_.Clear();
  for (BodySlot* b : dynamic_) {
    btRigidBody& body = *b->body;
    if (!body.isActive() || PutBackIfLost(*b)) continue;
    SceneObject& object = b->rigidbody->object();
    const btTransform placed = body.getWorldTransform() * b->offset.inverse();
    // Bodies come parent first, so a bone's parent was often written just before it.
    const SceneObject* parent = object.parent();
    if (const Xform* up = parent ? poses_.Find(parent) : nullptr) {
      WriteLocalPose(object, *up, placed.getOrigin(), placed.getRotation());
      b->seen = Combine(*up, LocalXform(object));
    } else {
      WriteWorldPose(object, placed.getOrigin(), placed.getRotation());
      b->seen = Compose(object);
    }
    poses_.Put(&object, b->seen);
  }
  poses_.Clear();
}

}  // namespace vork::physics_detail
