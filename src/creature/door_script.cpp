#include "creature/door_script.h"

#include "creature/third_person_movement.h"
#include "platform/audio/clip_library.h"
#include "platform/core/error_log.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene.h"

namespace vork {

void DoorScript::Describe(TypeBuilder<DoorScript>& type) {
  type.Field("open", &DoorScript::open)
      .Field("auds", &DoorScript::auds)
      .Field("doorOpen", &DoorScript::doorOpen)
      .Operation("openDoor", &DoorScript::openDoor)
      .Operation("closeDoor", &DoorScript::closeDoor);
}

// A door that works at all means the creature is out of its cell: the staff start hunting it.
void DoorScript::Start() {
  if (ThirdPersonMovement* creature = ThirdPersonMovement::Find(scene())) {
    creature->VorkEscape();
  } else {
    LogError("DoorScript on \"" + object().name() + "\": no creature to tell of its escape");
  }
}

void DoorScript::openDoor() {
  if (open || !enabled()) return;
  PlayOpening();
  SetShut(false);
  open = true;
  StartRoutine(OpenTimer());
}

void DoorScript::closeDoor() {
  SetShut(true);
  open = false;
}

Routine DoorScript::OpenTimer() {
  co_await WaitSeconds(kOpenTime);
  closeDoor();
}

// An open door is simply not there: nothing draws it, nothing bumps into it and no search for
// doors finds it.
void DoorScript::SetShut(bool shut) {
  if (MeshRenderer* look = object().GetComponent<MeshRenderer>()) look->SetEnabled(shut);
  for (Collider* shape : object().GetComponents<Collider>()) shape->SetEnabled(shut);
}

void DoorScript::PlayOpening() {
  AudioSource* source = auds.get();
  AudioClipPtr clip = FindClip(doorOpen);
  if (source && clip) {
    source->PlayOneShot(clip);
  } else {
    LogError("DoorScript on \"" + object().name() + "\": cannot play \"" + doorOpen + "\"");
  }
}

}  // namespace vork
