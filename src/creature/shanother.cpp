/*
 * Start hands the door and the creature's `shatter2Prefab` to BreakApart, or only logs when there
 * is no creature.
 */
#include "creature/shanother.h"

#include "creature/break_apart.h"
#include "creature/third_person_movement.h"
#include "platform/core/error_log.h"
#include "platform/scene/scene.h"

namespace vork {

void shanother::Start() {
  const ThirdPersonMovement* creature = ThirdPersonMovement::Find(scene());
  if (!creature) {
    LogError("shanother on \"" + object().name() + "\": no creature to take the broken door from");
    return;
  }
  // Unlike sha, this reads the object's rotation, so no mesh renderer is needed.
  BreakApart(object(), *creature, creature->shatter2Prefab, object().rotation());
}

}  // namespace vork
