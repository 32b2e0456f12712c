#pragma once

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/scene/component.h"
#include "platform/scene/component_type.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/routine.h"

namespace vork {

/// A facility door, on the door's own object: opening switches its look (mesh renderer) and
/// its blocking shape (colliders) off, and a minute later the door closes by itself. When it
/// starts it tells the creature that it has escaped its containment.
///
/// A door whose component is switched off is locked: openDoor leaves it shut. The secret
/// room's door is kept locked that way until its SecretRoom switches the component on.
class DoorScript : public Component {
  VORK_COMPONENT(DoorScript)

 public:
  static constexpr float kOpenTime = 60;  // (s of game time) from opening to closing

  bool open = false;               // the door is open
  ComponentRef<AudioSource> auds;  // plays the door's sound
  std::string doorOpen;            // the opening sound, a clip of the game's sound bank

  static void Describe(TypeBuilder<DoorScript>& type);

  /// Opens a closed door and closes it again kOpenTime later. An open door is neither opened
  /// again nor given more time.
  void openDoor();
  /// Shuts the door, whatever stands in its opening.
  void closeDoor();

 protected:
  void Start() override;

 private:
  Routine OpenTimer();
  void SetShut(bool shut);
  void PlayOpening();
};

}  // namespace vork
