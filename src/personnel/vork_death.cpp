// A staff member's death: the ragdoll, the blood, the grunt, the game flow told, and the
// body frozen and later removed.
#include <cmath>
#include <string>
#include <vector>

#include "game_flow/main_script.h"
#include "personnel/from_to_rotation.h"
#include "personnel/vork_script.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_library.h"
#include "platform/core/error_log.h"
#include "platform/engine/engine.h"
#include "platform/nav/path_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/outline_highlight.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

constexpr float kThrowForce = 500;       // (N) largest push along each axis when the body goes limp
constexpr float kSpatterScale = 1.5f;    // of the blood's template
constexpr float kFreezeDelay = 5;        // (s) after death the ragdoll lies still
constexpr float kSecondsPerMinute = 60;  // the despawn time is set in minutes

MainScript* GameFlow(Scene& scene) {
  SceneObject* data = scene.Find("GameData");
  return data ? data->GetComponent<MainScript>() : nullptr;
}

}  // namespace

// Reached in two ways: Update calls it when `dead` was set from outside while `deadChecked` is
// still false, and the kill key calls it on a living member. It therefore sets both flags itself,
// and the next Update does not carry out the same death again.
void VorkScript::Die() {
  if (auto* outline = object().GetComponentInChildren<OutlineHighlight>(true)) {
    outline->SetEnabled(false);
  }
  dead = true;
  if (iiw) iiw->SetTag("Dead");
  PathAgent* walker = agent.get();
  if (walker) walker->SetStopped(true);
  SpawnSpatter();
  PlayDeathGrunt();
  SetRigidBodyState(false);
  SetColliderState(true);
  deadChecked = true;
  // From here the physics moves the bones; an animator left on would go on posing them.
  if (Animator* animator = anim.get()) animator->SetEnabled(false);
  if (walker) walker->SetEnabled(false);
  MainScript* flow = GameFlow(scene());
  if (flow) {
    flow->NpcDied(&object());
    // Read afresh at death, so a setting changed since the member was created still counts.
    // Without a game flow the member's own value stands.
    timeToDespawn = flow->timeToDespawn;
  }
  // Counted in seconds: a despawn time of 2 gives 120 s, well after the freeze at 5 s.
  scene().Destroy(object(), timeToDespawn * kSecondsPerMinute);
  Invoke("FreezeObjects", kFreezeDelay);
}

void VorkScript::SpawnSpatter() {
  // No game flow is accepted silently, as for a member built without its parts; a game flow
  // without the blood's template is logged.
  MainScript* flow = GameFlow(scene());
  if (!flow) return;
  if (!flow->spatter) {
    LogError("VorkScript: the game flow's spatter is not set; \"" + object().name() +
             "\" dies without blood");
    return;
  }
  const SceneObject* aim = playerPos2.get();
  const SceneObject* body = aim ? aim->parent() : nullptr;
  const Vector3 at = object().position();
  const Quaternion turn = body ? FromToRotation(at, body->position()) : Quaternion::Identity();
  SceneObject& blood = scene().Spawn(*flow->spatter, at + object().up(), turn);
  blood.SetLocalScale({kSpatterScale, kSpatterScale, kSpatterScale});
}

void VorkScript::PlayDeathGrunt() {
  if (deathGrunts.empty()) {
    LogError("VorkScript: \"" + object().name() + "\" has no death grunts");
    return;
  }
  const auto count = static_cast<std::int32_t>(deathGrunts.size());
  const std::string& name =
      deathGrunts[static_cast<std::size_t>(engine().random().Range(0, count))];
  AudioSource* source = auds.get();
  if (!source) return;
  // WalkPlay leaves this same source at a quarter volume and a random pitch, so both are set back
  // before the grunt.
  source->SetVolume(1);
  source->SetPitch(1);
  if (const AudioClipPtr& grunt = Clip(gruntClip_, name)) source->PlayOneShot(grunt);
}

void VorkScript::SetRigidBodyState(bool state) {
  const std::vector<Rigidbody*> bodies = object().GetComponentsInChildren<Rigidbody>();
  for (Rigidbody* body : bodies) {
    body->isKinematic = state;
    body->continuousCollision = true;
  }
  // Forces do not move a kinematic body, so the throw belongs only to the call that has just
  // released the bodies.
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

void VorkScript::FreezeObjects() {
  // Held still before the colliders go: a simulated body without colliders would fall through the
  // floor.
  SetRigidBodyState(true);
  SetColliderState(false);
  // The kind of member is told by its object's name, case-sensitively, so renaming an object can
  // change which skeleton is looked for. If that child is not found, nothing is hidden.
  const bool guard = object().name().find("vork") != std::string::npos;
  if (SceneObject* skeleton = object().FindChild(guard ? "mtf_skeleton" : "classd_skeleton")) {
    skeleton->SetActive(false);
  }
  if (AudioSource* source = auds.get()) source->SetEnabled(false);
}

// The grunts and footsteps of hundreds of staff would each search the bank; one look per name.
const AudioClipPtr& VorkScript::Clip(ClipCache& cache, const std::string& name) {
  // `looked` also remembers a failed search: a missing clip returns null again without a new
  // search or log entry until the name changes. The result refers into the cache, so a later call
  // with another name replaces it.
  if (cache.looked && cache.name == name) return cache.clip;
  cache.name = name;
  cache.looked = true;
  cache.clip = FindClip(name);
  if (!cache.clip) LogError("VorkScript: the sound bank has no clip \"" + name + "\"");
  return cache.clip;
}

}  // namespace vork
