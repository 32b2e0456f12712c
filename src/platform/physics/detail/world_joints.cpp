#include <algorithm>
#include <cmath>

#include "platform/physics/detail/world_state.h"
#include "platform/scene/scene.h"

namespace vork::physics_detail {
namespace {

constexpr btScalar kDegrees = SIMD_PI / 180;

JointParams ParamsOf(const CharacterJoint& joint) {
  return {joint.anchor,         joint.axis,        joint.swingAxis,  joint.lowTwistLimit,
          joint.highTwistLimit, joint.swing1Limit, joint.swing2Limit};
}

// The joint's frame in its own object's frame: origin at the anchor, x along the twist axis,
// y along the swing axis.
btTransform AnchorFrame(const JointParams& p, const btVector3& scale) {
  btVector3 x = ToBt(p.axis);
  if (x.length2() < 1e-12) x = btVector3(1, 0, 0);
  x.normalize();
  btVector3 y = ToBt(p.swing_axis);
  y -= x * x.dot(y);
  if (y.length2() < 1e-12) {
    btVector3 unused;
    btPlaneSpace1(x, y, unused);
  }
  y.normalize();
  const btVector3 z = x.cross(y);
  btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
  // The twist range low..high is centred by turning the frame about the twist axis.
  const btScalar middle = (p.low + p.high) * btScalar(0.5) * kDegrees;
  basis *= btMatrix3x3(btQuaternion(btVector3(1, 0, 0), middle));
  return btTransform(basis, scale * ToBt(p.anchor));
}

btTransform PoseOf(const Xform& x) {
  return btTransform(x.q, x.p);
}

}  // namespace

void WorldState::DropConstraint(JointSlot& j) {
  if (!j.constraint) return;
  world.removeConstraint(j.constraint.get());
  j.constraint.reset();
}

void WorldState::RefreshJoints(BodySlot& b) {
  std::vector<JointSlot*> linked = b.joints;
  for (JointSlot* j : linked) RefreshJoint(*j);
}

void WorldState::RefreshJoint(JointSlot& j) {
  CharacterJoint& joint = *j.joint;
  if (!j.own) {
    Rigidbody* own = joint.object().GetComponent<Rigidbody>();
    if (own && own->world_ == this && own->slot_) {
      j.own = own->slot_;
      j.own->joints.push_back(&j);
      j.frames_set = false;
    }
  }
  Rigidbody* connected = joint.connectedBody.get();
  if (connected && connected != j.other_component) {
    // A new connected body (or the first one): new frames.
    DropConstraint(j);
    if (j.other) std::erase(j.other->joints, &j);
    j.other = nullptr;
    j.other_component = connected;
    j.other_lost = false;
    j.frames_set = false;
  }
  if (!connected && j.other_component && !j.other_lost) {
    DropConstraint(j);  // cleared on purpose: fixed to the world from now on
    if (j.other) std::erase(j.other->joints, &j);
    j.other = nullptr;
    j.other_component = nullptr;
    j.frames_set = false;
  }
  if (connected && !j.other && connected->world_ == this && connected->slot_) {
    j.other = connected->slot_;
    j.other->joints.push_back(&j);
  }
  const JointParams params = ParamsOf(joint);
  if (!(params == j.params)) {
    DropConstraint(j);
    j.params = params;
    j.frames_set = false;
  }

  BodySlot* own = j.own;
  BodySlot* other = j.other;
  const bool wanted = joint.IsActiveAndEnabled() && own && own->in_world && !j.other_lost &&
                      (!connected || (other && other->in_world)) &&
                      !(own->kinematic && (!other || other->kinematic)) && own->body &&
                      (!other || other->body);
  if (!wanted) {
    DropConstraint(j);
    return;
  }
  if (j.constraint) return;
  if (!j.frames_set) {
    j.frame_own = AnchorFrame(params, own->seen.s);
    if (other) j.frame_other = PoseOf(other->seen).inverse() * PoseOf(own->seen) * j.frame_own;
    j.frames_set = true;
  }
  const btTransform frame_a = own->offset.inverse() * j.frame_own;
  if (other) {
    const btTransform frame_b = other->offset.inverse() * j.frame_other;
    j.constraint =
        std::make_unique<btConeTwistConstraint>(*own->body, *other->body, frame_a, frame_b);
  } else {
    // Held to the world where the anchor is now.
    const btTransform in_world = PoseOf(own->seen) * j.frame_own;
    j.constraint = std::make_unique<btConeTwistConstraint>(
        *own->body, btTypedConstraint::getFixedBody(), frame_a, in_world);
  }
  const btScalar twist = std::max(btScalar(0), (params.high - params.low) * btScalar(0.5));
  // Bullet's second swing span turns about the frame's y axis (the swing axis), its first about z.
  j.constraint->setLimit(std::clamp(params.swing2, 0.0f, 180.0f) * kDegrees,
                         std::clamp(params.swing1, 0.0f, 180.0f) * kDegrees,
                         std::min(twist, btScalar(180)) * kDegrees);
  world.addConstraint(j.constraint.get(), true);
}

}  // namespace vork::physics_detail
