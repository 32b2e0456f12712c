/*
 * Registers the joint with the scene's physics when it is created and removes it on destruction;
 * the constraint itself is reached through the slot.
 */
#include "platform/physics/character_joint.h"

#include "platform/physics/detail/world_state.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene.h"

namespace vork {

CharacterJoint::~CharacterJoint() {
  // A joint that was never created has a null world_ and nothing to remove.
  if (world_) world_->RemoveJoint(*this);
}

void CharacterJoint::Created() {
  scene().Service<PhysicsWorld>().state().AddJoint(*this);
}

void CharacterJoint::OnDestroy() {
  if (world_) world_->RemoveJoint(*this);
}

bool CharacterJoint::IsConnected() const {
  // Being registered is not enough: a slot can exist while its constraint is null.
  return slot_ && slot_->constraint != nullptr;
}

void CharacterJoint::Describe(TypeBuilder<CharacterJoint>& t) {
  t.Field("connectedBody", &CharacterJoint::connectedBody)
      .Field("anchor", &CharacterJoint::anchor)
      .Field("axis", &CharacterJoint::axis)
      .Field("swingAxis", &CharacterJoint::swingAxis)
      .Field("lowTwistLimit", &CharacterJoint::lowTwistLimit)
      .Field("highTwistLimit", &CharacterJoint::highTwistLimit)
      .Field("swing1Limit", &CharacterJoint::swing1Limit)
      .Field("swing2Limit", &CharacterJoint::swing2Limit);
}

}  // namespace vork
