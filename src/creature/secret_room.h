#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/scene/component_type.h"

namespace vork {

/// On a child of the secret room's door: keeps the door locked until the run reaches
/// `levelsNeeded`, then switches the door's DoorScript on for the rest of the run. The door's
/// component starts then, so it signals the escape as every other door does when it starts.
///
/// A navigation obstacle on this object keeps the staff's paths out of the room while it is
/// locked; it is switched off with the lock.
class SecretRoom : public Component {
  VORK_COMPONENT(SecretRoom)

 public:
  bool open = false;              // the room has been unlocked
  std::int32_t levelsNeeded = 0;  // the game flow's currentLevel from which the door works

  static void Describe(TypeBuilder<SecretRoom>& type);

 protected:
  void Start() override;
  void Update() override;

 private:
  void Unlock();
  bool reported_ = false;
};

}  // namespace vork
