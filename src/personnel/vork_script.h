#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/math/vector3.h"
#include "platform/nav/path_agent.h"
#include "platform/scene/component.h"
#include "platform/scene/component_type.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/value.h"

namespace vork {

/// The controller of a staff member: D-Class, Scientist or Site Guard alike, on the member's
/// root object. It holds everything the member is authored with and, when it comes to life,
/// finds the creature, its own agent, audio and outline, and lays its ragdoll still. Walking,
/// fighting and dying are still to come.
///
/// Clips are named after the game's sound bank (content/sounds/sound_bank.h), as the game
/// flow names its own.
class VorkScript : public Component {
  VORK_COMPONENT(VorkScript)

 public:
  ComponentRef<PathAgent> agent;  // the member's own agent; found when it comes to life
  ObjectRef player;               // the creature's root, the parent of "T-Pose"
  std::int32_t whatIsGround = 0;  // layer mask: ground under a walk point
  std::int32_t whatIsPlayer = 0;  // layer mask: the creature's colliders, for the range checks
  std::int32_t whatIsDoor = 0;    // layer mask: door colliders
  Vector3 walkPoint;              // the current patrol target
  ComponentRef<Animator> anim;
  float timeBetweenAttacks = 1;      // (s) after an attack before the next may start
  bool dontFollowIfCantSee = false;  // ranges count only with a clear line of sight
  bool dontGoAround = false;         // stops wandering the facility
  float sightRange = 20;             // (units) the creature is noticed within it
  float attackRange = 0;             // (units) the member attacks within it
  bool playerInSightRange = false;   // this frame's sight check
  bool playerInAttackRange = false;  // this frame's attack check
  bool dead = false;
  bool deadChecked = false;  // its death has been carried out
  bool isGunner = false;     // shoots (Site Guard) instead of punching
  ObjectRef ShootPoint;      // the gun's muzzle, with the light of the muzzle flash
  /// Layers that the member's line-of-sight rays hit (a layer mask).
  std::int32_t whichIgnore = -1;
  /// The point on the creature that the member aims at ("vorkshootpos"); its parent is the
  /// point its line of sight looks at.
  ObjectRef playerPos2;
  ObjectRef iiw;  // the hit box: a box collider tagged "VorkEnemy" while alive
  ComponentRef<AudioSource> auds;
  std::vector<std::string> deathGrunts;  // one is played at death [Limit: not empty]
  std::string guardShoot;                // the shot
  TemplateRef bullet;
  std::string punchSound;
  bool walkingStarted = false;  // the footstep routine is running
  std::string walkSound;        // one footstep
  Vector3 tempPos;              // where it stood when it last set its patrol destination
  bool isTheOneTaking = false;  // the one member that walks straight to the dead creature
  bool dontAttack = false;      // neither attacks nor chases
  bool goesAroundVork = false;  // mills around the dead creature
  std::int32_t hitDmg = 0;      // health a punch takes from the creature
  float speed = 3;              // (units / s) walking speed, given again at the spawn
  float accuracy = 0;           // (degrees) Site Guards: aim spread, lower shoots straighter
  float timeSinceWalkPointChanged = 0;  // (s) the agent's destination has stayed the same
  float timeToDespawn = 2;              // (min) the body stays after death

  static void Describe(TypeBuilder<VorkScript>& type);

  /// True: every rigid body of the member's body lies still (kinematic). False: every one is
  /// simulated and thrown by a random force.
  void SetRigidBodyState(bool state);
  /// Switches every collider of the member's body on or off, the hit box among them.
  void SetColliderState(bool state);
  /// The member is killed by the creature's bite.
  void Die();
  /// The member walks straight to the dead creature and neither attacks nor patrols.
  void GoToVork();

 protected:
  void Created() override;

 private:
  bool walkPointSet = false;     // a patrol target is chosen
  bool alreadyAttacked = false;  // an attack is waiting out timeBetweenAttacks
  bool hasExited = false;        // the creature has escaped; until then no patrol, no chase
  Vector3 GoToP;                 // the agent's destination seen in the previous frame

  void FindCreature();
  void TakeGameFlowSettings();
};

}  // namespace vork
