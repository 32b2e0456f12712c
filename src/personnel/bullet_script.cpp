#include "personnel/bullet_script.h"

#include "game_flow/main_script.h"
#include "personnel/from_to_rotation.h"
#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/physics/collider.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

constexpr float kSpeed = 50;         // (units / s)
constexpr float kLifetime = 30;      // (s) a bullet that meets nothing is gone after this
constexpr float kAfterHit = 3;       // (s) a bullet that hit lies hidden so long, then is gone
constexpr float kPitchLow = 0.75f;   // of the impact's sound
constexpr float kPitchHigh = 1.25f;  // of the impact's sound

}  // namespace

void BulletScript::Describe(TypeBuilder<BulletScript>& type) {
  type.Field("hitSomething", &BulletScript::hitSomething)
      .Field("hitConcrete", &BulletScript::hitConcrete)
      .Field("hitVork", &BulletScript::hitVork)
      .Field("auds", &BulletScript::auds)
      .Field("concreteHit", &BulletScript::concreteHit)
      .Field("vorkHit", &BulletScript::vorkHit);
}

void BulletScript::Start() {
  hitSomething = false;
  scene().Destroy(object(), kLifetime);
}

// Moved by its position, not by a velocity: the physics sweeps it from where it was at the
// last step to where it is now, so even 2.5 units a frame (at 20 frames / s) pass nothing by.
void BulletScript::Update() {
  if (hitSomething) return;
  const float step = kSpeed * engine().time().deltaTime();
  object().SetPosition(object().position() + object().forward() * step);
}

// Contacts come after a physics step; several of one step arrive one by one, and only the
// first counts.
void BulletScript::OnCollisionEnter(const Collision& collision) {
  if (hitSomething) return;
  hitSomething = true;
  GoInert();
  if (AudioSource* source = auds.get()) {
    source->SetPitch(engine().random().Range(kPitchLow, kPitchHigh));
  }
  const ContactPoint& contact = collision.contacts.front();
  if (collision.object && collision.object->CompareTag("VorkTesk")) {
    HitCreature(contact);
  } else {
    HitElsewhere(contact);
  }
  scene().Destroy(object(), kAfterHit);
}

void BulletScript::GoInert() {
  if (Collider* collider = object().GetComponent<Collider>()) collider->SetEnabled(false);
  if (MeshRenderer* tracer = object().GetComponent<MeshRenderer>()) tracer->SetEnabled(false);
  if (Light* glow = object().GetComponent<Light>()) glow->SetEnabled(false);
}

// The damage is the game flow's of this moment: a level's growth reaches bullets already
// flying and guards spawned before it.
void BulletScript::HitCreature(const ContactPoint& contact) {
  Play(vorkHit);
  SpawnImpact(hitVork, contact);
  SceneObject* data = scene().Find("GameData");
  if (MainScript* flow = data ? data->GetComponent<MainScript>() : nullptr) {
    flow->DamagePlayer(flow->bulletDmg);
  }
}

void BulletScript::HitElsewhere(const ContactPoint& contact) {
  Play(concreteHit);
  SpawnImpact(hitConcrete, contact);
}

// The impact's forward axis is the surface's normal, out of what was hit.
void BulletScript::SpawnImpact(const TemplateRef& impact, const ContactPoint& contact) {
  if (!impact) {
    LogError("BulletScript: \"" + object().name() + "\" has no impact template to spawn");
    return;
  }
  scene().Spawn(*impact, contact.point, FromToRotation(Vector3::Forward(), contact.normal));
}

void BulletScript::Play(const AudioClipPtr& clip) {
  AudioSource* source = auds.get();
  if (source && clip) source->PlayOneShot(clip);
}

}  // namespace vork
