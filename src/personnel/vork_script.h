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
#include "platform/scene/routine.h"
#include "platform/scene/value.h"

namespace vork {

/// The controller of a staff member: D-Class, Scientist or Site Guard alike, on the member's
/// root object. Every frame the member senses the creature and attacks it, chases it, patrols
/// the facility on random walk points or stands; it opens the doors it walks into, plays its
/// footsteps, and follows the flags the game flow sets when the creature dies and comes back.
/// Struck down, it becomes a ragdoll that freezes after 5 s and is removed after the despawn
/// time (vork_death.cpp); the per-frame step is in vork_behaviour.cpp.
///
/// Clips are named after the game's sound bank (content/sounds/sound_bank.h), as the game
/// flow names its own. A member built without some part (agent, animator, audio, hit box, a
/// creature or game flow to find) goes without what needs it.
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

  /// The creature has died and this member is the one sent to it: it walks there without
  /// fighting and stops wandering.
  void GoToVork();
  /// The creature has died: the member stops fighting and wandering and mills around it.
  void GoToVorkAlways();
  /// The creature lives again: the member fights again (it still does not wander).
  void ItHasResurrected();
  /// As if the creature had escaped: the member may chase and patrol from now on.
  void HasExit();
  /// Drops the walk point when the member stands within 3 units of where it last set it.
  void CheckIfStuck();
  /// The member's attack on the creature in its sight and attack ranges, in every frame it
  /// attacks: it stands and faces the creature, and at most once per `timeBetweenAttacks`
  /// starts a punch or, for a Site Guard, a burst of three shots (vork_attack.cpp).
  void AttackPlayer();
  /// The next attack may start.
  void ResetAttack();

  /// True: every rigid body of the member's body lies still (kinematic). False: every one is
  /// simulated and thrown by a random force.
  void SetRigidBodyState(bool state);
  /// Switches every collider of the member's body on or off, the hit box among them.
  void SetColliderState(bool state);
  /// The member dies: a ragdoll thrown by random forces, blood, a grunt, and the game flow
  /// told. Safe to call again on a dead member (a second spatter, grunt and throw).
  void Die();
  /// 5 s after death: the ragdoll lies still and its skeleton and audio are switched off.
  void FreezeObjects();

 protected:
  void Created() override;
  void Update() override;

 private:
  /// A clip of the sound bank looked up by name once, until the name changes.
  struct ClipCache {
    std::string name;
    AudioClipPtr clip;
    bool looked = false;
  };

  bool walkPointSet = false;     // a patrol target is chosen
  bool alreadyAttacked = false;  // an attack is waiting out timeBetweenAttacks
  bool hasExited = false;        // the creature has escaped; until then no patrol, no chase
  Vector3 GoToP;                 // the agent's destination seen in the previous frame
  ClipCache walkClip_;
  ClipCache gruntClip_;
  ClipCache punchClip_;
  ClipCache shotClip_;

  void FindCreature();
  void TakeGameFlowSettings();
  void SwitchHitBoxOn();

  // The per-frame step (vork_behaviour.cpp).
  void SenseCreature();
  bool LineOfSightBlocked() const;
  void Decide();
  void ChasePlayer();
  void Patrolling();
  void SearchWalkPoint();
  void OpenDoorInReach();
  void AnimateAndHearKillKey();
  void NoticeEscape();
  void StartFootsteps();
  void MillAroundCreature();
  void AgeDestination();
  Routine NpcWalking();
  void WalkPlay();
  float DistanceToCreature() const;

  // Attacks (vork_attack.cpp).
  Routine PunchDelay();
  Routine ShootGun();
  void Aim(SceneObject& muzzle) const;
  void Spread(SceneObject& muzzle) const;
  void ShotSound();
  void Fire(const SceneObject& muzzle);
  void MuzzleFlash(SceneObject& muzzle, bool on) const;
  Vector3 AimPoint() const;

  // Death (vork_death.cpp).
  void SpawnSpatter();
  void PlayDeathGrunt();
  const AudioClipPtr& Clip(ClipCache& cache, const std::string& name);
};

}  // namespace vork
