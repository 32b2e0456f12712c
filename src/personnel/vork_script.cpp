/*
 * Registers a staff member's fields and operations by name, prepares a new member, and takes the
 * orders given around the creature's death. At creation the member collects its own parts, finds
 * the creature and the game flow by object name, and holds its ragdoll still until Die releases
 * it. The orders mostly just set flags; the per-frame Update reads them and does the walking,
 * fighting or milling.
 */
#include "personnel/vork_script.h"

#include "game_flow/main_script.h"
#include "platform/audio/audio_source.h"
#include "platform/nav/path_agent.h"
#include "platform/physics/box_collider.h"
#include "platform/render/outline_highlight.h"
#include "platform/scene/scene.h"

namespace vork {

// The strings stand apart from the C++ names. The class itself passes "ResetAttack" and
// "FreezeObjects" to Invoke as strings, so renaming either operation means changing its caller
// too.
void VorkScript::Describe(TypeBuilder<VorkScript>& type) {
  type.Field("agent", &VorkScript::agent)
      .Field("player", &VorkScript::player)
      .Field("whatIsGround", &VorkScript::whatIsGround)
      .Field("whatIsPlayer", &VorkScript::whatIsPlayer)
      .Field("whatIsDoor", &VorkScript::whatIsDoor)
      .Field("walkPoint", &VorkScript::walkPoint)
      .Field("anim", &VorkScript::anim)
      .Field("walkPointSet", &VorkScript::walkPointSet)
      .Field("timeBetweenAttacks", &VorkScript::timeBetweenAttacks)
      .Field("alreadyAttacked", &VorkScript::alreadyAttacked)
      .Field("dontFollowIfCantSee", &VorkScript::dontFollowIfCantSee)
      .Field("dontGoAround", &VorkScript::dontGoAround)
      .Field("sightRange", &VorkScript::sightRange)
      .Field("attackRange", &VorkScript::attackRange)
      .Field("playerInSightRange", &VorkScript::playerInSightRange)
      .Field("playerInAttackRange", &VorkScript::playerInAttackRange)
      .Field("dead", &VorkScript::dead)
      .Field("deadChecked", &VorkScript::deadChecked)
      .Field("isGunner", &VorkScript::isGunner)
      .Field("ShootPoint", &VorkScript::ShootPoint)
      .Field("whichIgnore", &VorkScript::whichIgnore)
      .Field("playerPos2", &VorkScript::playerPos2)
      .Field("iiw", &VorkScript::iiw)
      .Field("auds", &VorkScript::auds)
      .Field("deathGrunts", &VorkScript::deathGrunts)
      .Field("hasExited", &VorkScript::hasExited)
      .Field("guardShoot", &VorkScript::guardShoot)
      .Field("bullet", &VorkScript::bullet)
      .Field("punchSound", &VorkScript::punchSound)
      .Field("walkingStarted", &VorkScript::walkingStarted)
      .Field("walkSound", &VorkScript::walkSound)
      .Field("tempPos", &VorkScript::tempPos)
      .Field("isTheOneTaking", &VorkScript::isTheOneTaking)
      .Field("dontAttack", &VorkScript::dontAttack)
      .Field("goesAroundVork", &VorkScript::goesAroundVork)
      .Field("hitDmg", &VorkScript::hitDmg)
      .Field("speed", &VorkScript::speed)
      .Field("accuracy", &VorkScript::accuracy)
      .Field("timeSinceWalkPointChanged", &VorkScript::timeSinceWalkPointChanged)
      .Field("timeToDespawn", &VorkScript::timeToDespawn)
      .Field("GoToP", &VorkScript::GoToP)
      .Operation("GoToVork", &VorkScript::GoToVork)
      .Operation("GoToVorkAlways", &VorkScript::GoToVorkAlways)
      .Operation("ItHasResurrected", &VorkScript::ItHasResurrected)
      .Operation("HasExit", &VorkScript::HasExit)
      .Operation("CheckIfStuck", &VorkScript::CheckIfStuck)
      .Operation("AttackPlayer", &VorkScript::AttackPlayer)
      .Operation("ResetAttack", &VorkScript::ResetAttack)
      .Operation("SetRigidBodyState", &VorkScript::SetRigidBodyState)
      .Operation("SetColliderState", &VorkScript::SetColliderState)
      .Operation("Die", &VorkScript::Die)
      .Operation("FreezeObjects", &VorkScript::FreezeObjects);
}

// A member built without some part (a bare stand-in in a test of the game flow) simply goes
// without it: the parts are the template's business, not the spawner's.
void VorkScript::Created() {
  GoToP = Vector3::Zero();
  dontAttack = false;
  // A member created after the escape learns of it in its first Update, through NoticeEscape.
  hasExited = false;
  auds = object().GetComponent<AudioSource>();
  SetRigidBodyState(true);
  // This takes the hit box down with the ragdoll's colliders, so SwitchHitBoxOn has to come after
  // it.
  SetColliderState(false);
  FindCreature();
  agent = object().GetComponent<PathAgent>();
  dead = false;
  deadChecked = false;
  SwitchHitBoxOn();
  walkingStarted = false;
  // The class hands `speed` to the agent only here; a later change to the field needs its own
  // SetSpeed.
  if (agent) agent->SetSpeed(speed);
  TakeGameFlowSettings();
}

// Runs once, from Created: a creature that appears in the scene later is not picked up, and the
// steps that need `player` are skipped while it is empty.
void VorkScript::FindCreature() {
  SceneObject* model = scene().Find("T-Pose");
  player = model ? model->parent() : nullptr;
  playerPos2 = scene().Find("vorkshootpos");
}

void VorkScript::TakeGameFlowSettings() {
  SceneObject* data = scene().Find("GameData");
  const MainScript* flow = data ? data->GetComponent<MainScript>() : nullptr;
  if (!flow) return;
  // A first value only, since Die reads the setting again. `ShowNpcs`, by contrast, is read just
  // this once, and Die switches the outline off.
  timeToDespawn = flow->timeToDespawn;
  if (!flow->ShowNpcs) return;
  if (auto* outline = object().GetComponentInChildren<OutlineHighlight>(true)) {
    outline->SetEnabled(true);
  }
}

// Update repeats this every frame before it tests `dead`, so a hit box switched off elsewhere is
// on again by the next frame.
void VorkScript::SwitchHitBoxOn() {
  if (BoxCollider* hit_box = iiw ? iiw->GetComponent<BoxCollider>() : nullptr) {
    hit_box->SetEnabled(true);
  }
}

void VorkScript::GoToVork() {
  dontGoAround = true;
  // The destination is set once and does not follow a creature that moves. The two flags keep
  // Decide from replacing it with an attack, a chase or a patrol; Update clears `isTheOneTaking`
  // within 1 unit of the creature.
  if (PathAgent* walker = agent.get(); walker && player) walker->SetDestination(player->position());
  isTheOneTaking = true;
  dontAttack = true;
}

void VorkScript::GoToVorkAlways() {
  dontGoAround = true;
  dontAttack = true;
  // No destination is given here: MillAroundCreature picks one in Update, up to 5 units from the
  // creature along x and 15 along z.
  goesAroundVork = true;
}

void VorkScript::ItHasResurrected() {
  goesAroundVork = false;
  isTheOneTaking = false;
  // Attacks resume at once when the creature is in range, but a chase still waits for `hasExited`.
  dontAttack = false;
}

void VorkScript::HasExit() {
  hasExited = true;
}

void VorkScript::CheckIfStuck() {
  // Patrolling draws a new point the next time it runs. A member exactly 3 units away keeps its
  // old one.
  if (Vector3::Distance(object().position(), tempPos) < 3) walkPointSet = false;
}

}  // namespace vork
