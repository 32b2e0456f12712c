#include "creature/break_apart.h"

#include "creature/third_person_movement.h"
#include "platform/audio/clip_library.h"
#include "platform/core/error_log.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

constexpr float kBlastForce = 100;    // strength of the explosion force
constexpr float kBlastRadius = 8;     // (world units)
constexpr float kBlastUpwards = 3;    // (world units) the blast seems to come from this far lower
constexpr float kLowestPitch = 0.5f;  // the crumble is played between these
constexpr float kHighestPitch = 1.25f;

void Crumble(SceneObject& copy, const ThirdPersonMovement& creature) {
  AudioSource& source = copy.AddComponent<AudioSource>();
  source.SetSpatialBlend(1);
  source.SetPitch(copy.scene().engine().random().Range(kLowestPitch, kHighestPitch));
  if (AudioClipPtr clip = FindClip(creature.wallCrumble)) {
    source.PlayOneShot(clip);
  } else {
    LogError("wall break: the sound bank has no clip \"" + creature.wallCrumble + "\"");
  }
}

void Blast(SceneObject& copy, Vector3 centre) {
  for (Collider* piece : copy.GetComponentsInChildren<Collider>()) {
    if (Rigidbody* body = piece->attachedRigidbody()) {
      body->AddExplosionForce(kBlastForce, centre, kBlastRadius, kBlastUpwards);
    }
  }
}

}  // namespace

void BreakApart(SceneObject& piece, const ThirdPersonMovement& creature, const TemplateRef& broken,
                Quaternion rotation) {
  Scene& scene = piece.scene();
  if (!broken) {
    LogError("wall break: the creature has no pre-broken model for \"" + piece.name() + "\"");
    return;
  }
  SceneObject& copy = scene.Spawn(*broken, piece.position(), rotation);
  const SceneObject* break_point = creature.BreakPoint();
  const Vector3 centre = break_point ? break_point->position() : creature.object().position();
  Crumble(copy, creature);
  Blast(copy, centre);
  scene.Destroy(copy, kDebrisLifetime);
  // At once, so the debris does not start inside the wall it replaces.
  scene.DestroyNow(piece);
}

}  // namespace vork
