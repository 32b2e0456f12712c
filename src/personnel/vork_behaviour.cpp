// A staff member's per-frame step: sensing the creature, attacking, chasing, patrolling,
// doors, footsteps and the flags the game flow sets around the creature's death.
#include <cstdint>
#include <vector>

#include "creature/door_script.h"
#include "creature/third_person_movement.h"
#include "personnel/vork_script.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/nav/path_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_queries.h"
#include "platform/render/camera.h"
#include "platform/render/render_world.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

constexpr float kSightRayLength = 999;      // (units)
constexpr float kSightRayRaise = 1;         // (units) the ray leaves from above the feet
constexpr float kPointBlank = 2;            // (units) a guard this close shoots without looking
constexpr float kDoorReach = 2;             // (units) doors this near are opened
constexpr float kKillKeyReach = 5;          // (units) the key "i" kills staff this near
constexpr float kTakenReach = 1;            // (units) the one sent to the dead creature stops
constexpr float kMillNearDestination = 3;   // (units) a milling member this near picks anew
constexpr float kMillFarFromCreature = 15;  // (units) or when its goal is this far from it
constexpr float kMillSpreadX = 5;           // (units) either side of the creature
constexpr float kMillSpreadZ = 15;          // (units) either side of the creature
constexpr float kWalkPointRange = 25;       // (units) either side of the member
constexpr float kWalkPointBias = 5;         // (units) towards the camera's side
constexpr float kGroundProbe = 2;           // (units) below a walk point
constexpr float kWalkPointReached = 1;      // (units)
constexpr float kDestinationMaxAge = 30;    // (s) then the walk point is given up
constexpr float kSameDestination = 1e-10f;  // (units²)
constexpr float kStepInterval = 0.2f;       // (s) between footsteps
constexpr float kStepVolume = 0.25f;
constexpr float kStepPitchLow = 0.75f;
constexpr float kStepPitchHigh = 1.25f;

std::uint32_t Layers(std::int32_t mask) {
  return static_cast<std::uint32_t>(mask);
}

bool HasPath(const PathAgent* walker) {
  return walker && walker->hasPath();
}

}  // namespace

void VorkScript::Update() {
  SwitchHitBoxOn();
  if (dead) {
    if (!deadChecked) Die();
  } else {
    SenseCreature();
    Decide();
    OpenDoorInReach();
    AnimateAndHearKillKey();
  }
  NoticeEscape();
  StartFootsteps();
  if (isTheOneTaking && player && DistanceToCreature() < kTakenReach) isTheOneTaking = false;
  if (goesAroundVork) {
    MillAroundCreature();
    return;
  }
  if (dontGoAround || isTheOneTaking) return;
  AgeDestination();
}

void VorkScript::SenseCreature() {
  const Vector3 at = object().position();
  playerInSightRange = CheckSphere(scene(), at, sightRange, Layers(whatIsPlayer));
  playerInAttackRange = CheckSphere(scene(), at, attackRange, Layers(whatIsPlayer));
  if (isGunner && playerInAttackRange &&
      !CheckSphere(scene(), at, kPointBlank, Layers(whatIsPlayer)) && LineOfSightBlocked()) {
    playerInAttackRange = false;
  }
  // With both ranges already empty the view changes nothing, so the ray is spared.
  if (!dontFollowIfCantSee || (!playerInSightRange && !playerInAttackRange)) return;
  if (LineOfSightBlocked()) {
    playerInSightRange = false;
    playerInAttackRange = false;
  }
}

// The ray leaves a unit above the feet but runs parallel to the line from the feet to the
// creature's body, so it meets the body only where the body stands tall enough there.
bool VorkScript::LineOfSightBlocked() const {
  const SceneObject* aim = playerPos2.get();
  const SceneObject* body = aim ? aim->parent() : nullptr;
  if (!body) return false;
  const Vector3 from = object().position();
  const Vector3 direction = (body->position() - from).Normalized();
  if (direction == Vector3::Zero()) return false;
  const auto hit = Raycast(scene(), from + Vector3(0, kSightRayRaise, 0), direction,
                           kSightRayLength, Layers(whichIgnore));
  return hit && !hit->object().CompareTag("VorkTesk");
}

void VorkScript::Decide() {
  if (playerInSightRange && playerInAttackRange) {
    if (!dontAttack) AttackPlayer();
  } else if (playerInSightRange) {
    if (hasExited && !dontAttack) ChasePlayer();
  } else if (!playerInAttackRange) {
    if (hasExited && !dontGoAround) Patrolling();
  }
}

void VorkScript::ChasePlayer() {
  if (PathAgent* walker = agent.get(); walker && player) walker->SetDestination(player->position());
}

