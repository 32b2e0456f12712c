/*
 * Start chooses a yaw from the wall's bounds and leaves the replacement to BreakApart; without a
 * creature it logs and changes nothing.
 */
#include "creature/sha.h"

#include "creature/break_apart.h"
#include "creature/third_person_movement.h"
#include "platform/core/error_log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene.h"

namespace vork {

void sha::Start() {
  const ThirdPersonMovement* creature = ThirdPersonMovement::Find(scene());
  if (!creature) {
    LogError("sha on \"" + object().name() + "\": no creature to take the broken wall from");
    return;
  }
  const MeshRenderer* look = object().GetComponent<MeshRenderer>();
  const float half_z = look ? look->bounds().extents().z : 0;
  // A half-length of 3 along z gives 0 degrees; exactly kRunsAlongZ, or no renderer (read as 0),
  // gives 90.
  const float yaw = half_z > kRunsAlongZ ? 0.0f : 90.0f;
  BreakApart(object(), *creature, creature->shatterPrefab, Quaternion::Euler(0, yaw, 0));
}

}  // namespace vork
