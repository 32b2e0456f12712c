/*
 * Turns door leaves to run along their own x axis and gives opening ones their script and sound.
 */
#include "content/facility/doors.h"

#include "content/layers.h"
#include "creature/door_script.h"
#include "map/piece_shape.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/scene_object.h"

namespace vork {

Vector3 SquareDoorLeaf(SceneObject& part, const PieceBox& box) {
  const bool leaf = box.layer == kDoorLayer || box.layer == kBreakableDoorLayer;
  if (!leaf || box.size.z <= box.size.x) return box.size;
  part.SetLocalEulerAngles({0, 90, 0});
  // The quarter turn swaps x and z, so a 0.2 x 3 x 4 leaf becomes 4 x 3 x 0.2 and still fills the
  // same space.
  const Vector3 across_x(box.size.z, box.size.y, box.size.x);
  if (PieceShape* shape = part.GetComponent<PieceShape>()) shape->size = across_x;
  return across_x;
}

void DressOpeningDoor(SceneObject& part) {
  AudioSource& source = part.AddComponent<AudioSource>();
  source.SetSpatialBlend(1);
  DoorScript& door = part.AddComponent<DoorScript>();
  door.auds = &source;
  door.doorOpen = kDoorOpenClip;
}

}  // namespace vork
