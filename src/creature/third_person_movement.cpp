#include "creature/third_person_movement.h"

namespace vork {

void ThirdPersonMovement::Describe(TypeBuilder<ThirdPersonMovement>& type) {
  type.Field("speed", &ThirdPersonMovement::speed)
      .Field("isDead", &ThirdPersonMovement::isDead)
      .Field("hasStarted", &ThirdPersonMovement::hasStarted)
      .Field("hasEscaped", &ThirdPersonMovement::hasEscaped)
      .Operation("HasStartedGame", &ThirdPersonMovement::HasStartedGame);
}

void ThirdPersonMovement::HasStartedGame() {
  hasStarted = true;
}

}  // namespace vork
