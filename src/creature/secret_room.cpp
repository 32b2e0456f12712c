/*
 * Update polls the game flow's level every frame until it reaches the threshold, then calls
 * Unlock, whose `open` flag ends the polling, so the unlocking happens once per start.
 */
#include "creature/secret_room.h"

#include "creature/door_script.h"
#include "game_flow/main_script.h"
#include "platform/core/error_log.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/scene/scene.h"

namespace vork {

void SecretRoom::Describe(TypeBuilder<SecretRoom>& type) {
  type.Field("open", &SecretRoom::open).Field("levelsNeeded", &SecretRoom::levelsNeeded);
}

void SecretRoom::Start() {
  open = false;
}

void SecretRoom::Update() {
  if (open) return;
  SceneObject* data = scene().Find("GameData");
  const MainScript* flow = data ? data->GetComponent<MainScript>() : nullptr;
  if (!flow) {
    // Only the message is limited to once: the lookup is retried each frame, so a MainScript found
    // later still counts.
    if (!reported_) LogError("SecretRoom: no MainScript on \"GameData\" to read the level from");
    reported_ = true;
    return;
  }
  if (flow->currentLevel >= levelsNeeded) Unlock();
}

void SecretRoom::Unlock() {
  // Set before the door is looked up, so a misplaced room logs its error once, not every frame.
  open = true;
  SceneObject* door_object = object().parent();
  DoorScript* door = door_object ? door_object->GetComponent<DoorScript>() : nullptr;
  if (door) {
    door->SetEnabled(true);
  } else {
    LogError("SecretRoom: \"" + object().name() + "\" is not under a door with a DoorScript");
  }
  if (NavObstacle* lock = object().GetComponent<NavObstacle>()) lock->SetEnabled(false);
}

}  // namespace vork
