/*
 * Copies the input's touch screen state onto the stick group and the creature's walking mode, with
 * one routine serving both the start and every later frame.
 */
#include "content/game_ui/touch_controls.h"

#include "platform/engine/engine.h"
#include "platform/scene/scene_object.h"

namespace vork {

void TouchControls::Describe(TypeBuilder<TouchControls>& type) {
  type.Field("sticks", &TouchControls::sticks).Field("creature", &TouchControls::creature);
}

void TouchControls::Follow() {
  const bool touch = engine().input().touchScreen();
  // Compares first, so SetActive is called only on a change; a null group is passed over.
  if (SceneObject* group = sticks.get(); group && group->activeSelf() != touch) {
    group->SetActive(touch);
  }
  if (ThirdPersonMovement* walker = creature.get()) walker->isMobile = touch;
}

}  // namespace vork
