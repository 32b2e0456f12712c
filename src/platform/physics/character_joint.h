#pragma once

#include "platform/math/vector3.h"
#include "platform/scene/component.h"

namespace vork {

class Rigidbody;

namespace physics_detail {
struct JointSlot;
struct WorldState;
}  // namespace physics_detail

/// A ragdoll joint between the rigid body on this object and `connectedBody` (or the world when
/// it is empty): the anchor stays together, the body may twist about `axis` and swing within a
/// cone around it. The connection is set up from the two bodies' poses when it first becomes
/// active, and is in the simulation while both bodies are and at least one of them is simulated.
/// Destroying either body or the joint, in any order, takes the connection out first.
class CharacterJoint : public Component {
  VORK_COMPONENT(CharacterJoint)

 public:
  ComponentRef<Rigidbody> connectedBody;
  Vector3 anchor;                     ///< in this object's local space (local units)
  Vector3 axis = Vector3::Right();    ///< twist axis, local
  Vector3 swingAxis = Vector3::Up();  ///< first swing axis, local
  float lowTwistLimit = -20;          ///< (degrees) [Limit: -180 .. highTwistLimit]
  float highTwistLimit = 70;          ///< (degrees) [Limit: lowTwistLimit .. 180]
  float swing1Limit = 40;             ///< about swingAxis (degrees) [Limit: 0 .. 180]
  float swing2Limit = 40;             ///< about the third axis (degrees) [Limit: 0 .. 180]

  /// True while the connection is part of the simulation.
  bool IsConnected() const;

  static void Describe(TypeBuilder<CharacterJoint>& t);

  ~CharacterJoint() override;

 protected:
  void Created() override;
  void OnDestroy() override;

 private:
  friend struct physics_detail::WorldState;

  physics_detail::WorldState* world_ = nullptr;
  physics_detail::JointSlot* slot_ = nullptr;
};

}  // namespace vork