void VorkScript::Patrolling() {
  if (!walkPointSet && !dontGoAround) SearchWalkPoint();
  const Vector3 at = object().position();
  if (walkPointSet) {
    if (PathAgent* walker = agent.get()) walker->SetDestination(walkPoint);
    tempPos = at;
  }
  if (Vector3::Distance(at, walkPoint) < kWalkPointReached) walkPointSet = false;
}

// Each walk point leans 5 units towards the camera on both axes, so wandering staff drift
// towards where the player is looking from.
void VorkScript::SearchWalkPoint() {
  Random& random = engine().random();
  const Vector3 at = object().position();
  const RenderWorld* drawn = scene().FindService<RenderWorld>();
  const Camera* camera = drawn ? drawn->MainCamera() : nullptr;
  const float rz = random.Range(-kWalkPointRange, kWalkPointRange);
  const float rx = random.Range(-kWalkPointRange, kWalkPointRange);
  float x_bias = 0;
  float z_bias = 0;
  if (camera) {
    const Vector3 eye = camera->object().position();
    z_bias = at.z > eye.z ? -kWalkPointBias : kWalkPointBias;
    x_bias = at.x > eye.x ? -kWalkPointBias : kWalkPointBias;
  }
  walkPoint = Vector3(at.x + rx + x_bias, at.y, at.z + rz + z_bias);
  if (Raycast(scene(), walkPoint, -object().up(), kGroundProbe, Layers(whatIsGround))) {
    walkPointSet = true;
  }
}

void VorkScript::OpenDoorInReach() {
  const Vector3 at = object().position();
  if (!CheckSphere(scene(), at, kDoorReach, Layers(whatIsDoor))) return;
  // Of the colliders in reach, the first that belongs to a door; others (a frame on the door
  // layer) are passed over.
  for (Collider* collider : OverlapSphere(scene(), at, kDoorReach, Layers(whatIsDoor))) {
    if (DoorScript* door = collider->object().GetComponent<DoorScript>()) {
      door->openDoor();
      return;
    }
  }
}

void VorkScript::AnimateAndHearKillKey() {
  if (Animator* animator = anim.get()) animator->SetBool("Walking", HasPath(agent.get()));
  if (!engine().input().GetKeyDown("i") || !player) return;
  if (DistanceToCreature() < kKillKeyReach) Die();
}

void VorkScript::NoticeEscape() {
  if (hasExited || !player) return;
  const ThirdPersonMovement* creature = player->GetComponent<ThirdPersonMovement>();
  if (creature && creature->hasEscaped) hasExited = true;
}

void VorkScript::StartFootsteps() {
  if (walkingStarted || !HasPath(agent.get())) return;
  walkingStarted = true;
  StartRoutine(NpcWalking());
}

Routine VorkScript::NpcWalking() {
  while (HasPath(agent.get())) {
    WalkPlay();
    co_await WaitSeconds(kStepInterval);
  }
  walkingStarted = false;
}

void VorkScript::WalkPlay() {
  AudioSource* source = auds.get();
  if (!source) return;
  source->SetVolume(kStepVolume);
  source->SetPitch(engine().random().Range(kStepPitchLow, kStepPitchHigh));
  if (const AudioClipPtr& step = Clip(walkClip_, walkSound)) source->PlayOneShot(step);
}

// The others gather round the dead creature: each walks to a point near it, and picks another
// when it gets there or when the creature's body was carried away from its point.
void VorkScript::MillAroundCreature() {
  PathAgent* walker = agent.get();
  if (!walker || !player) return;
  const Vector3 creature = player->position();
  const Vector3 goal = walker->destination();
  const bool arrived = !dead && Vector3::Distance(goal, object().position()) < kMillNearDestination;
  if (!arrived && Vector3::Distance(goal, creature) <= kMillFarFromCreature) return;
  Random& random = engine().random();
  const float r1 = random.Range(-kMillSpreadX, kMillSpreadX);
  const float r2 = random.Range(-kMillSpreadZ, kMillSpreadZ);
  walker->SetDestination(Vector3(creature.x + r1, 0, creature.z + r2));
}

void VorkScript::AgeDestination() {
  const PathAgent* walker = agent.get();
  if (!walker) return;
  const Vector3 goal = walker->destination();
  if ((goal - GoToP).SqrLength() >= kSameDestination) {
    GoToP = goal;
    timeSinceWalkPointChanged = 0;
    return;
  }
  timeSinceWalkPointChanged += engine().time().deltaTime();
  if (timeSinceWalkPointChanged > kDestinationMaxAge) {
    walkPointSet = false;
    timeSinceWalkPointChanged = 0;
  }
}

float VorkScript::DistanceToCreature() const {
  return Vector3::Distance(object().position(), player->position());
}

}  // namespace vork
