// A staff member's attacks: the punch of D-Class and Scientists, and the Site Guards' bursts of
// three bullets with a spread that adds up from shot to shot.
#include <string>

#include "game_flow/main_script.h"
#include "personnel/vork_script.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/nav/path_agent.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

constexpr float kPunchWindUp = 0.3f;          // (s) from the start of a punch to its sound
constexpr float kPunchFollowThrough = 0.29f;  // (s) from the sound to the blow landing
constexpr float kBeforeFirstShot = 0.02f;     // (s) the gun comes up
constexpr float kFlashTime = 0.01f;           // (s) the muzzle's light stays on for a shot
constexpr float kBetweenShots = 0.03f;        // (s) dark between two flashes
constexpr float kForwardFireBelow = 100;      // (degrees) of the muzzle's local pitch

MainScript* GameFlow(Scene& scene) {
  SceneObject* data = scene.Find("GameData");
  return data ? data->GetComponent<MainScript>() : nullptr;
}

}  // namespace

void VorkScript::AttackPlayer() {
  PathAgent* walker = agent.get();
  if (!dead && walker) walker->SetDestination(object().position());
  if (SceneObject* creature = player.get()) {
    const Vector3 towards = creature->position() - object().position();
    if (towards != Vector3::Zero()) object().SetRotation(Quaternion::LookRotation(towards));
  }
  if (alreadyAttacked) return;
  if (Animator* animator = anim.get()) animator->SetTrigger("Attack");
  StartRoutine(isGunner ? ShootGun() : PunchDelay());
  alreadyAttacked = true;
  Invoke("ResetAttack", timeBetweenAttacks);
}

void VorkScript::ResetAttack() {
  alreadyAttacked = false;
}

// Once thrown, the punch lands wherever the creature has gone by then; only the puncher's own
// death stops it.
Routine VorkScript::PunchDelay() {
  co_await WaitSeconds(kPunchWindUp);
  if (!dead) {
    AudioSource* source = auds.get();
    const AudioClipPtr& blow = Clip(punchClip_, punchSound);
    // The volume and pitch are whatever the last footstep left.
    if (source && blow) source->PlayOneShot(blow);
  }
  co_await WaitSeconds(kPunchFollowThrough);
  if (dead) co_return;
  if (MainScript* flow = GameFlow(scene())) flow->DamagePlayer(hitDmg);
}

// A burst that has begun is fired to its end, even by a guard that dies during it. The muzzle
// is looked up again after every wait: a body that is removed takes its routines with it.
Routine VorkScript::ShootGun() {
  if (!ShootPoint) {
    LogError("VorkScript: \"" + object().name() + "\" shoots but has no ShootPoint");
    co_return;
  }
  Aim(*ShootPoint);
  co_await WaitSeconds(kBeforeFirstShot);

  if (!ShootPoint) co_return;
  MuzzleFlash(*ShootPoint, true);
  ShotSound();
  // The guard may have turned since: a muzzle facing the creature is aimed afresh.
  const Vector3 target = AimPoint();
  const Vector3 at = ShootPoint->position();
  if (Vector3::Distance(at, target) < Vector3::Distance(at + ShootPoint->forward(), target)) {
    Aim(*ShootPoint);
  }
  Spread(*ShootPoint);
  Fire(*ShootPoint);
  co_await WaitSeconds(kFlashTime);
  if (!ShootPoint) co_return;
  MuzzleFlash(*ShootPoint, false);
  co_await WaitSeconds(kBetweenShots);

  if (!ShootPoint) co_return;
  MuzzleFlash(*ShootPoint, true);
  ShotSound();
  Spread(*ShootPoint);
  Fire(*ShootPoint);
  co_await WaitSeconds(kFlashTime);
  if (!ShootPoint) co_return;
  MuzzleFlash(*ShootPoint, false);
  co_await WaitSeconds(kBetweenShots);

  if (!ShootPoint) co_return;
  MuzzleFlash(*ShootPoint, true);
  Spread(*ShootPoint);
  ShotSound();
  Fire(*ShootPoint);
  co_await WaitSeconds(kFlashTime);
  if (ShootPoint) MuzzleFlash(*ShootPoint, false);
}

// The muzzle's forward axis is turned to point from the target back to the muzzle; the bullet
// leaves along its reverse.
void VorkScript::Aim(SceneObject& muzzle) const {
  muzzle.SetRotation(Quaternion::LookRotation(muzzle.position() - AimPoint()));
}

// Each shot turns the muzzle further, so the second and third bullets stray more than the first.
void VorkScript::Spread(SceneObject& muzzle) const {
  Random& random = engine().random();
  const float x = random.Range(-accuracy, accuracy);
  const float y = random.Range(-accuracy, accuracy);
  const float z = random.Range(-accuracy, accuracy);
  muzzle.SetLocalEulerAngles(muzzle.localEulerAngles() + Vector3(x, y, z));
}

// The shot is heard at full volume and natural pitch, whatever the footsteps left.
void VorkScript::ShotSound() {
  AudioSource* source = auds.get();
  if (!source) return;
  source->SetVolume(1);
  source->SetPitch(1);
  if (const AudioClipPtr& shot = Clip(shotClip_, guardShoot)) source->PlayOneShot(shot);
}

// Whether the bullet leaves against the muzzle's forward axis (towards the target) or along it
// is told by the muzzle's pitch in its parent's frame; the template leans the muzzle's parent
// so that an aimed muzzle always reads the first.
void VorkScript::Fire(const SceneObject& muzzle) {
  if (!bullet) {
    LogError("VorkScript: \"" + object().name() + "\" shoots but has no bullet");
    return;
  }
  const bool towards_target = muzzle.localEulerAngles().x < kForwardFireBelow;
  const Quaternion heading =
      towards_target ? Quaternion::LookRotation(-muzzle.forward()) : muzzle.rotation();
  scene().Spawn(*bullet, muzzle.position(), heading);
}

// The muzzle's light, and the flare drawn on the muzzle where it has one.
void VorkScript::MuzzleFlash(SceneObject& muzzle, bool on) const {
  if (Light* light = muzzle.GetComponent<Light>()) light->SetEnabled(on);
  if (MeshRenderer* flare = muzzle.GetComponent<MeshRenderer>()) flare->SetEnabled(on);
}

// The point on the creature that guards aim at; without it, the creature's root.
Vector3 VorkScript::AimPoint() const {
  if (const SceneObject* aim = playerPos2.get()) return aim->position();
  const SceneObject* creature = player.get();
  return creature ? creature->position() : object().position();
}

}  // namespace vork
