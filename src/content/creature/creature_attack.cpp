/*
 * Fills in the attack fields of the creature's controller. It looks up the bite points by child
 * place and the audio source by type, so both must already be on the root, and BuildCreature calls
 * it last.
 */
#include "content/creature/creature_attack.h"

#include <cstdint>

#include "content/facility/broken_pieces.h"
#include "content/layers.h"
#include "creature/third_person_movement.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/scene_object.h"

namespace vork {
namespace {

// One bit for the layer: 12 gives 4096. The shift is done unsigned so that layer 31 does not shift
// into a sign bit.
std::int32_t MaskOf(int layer) {
  return static_cast<std::int32_t>(std::uint32_t{1} << layer);
}

}  // namespace

void SetUpAttack(ThirdPersonMovement& movement, SceneObject& root, const CreaturePoints& points) {
  movement.AttackPosCheck = root.child(kAttackPosCheckChild);
  movement.LAttackPos = root.child(kLeftAttackChild);
  movement.RAttackPos = root.child(kRightAttackChild);
  movement.MAttackPos = root.child(kMiddleAttackChild);
  movement.AttackRadius = points.attackRadius;
  movement.AttackCoolDown = points.attackCoolDown;
  movement.auds = root.GetComponent<AudioSource>();
  movement.bite = "bite";
  movement.hitEnemy = "creature_hit";
  movement.wallDestroy = "wall_crash";
  movement.wallCrumble = "wall_crumble";
  movement.whatIsDoor = MaskOf(kDoorLayer);
  movement.whatIsDWall = MaskOf(kBreakableWallLayer);
  movement.whatIsDDoor = MaskOf(kBreakableDoorLayer);
  movement.shatterPrefab = GameBrokenPieces().wall;
  movement.shatter2Prefab = GameBrokenPieces().door;
}

}  // namespace vork
