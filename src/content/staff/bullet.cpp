#include "content/staff/bullet.h"

#include "content/effects/impact_burst.h"
#include "content/sounds/sound_bank.h"
#include "personnel/bullet_script.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"

namespace vork {
namespace {

constexpr float kTipRadius = 0.05f;        // (units) of the ball the physics sweeps
constexpr float kTracerLength = 0.7f;      // (units) of the streak behind the tip
constexpr float kTracerThickness = 0.03f;  // (units)

// The streak runs from the tip backwards, so it never shows ahead of where the bullet is.
MeshRef TracerMesh() {
  Mesh streak = MakeBox({kTracerThickness, kTracerThickness, kTracerLength});
  for (Vector3& corner : streak.positions) corner.z -= kTracerLength / 2;
  return ShareMesh(std::move(streak));
}

struct BulletLook {
  MeshRef tracer = TracerMesh();
  MaterialRef glow = MakeMaterial({1, 0.95f, 0.75f}, {1, 0.88f, 0.5f});
};

// One tracer mesh and one material for every bullet of the game.
const BulletLook& Look() {
  static const BulletLook look;
  return look;
}

void AddBody(SceneObject& root) {
  SphereCollider& tip = root.AddComponent<SphereCollider>();
  tip.radius = kTipRadius;
  Rigidbody& body = root.AddComponent<Rigidbody>();
  body.isKinematic = true;
  body.useGravity = false;
  body.continuousCollision = true;
}

void AddGlow(SceneObject& root) {
  root.AddComponent<MeshRenderer>(Look().tracer, std::vector{Look().glow});
  Light& light = root.AddComponent<Light>();
  light.color = {1, 0.8f, 0.45f, 1};
  light.intensity = 1.2f;
  light.range = 2.5f;
}

}  // namespace

TemplateRef MakeBulletTemplate() {
  return Template::Make("bullet", [hit_concrete = MakeHitConcreteTemplate(),
                                   hit_vork = MakeHitVorkTemplate()](SceneObject& root) {
    root.SetLayer(kIgnoreRaycastLayer);
    AddGlow(root);
    AudioSource& audio = root.AddComponent<AudioSource>();
    audio.SetSpatialBlend(1);
    AddBody(root);
    BulletScript& bullet = root.AddComponent<BulletScript>();
    bullet.hitConcrete = hit_concrete;
    bullet.hitVork = hit_vork;
    bullet.auds = &audio;
    bullet.concreteHit = GameSounds().bullet_hit_wall;
    bullet.vorkHit = GameSounds().bullet_hit_creature;
  });
}

}  // namespace vork
