#include "personnel/vork_script.h"

#include "game_flow/main_script.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/nav/path_agent.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/outline_highlight.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

constexpr float kThrowForce = 500;  // (N) largest push along each axis when the body goes limp

}  // namespace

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
      .Operation("SetRigidBodyState", &VorkScript::SetRigidBodyState)
      .Operation("SetColliderState", &VorkScript::SetColliderState)
      .Operation("Die", &VorkScript::Die)
      .Operation("GoToVork", &VorkScript::GoToVork);
}

// A member built without some part (a bare stand-in in a test of the game flow) simply goes
// without it: the parts are the template's business, not the spawner's.
void VorkScript::Created() {
  GoToP = Vector3::Zero();
  dontAttack = false;
  hasExited = false;
  auds = object().GetComponent<AudioSource>();
  SetRigidBodyState(true);
  SetColliderState(false);
  FindCreature();
  agent = object().GetComponent<PathAgent>();
  dead = false;
  deadChecked = false;
  if (BoxCollider* hit_box = iiw ? iiw->GetComponent<BoxCollider>() : nullptr) {
    hit_box->SetEnabled(true);
  }
  walkingStarted = false;
  if (agent) agent->SetSpeed(speed);
  TakeGameFlowSettings();
}

void VorkScript::FindCreature() {
  SceneObject* model = scene().Find("T-Pose");
  player = model ? model->parent() : nullptr;
  playerPos2 = scene().Find("vorkshootpos");
}

void VorkScript::TakeGameFlowSettings() {
  SceneObject* data = scene().Find("GameData");
  const MainScript* flow = data ? data->GetComponent<MainScript>() : nullptr;
  if (!flow) return;
  timeToDespawn = flow->timeToDespawn;
  if (!flow->ShowNpcs) return;
  if (auto* outline = object().GetComponentInChildren<OutlineHighlight>(true)) {
    outline->SetEnabled(true);
  }
}

void VorkScript::SetRigidBodyState(bool state) {
  const std::vector<Rigidbody*> bodies = object().GetComponentsInChildren<Rigidbody>();
  for (Rigidbody* body : bodies) {
    body->isKinematic = state;
    body->continuousCollision = true;
  }
  if (state) return;
  Random& random = engine().random();
  for (Rigidbody* body : bodies) {
    const float fx = random.Range(-kThrowForce, kThrowForce);
    const float fy = random.Range(-kThrowForce, kThrowForce);
    const float fz = random.Range(-kThrowForce, kThrowForce);
    body->AddForce({fx, fy, fz});
  }
}

void VorkScript::SetColliderState(bool state) {
  for (Collider* collider : object().GetComponentsInChildren<Collider>()) {
    collider->SetEnabled(state);
  }
}

// Death and the ragdoll come with the staff's behaviour.
void VorkScript::Die() {}
void VorkScript::GoToVork() {}

}  // namespace vork
