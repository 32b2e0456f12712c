#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "platform/scene/component_type.h"

namespace vork {

class Scene;

/// The level from which the secret room's door opens: the fourth level, once three have been
/// cleared, so the room is something a good run earns.
constexpr std::int32_t kSecretRoomLevel = 3;

/// Fits out the secret room behind the archive once the map has been built (it must be created
/// after the facility, so that its creation step follows the map's):
///  - its door is always one that opens (a breakable one drawn for its cell is swapped), its
///    DoorScript switched off, and under it a SecretRoom that unlocks it at `levelsNeeded`,
///    with a navigation obstacle that keeps the staff out while it is locked;
///  - the walls round the room are reinforced: the creature cannot knock them down, so the
///    door is the only way in;
///  - inside, a lamp, the body of someone who hid there, and a sign.
/// A scene without the map, or a plan without the room's door, is logged and left as it is.
class SecretRoomFitting : public Component {
  VORK_COMPONENT(SecretRoomFitting)

 public:
  std::int32_t levelsNeeded = kSecretRoomLevel;

  static void Describe(TypeBuilder<SecretRoomFitting>& type);

 protected:
  void Created() override;
};

/// Adds the fitting to `scene`: call it after BuildFacility.
void AddSecretRoomFitting(Scene& scene);

/// The room's furniture (secret_room_props.cpp), for the floor between `low` and `high`
/// (world corners at floor height), entered through a door at `door`.
void FurnishSecretRoom(Scene& scene, Vector3 low, Vector3 high, Vector3 door);

}  // namespace vork
