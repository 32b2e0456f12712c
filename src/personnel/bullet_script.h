#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_value.h"
#include "platform/physics/contact.h"
#include "platform/scene/component.h"
#include "platform/scene/component_type.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/value.h"

namespace vork {

/// A Site Guard's bullet, on the bullet's root. It flies straight along its forward axis at
/// 50 units / s, moved by its position (the physics sweeps it, so it cannot skip a wall or the
/// creature at any frame rate), and reacts to the first solid thing it meets: on the creature
/// it bleeds and costs the game flow's `bulletDmg` of that moment, on anything else it throws
/// sparks. It then lies hidden for 3 s and is gone; one that meets nothing is gone after 30 s.
/// Triggers (the living staff's hit boxes) do not stop it: guards shoot past their colleagues.
///
/// A bullet keeps nothing of the guard that fired it. Its collider, mesh renderer and light are
/// those on its own object.
class BulletScript : public Component, public ContactListener {
  VORK_COMPONENT(BulletScript)

 public:
  bool hitSomething = false;  // it has hit something: it no longer moves or reacts
  TemplateRef hitConcrete;    // the impact on anything but the creature
  TemplateRef hitVork;        // the impact on the creature
  ComponentRef<AudioSource> auds;
  AudioClipPtr concreteHit;  // the impact's sound on anything but the creature
  AudioClipPtr vorkHit;      // the impact's sound on the creature

  static void Describe(TypeBuilder<BulletScript>& type);

  void OnCollisionEnter(const Collision& collision) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void GoInert();
  void HitCreature(const ContactPoint& contact);
  void HitElsewhere(const ContactPoint& contact);
  void SpawnImpact(const TemplateRef& impact, const ContactPoint& contact);
  void Play(const AudioClipPtr& clip);
};

}  // namespace vork
