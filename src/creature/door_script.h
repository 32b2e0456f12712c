#pragma once

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/scene/component.h"
#include "platform/scene/component_type.h"
#include "platform/scene/object_ref.h"

namespace vork {

/// A facility door, on the door's own object: opening switches its look and its blocking shape
/// off, and a minute later the door closes by itself. When it starts it tells the creature that
/// it has escaped its containment.
class DoorScript : public Component {
  VORK_COMPONENT(DoorScript)

 public:
  bool open = false;               // the door is open
  ComponentRef<AudioSource> auds;  // plays the door's sound
  std::string doorOpen;            // the opening sound, a clip of the game's sound bank

  static void Describe(TypeBuilder<DoorScript>& type);

  void openDoor();
  void closeDoor();
};

}  // namespace vork
