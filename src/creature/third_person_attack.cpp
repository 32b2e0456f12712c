// The creature's attack: the request that opens a door and knocks down walls and doors at once,
// the bite of the next step, its animations and sounds, and the kick of loose debris.

#include <algorithm>
#include <cstdint>

#include "creature/bite_zone.h"
#include "creature/door_script.h"
#include "creature/sha.h"
#include "creature/shanother.h"
#include "creature/third_person_movement.h"
#include "game_flow/main_script.h"
#include "personnel/vork_script.h"
#include "platform/audio/clip_library.h"
#include "platform/core/error_log.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics_queries.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

constexpr float kSmallPiece = 1;      // (world units) half-size under which a wall just vanishes
constexpr float kKickSpeed = 35;      // (units / s) of debris the creature walks into
constexpr float kSecondSnap = 0.1f;   // (s) between the two snaps of a two-bite attack
constexpr float kFlatMotion = 1e-6f;  // a motion with less than this squared across is upright

std::uint32_t Mask(std::int32_t layers) {
  return static_cast<std::uint32_t>(layers);
}

Vector3 PositionOr(const ObjectRef& point, const SceneObject& fallback) {
  const SceneObject* held = point.get();
  return held ? held->position() : fallback.position();
}

}  // namespace

SceneObject* ThirdPersonMovement::BreakPoint() const {
  return object().child(kBreakPointIndex);
}

// Breaking and opening do not wait for the bite: they happen whether it is ready, cooling down
// or the creature is dead.
void ThirdPersonMovement::Attack() {
  attackNow = true;
  const Vector3 here = object().position();
  const SceneObject* break_point = BreakPoint();
  const Vector3 blast = break_point ? break_point->position() : here;
  OpenDoorInReach(here);
  BreakWallsInReach(here, blast);
  BreakDoorsInReach(here, blast);
}

void ThirdPersonMovement::OpenDoorInReach(Vector3 here) {
  if (!CheckSphere(scene(), here, kWallReach, Mask(whatIsDoor))) return;
  const std::vector<Collider*> doors = OverlapSphere(scene(), here, kWallReach, Mask(whatIsDoor));
  if (doors.empty()) return;
  SceneObject& door = doors.front()->object();
  if (DoorScript* script = door.GetComponent<DoorScript>()) {
    script->openDoor();
  } else {
    LogError("ThirdPersonMovement: door \"" + door.name() + "\" has no DoorScript");
  }
}

// The checks are centred on the creature and the searches on the break point in front of it.
void ThirdPersonMovement::BreakWallsInReach(Vector3 here, Vector3 break_point) {
  if (!CheckSphere(scene(), here, kWallReach, Mask(whatIsDWall))) return;
  for (Collider* wall : OverlapSphere(scene(), break_point, kWallReach, Mask(whatIsDWall))) {
    Play(wallDestroy);
    SceneObject& piece = wall->object();
    const MeshRenderer* look = piece.GetComponent<MeshRenderer>();
    if (!look) {
      LogError("ThirdPersonMovement: wall \"" + piece.name() + "\" has no mesh renderer");
      continue;
    }
    const Vector3 half = look->bounds().extents();
    if (half.x < kSmallPiece && half.z < kSmallPiece) {
      piece.SetActive(false);  // too small to crumble: it is simply gone
    } else {
      piece.AddComponent<sha>();
    }
  }
}

void ThirdPersonMovement::BreakDoorsInReach(Vector3 here, Vector3 break_point) {
  if (!CheckSphere(scene(), here, kDoorBreakReach, Mask(whatIsDDoor))) return;
  for (Collider* door : OverlapSphere(scene(), break_point, kDoorBreakReach, Mask(whatIsDDoor))) {
    Play(wallDestroy);
    door->object().AddComponent<shanother>();
  }
}

// A request made while the bite cools down, or while the creature is dead, is dropped.
void ThirdPersonMovement::AttackStep() {
  AttackCoolDownTime = std::max(AttackCoolDownTime - engine().time().deltaTime(), 0.0f);
  const bool bite_now = attackNow && AttackCoolDownTime == 0 && !isDead;
  attackNow = false;
  if (!bite_now) return;
  AttackCoolDownTime = AttackCoolDown;
  Bite();
}

void ThirdPersonMovement::Bite() {
  const BiteStrike strike =
      SweepBiteZone(scene(), PositionOr(AttackPosCheck, object()), AttackRadius);
  const BiteSides sides =
      CountSides(strike.struckPositions, PositionOr(LAttackPos, object()),
                 PositionOr(RAttackPos, object()), PositionOr(MAttackPos, object()));
  switch (ChooseBite(sides)) {
    case BiteMove::kAll:
      AttackAll();
      break;
    case BiteMove::kLeft:
      AttackLeft();
      break;
    case BiteMove::kRight:
      AttackRight();
      break;
    case BiteMove::kMiddle:
      AttackMiddle();
      break;
  }
  for (const ObjectRef& victim : strike.victims) {
    Play(hitEnemy);
    VorkScript* staff = victim ? victim->GetComponent<VorkScript>() : nullptr;
    if (staff) {
      staff->Die();
    } else if (victim) {
      LogError("ThirdPersonMovement: the bitten \"" + victim->name() + "\" has no VorkScript");
    }
  }
  // Every bite is counted, also one that struck nobody.
  SceneObject* data = scene().Find("GameData");
  if (MainScript* flow = data ? data->GetComponent<MainScript>() : nullptr) {
    flow->GetKills(strike.victims);
  } else {
    LogError("ThirdPersonMovement: no MainScript on \"GameData\" to count the kills");
  }
}

void ThirdPersonMovement::AttackRight() {
  if (Animator* animator = anim.get()) animator->SetTrigger("AttackRight");
  Play(bite);
}

void ThirdPersonMovement::AttackLeft() {
  if (Animator* animator = anim.get()) animator->SetTrigger("AttackLeft");
  Play(bite);
}

// The middle bite is the same lunge as the bite at all sides.
void ThirdPersonMovement::AttackMiddle() {
  AttackAll();
}

void ThirdPersonMovement::AttackAll() {
  if (Animator* animator = anim.get()) animator->SetTrigger("AttackAll");
  Play(bite);
  Invoke("PlayAgain", kSecondSnap);
}

void ThirdPersonMovement::PlayAgain() {
  Play(bite);
}

void ThirdPersonMovement::Play(const std::string& clip_name) {
  AudioSource* source = auds.get();
  AudioClipPtr clip = FindClip(clip_name);
  if (source && clip) {
    source->PlayOneShot(clip);
  } else {
    LogError("ThirdPersonMovement: cannot play \"" + clip_name + "\"");
  }
}

// Loose pieces of a broken wall fly off the way the creature walks, flat along the floor. The
// creature only ever walks flat; a touch while the mover merely steps up onto a piece or
// settles back down is no kick, and must not stop a piece just kicked.
void ThirdPersonMovement::OnControllerHit(const ControllerHit& hit) {
  Rigidbody* body = hit.collider ? hit.collider->attachedRigidbody() : nullptr;
  if (!body || body->isKinematic || !hit.collider->object().CompareTag("dwall")) return;
  const Vector3 way = hit.moveDirection;
  if (way.x * way.x + way.z * way.z < kFlatMotion) return;
  body->SetVelocity({kKickSpeed * way.x, 0, kKickSpeed * way.z});
}

}  // namespace vork
