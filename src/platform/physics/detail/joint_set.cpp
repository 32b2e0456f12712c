/*
 * Keeps a record for each registered joint and makes or drops its Bullet constraint as the
 * component and its bodies change. Refresh is the centre: it follows the bodies, compares the
 * settings, then connects or drops. Records and bodies point at each other, so a body that goes
 * away must pass through ForgetBody and a joint through Remove. The joint frames outlive a dropped
 * constraint, so a rebuilt one keeps the relative pose of the first.
 */
#include "platform/physics/detail/joint_set.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/detail/bullet_world.h"
#include "platform/physics/detail/collider_registry.h"
#include "platform/physics/detail/component_links.h"
#include "platform/scene/scene.h"

namespace vork::physics_detail {
namespace {

using Links = WorldState::Links;

constexpr btScalar kDegrees = SIMD_PI / 180;

JointParams ParamsOf(const CharacterJoint& joint) {
  return {joint.anchor,         joint.axis,        joint.swingAxis,  joint.lowTwistLimit,
          joint.highTwistLimit, joint.swing1Limit, joint.swing2Limit};
}

// The joint's frame in its own object's frame: origin at the anchor, x along the twist axis,
// y along the swing axis.
btTransform AnchorFrame(const JointParams& p, const btVector3& scale) {
  btVector3 x = ToBt(p.axis);
  // A zero axis cannot be normalized, so the object's x axis stands in.
  if (x.length2() < 1e-12) x = btVector3(1, 0, 0);
  x.normalize();
  btVector3 y = ToBt(p.swing_axis);
  // Takes out the part of the swing axis that lies along x: for x = (1, 0, 0), a swing axis of (1,
  // 1, 0) becomes (0, 1, 0). If nothing is left the two were parallel, and any perpendicular will
  // do.
  y -= x * x.dot(y);
  if (y.length2() < 1e-12) {
    btVector3 unused;
    btPlaneSpace1(x, y, unused);
  }
  y.normalize();
  const btVector3 z = x.cross(y);
  // The constructor takes its values row by row, so this puts x, y and z into the columns.
  btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
  // The twist range low..high is centred by turning the frame about the twist axis.
  const btScalar middle = (p.low + p.high) * btScalar(0.5) * kDegrees;
  // Limits of -20 and 70 turn the frame by 25 degrees, leaving a symmetric span of 45 to either
  // side, as setLimit expects.
  basis *= btMatrix3x3(btQuaternion(btVector3(1, 0, 0), middle));
  return btTransform(basis, scale * ToBt(p.anchor));
}

}  // namespace

void JointSet::Add(CharacterJoint& joint) {
  if (Links::Linked(joint)) return;
  auto made = std::make_unique<JointSlot>();
  JointSlot& j = *made;
  j.joint = &joint;
  // The position the record is about to take; Remove uses it to find the record without a search.
  j.index = joints_.size();
  Links::Link(joint, &owner_, &j);
  joints_.push_back(std::move(made));
  Refresh(j);
}

void JointSet::Remove(CharacterJoint& joint) {
  JointSlot* j = Links::Slot(joint, owner_);
  if (!j) return;
  Drop(*j);
  if (j->own) std::erase(j->own->joints, j);
  if (j->other) std::erase(j->other->joints, j);
  Links::Link(joint, nullptr, nullptr);
  const std::size_t at = j->index;
  // The last record fills the gap and gets its new index; the records themselves stay put on the
  // heap, so pointers to them remain valid.
  if (at + 1 != joints_.size()) {
    joints_[at] = std::move(joints_.back());
    joints_[at]->index = at;
  }
  joints_.pop_back();
}

void JointSet::DetachAll() {
  // Constraints before the bodies they hold.
  for (auto& j : joints_) {
    Drop(*j);
    Links::Link(*j->joint, nullptr, nullptr);
  }
  joints_.clear();
}

int JointSet::connected() const {
  int count = 0;
  for (const auto& j : joints_) count += j->constraint ? 1 : 0;
  return count;
}

void JointSet::Drop(JointSlot& j) {
  if (!j.constraint) return;
  bullet_.dynamics().removeConstraint(j.constraint.get());
  j.constraint.reset();
}

void JointSet::DropFor(BodySlot& b) {
  for (JointSlot* j : b.joints) Drop(*j);
}

void JointSet::ForgetBody(BodySlot& b) {
  for (JointSlot* j : b.joints) {
    Drop(*j);
    if (j->own == &b) j->own = nullptr;
    // The lost mark keeps the joint unconnected. Without it the empty reference would look like
    // one cleared on purpose, and the joint would be pinned to the world.
    if (j->other == &b) {
      j->other = nullptr;
      j->other_lost = true;
    }
  }
  b.joints.clear();
}

void JointSet::RefreshFor(BodySlot& b) {
  // Works on a copy, because Refresh can add to or erase from the body's own list.
  std::vector<JointSlot*> linked = b.joints;
  for (JointSlot* j : linked) Refresh(*j);
}

void JointSet::RefreshAll() {
  for (std::size_t i = 0; i < joints_.size(); ++i) {
    JointSlot& j = *joints_[i];
    if (!j.own || j.own->in_world) Refresh(j);
  }
}

void JointSet::Refresh(JointSlot& j) {
  FollowBodies(j);
  const JointParams params = ParamsOf(*j.joint);
  // Changed settings need a new constraint and new frames, taken from the poses at the time it
  // connects.
  if (!(params == j.params)) {
    Drop(j);
    j.params = params;
    j.frames_set = false;
  }
  if (!Wanted(j)) {
    Drop(j);
    return;
  }
  if (!j.constraint) Connect(j);
}

// Finds the joint's own body, and follows its connected body when that was set, changed,
// cleared or found.
void JointSet::FollowBodies(JointSlot& j) {
  CharacterJoint& joint = *j.joint;
  if (!j.own) {
    Rigidbody* own = joint.object().GetComponent<Rigidbody>();
    if (BodySlot* slot = own ? registry_.SlotOf(*own) : nullptr) {
      j.own = slot;
      j.own->joints.push_back(&j);
      j.frames_set = false;
    }
  }
  Rigidbody* connected = joint.connectedBody.get();
  if (connected && connected != j.other_component) {
    // A new connected body (or the first one): new frames.
    Drop(j);
    if (j.other) std::erase(j.other->joints, &j);
    j.other = nullptr;
    j.other_component = connected;
    j.other_lost = false;
    j.frames_set = false;
  }
  // Only reached when the reference was emptied while the body's loss was not recorded.
  if (!connected && j.other_component && !j.other_lost) {
    Drop(j);  // cleared on purpose: fixed to the world from now on
    if (j.other) std::erase(j.other->joints, &j);
    j.other = nullptr;
    j.other_component = nullptr;
    j.frames_set = false;
  }
  // The connected body may be registered later than the joint, so the search is repeated at each
  // refresh until it is found.
  if (connected && !j.other) {
    if (BodySlot* slot = registry_.SlotOf(*connected)) {
      j.other = slot;
      j.other->joints.push_back(&j);
    }
  }
}

// Without a connected body the other side is the world. Two sides that are both kinematic or fixed
// leave nothing for the solver to move, so such a joint is not wanted.
bool JointSet::Wanted(const JointSlot& j) const {
  const BodySlot* own = j.own;
  const BodySlot* other = j.other;
  const bool connected = j.joint->connectedBody.get() != nullptr;
  return j.joint->IsActiveAndEnabled() && own && own->in_world && !j.other_lost &&
         (!connected || (other && other->in_world)) &&
         !(own->kinematic && (!other || other->kinematic)) && own->body && (!other || other->body);
}

void JointSet::Connect(JointSlot& j) {
  const JointParams& params = j.params;
  BodySlot& own = *j.own;
  BodySlot* other = j.other;
  if (!j.frames_set) {
    j.frame_own = AnchorFrame(params, own.seen.s);
    // Expresses the same world frame in the other object's space, so at first connection the two
    // frames coincide and the joint starts at rest.
    if (other) j.frame_other = PoseOf(other->seen).inverse() * PoseOf(own.seen) * j.frame_own;
    j.frames_set = true;
  }
  // The frames are stored relative to the objects; the inverse offset carries them into the space
  // of the Bullet bodies.
  const btTransform frame_a = own.offset.inverse() * j.frame_own;
  if (other) {
    const btTransform frame_b = other->offset.inverse() * j.frame_other;
    j.constraint =
        std::make_unique<btConeTwistConstraint>(*own.body, *other->body, frame_a, frame_b);
  } else {
    // Held to the world where the anchor is now.
    const btTransform in_world = PoseOf(own.seen) * j.frame_own;
    j.constraint = std::make_unique<btConeTwistConstraint>(
        *own.body, btTypedConstraint::getFixedBody(), frame_a, in_world);
  }
  // Half the range, since the frame is already turned to its middle; a high limit below the low
  // one gives 0.
  const btScalar twist = std::max(btScalar(0), (params.high - params.low) * btScalar(0.5));
  // Bullet's second swing span turns about the frame's y axis (the swing axis), its first about z.
  j.constraint->setLimit(std::clamp(params.swing2, 0.0f, 180.0f) * kDegrees,
                         std::clamp(params.swing1, 0.0f, 180.0f) * kDegrees,
                         std::min(twist, btScalar(180)) * kDegrees);
  // The flag turns off collisions between the two linked bodies.
  bullet_.dynamics().addConstraint(j.constraint.get(), true);
}

}  // namespace vork::physics_detail
