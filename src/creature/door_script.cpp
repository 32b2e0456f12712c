#include "creature/door_script.h"

namespace vork {

void DoorScript::Describe(TypeBuilder<DoorScript>& type) {
  type.Field("open", &DoorScript::open)
      .Field("auds", &DoorScript::auds)
      .Field("doorOpen", &DoorScript::doorOpen)
      .Operation("openDoor", &DoorScript::openDoor)
      .Operation("closeDoor", &DoorScript::closeDoor);
}

// Opening and closing come with the doors of the facility.
void DoorScript::openDoor() {}
void DoorScript::closeDoor() {}

}  // namespace vork
