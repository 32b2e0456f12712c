#pragma once

#include "platform/scene/component.h"
#include "platform/scene/component_type.h"

namespace vork {

/// The creature's controller, on the creature's root (the parent of "T-Pose"). For now it holds
/// only what the game flow reads and writes; walking, the camera and the attacks are still to
/// come, so nothing here moves the creature yet.
class ThirdPersonMovement : public Component {
  VORK_COMPONENT(ThirdPersonMovement)

 public:
  float speed = 5;      // (units / s) walking speed; the game flow keeps it in step with its own
  bool isDead = false;  // while true the creature stays where it is
  bool hasStarted = false;  // the run has begun: the creature may move
  bool hasEscaped = false;  // the creature has left through a door; the staff read it

  static void Describe(TypeBuilder<ThirdPersonMovement>& type);

  /// Told by the game flow when the player has chosen a difficulty.
  void HasStartedGame();
};

}  // namespace vork
