#pragma once

#include "creature/third_person_movement.h"
#include "platform/scene/component.h"
#include "platform/scene/component_type.h"
#include "platform/scene/object_ref.h"

namespace vork {

/// Puts the touch sticks in front of a player on a touch screen and keeps them away from the
/// keyboard player: every frame the group `sticks` is active exactly while the screen takes
/// fingers, and the creature walks by the left stick (`isMobile`) exactly then. A touch screen
/// that turns up during the game brings the sticks along at once.
class TouchControls : public Component {
  VORK_COMPONENT(TouchControls)

 public:
  ObjectRef sticks;                            // the sticks and the attack button
  ComponentRef<ThirdPersonMovement> creature;  // null in a scene without the creature

  static void Describe(TypeBuilder<TouchControls>& type);

 protected:
  void Start() override { Follow(); }
  void Update() override { Follow(); }

 private:
  void Follow();
};

}  // namespace vork
