/*
 * Throws short-lived bits out of an impact and moves them by hand each frame. Start derives a seed
 * for each kind from the root's position, Throw creates a child object per bit, and Update ages
 * them on one shared clock and hands the living ones to Fly, which moves, scales and turns them.
 * The template makers fill `bits` from looks built once. `bits` must be filled before Start and
 * left unchanged afterwards, because the flying bits point into it.
 */
#include "content/effects/impact_burst.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/effects/effect_noise.h"
#include "platform/engine/engine.h"
#include "platform/math/quaternion.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"

namespace vork {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180;

// A direction within `cone` degrees of +z, spread evenly over the cap of the sphere.
Vector3 InCone(EffectNoise& noise, float cone) {
  const float lowest = std::cos(cone * kDegToRad);
  // Drawing the cosine evenly, rather than the angle, is what spreads the directions evenly by
  // area: with a cone of 60 degrees `lowest` is 0.5, and a draw of 0.5 gives a cosine of 0.75,
  // about 41 degrees off the axis.
  const float cos_theta = 1 - noise.Unit() * (1 - lowest);
  // Rounding could leave a tiny negative number under the root, which would give NaN.
  const float sin_theta = std::sqrt(std::max(0.0f, 1 - cos_theta * cos_theta));
  const float phi = noise.Range(0, 2 * std::numbers::pi_v<float>);
  return {sin_theta * std::cos(phi), sin_theta * std::sin(phi), cos_theta};
}

}  // namespace

void ImpactBurst::Describe(TypeBuilder<ImpactBurst>& type) {
  type.Field("lifetime", &ImpactBurst::lifetime)
      .Field("flashTime", &ImpactBurst::flashTime)
      .Operation("bitCount", &ImpactBurst::QueryBitCount);
}

std::int32_t ImpactBurst::bitCount() const {
  std::int32_t count = 0;
  // A bit whose life has ended stays in the list with an empty reference, so the list's length is
  // not the count.
  for (const Bit& bit : flying_) count += bit.object ? 1 : 0;
  return count;
}

void ImpactBurst::Start() {
  const std::uint32_t seed = EffectSeedOf(object().position());
  for (std::size_t i = 0; i < bits.size(); ++i) {
    // The offset gives each kind its own sequence; from one common seed, the sparks and the dust
    // would start on the same draws.
    Throw(bits[i], seed + static_cast<std::uint32_t>(i) * 7919u);
  }
  scene().Destroy(object(), lifetime);
}

void ImpactBurst::Throw(const ImpactBits& kind, std::uint32_t seed) {
  EffectNoise noise(seed);
  const Quaternion turn = object().rotation();
  for (int i = 0; i < kind.count; ++i) {
    SceneObject& piece = scene().CreateObject("bit", &object());
    piece.SetLocalPosition(Vector3::Zero());
    piece.AddComponent<MeshRenderer>(kind.mesh, std::vector{kind.material});
    Bit bit;
    bit.object = &piece;
    // InCone works around +z, so the root's rotation carries the direction onto the impact's
    // forward axis in world space, where Fly moves the bit.
    bit.velocity = turn * InCone(noise, kind.cone) * noise.Range(kind.speedLow, kind.speedHigh);
    bit.life = noise.Range(kind.lifeLow, kind.lifeHigh);
    bit.size = noise.Range(kind.sizeLow, kind.sizeHigh);
    bit.kind = &kind;
    // A step of zero time moves nothing but sets the starting scale and heading before the first
    // Update. Fly divides by `life`, which must therefore be above zero.
    Fly(bit, 0);
    flying_.push_back(bit);
  }
}

// The bits fly on their own, without the physics: a corridor full of guards firing must stay
// cheap.
void ImpactBurst::Update() {
  const float dt = engine().time().deltaTime();
  age_ += dt;
  if (Light* flash = object().GetComponent<Light>(); flash && age_ >= flashTime) {
    flash->SetEnabled(false);
  }
  for (Bit& bit : flying_) {
    SceneObject* piece = bit.object.get();
    if (!piece) continue;
    if (age_ >= bit.life) {
      scene().Destroy(*piece);
      bit.object = nullptr;
      continue;
    }
    Fly(bit, dt);
  }
}

void ImpactBurst::Fly(Bit& bit, float dt) const {
  SceneObject& piece = *bit.object;
  const ImpactBits& kind = *bit.kind;
  bit.velocity.y -= kind.gravity * dt;
  // Clamped so that a long frame stops the bit instead of reversing it: with a drag of 2.5 and a
  // dt of 0.5 the bare factor would be -0.25.
  bit.velocity = bit.velocity * std::max(0.0f, 1 - kind.drag * dt);
  piece.SetPosition(piece.position() + bit.velocity * dt);
  const float through = std::min(age_ / bit.life, 1.0f);
  // Goes in a straight line from 1 to `growth` times the starting size: with a growth of 3.2, a
  // bit halfway through its life is 2.1 times as large.
  const float size = bit.size * (1 + (kind.growth - 1) * through);
  piece.SetLocalScale({size, size, size});
  // A zero velocity has no direction to look along.
  if (kind.stretch && bit.velocity != Vector3::Zero()) {
    piece.SetRotation(Quaternion::LookRotation(bit.velocity));
  }
}

namespace {

struct ImpactLooks {
  ImpactBits sparks;
  ImpactBits dust;
  ImpactBits drops;
  ImpactBits mist;
};

// Shared by every impact: one mesh and one material per kind of bit.
const ImpactLooks& Looks() {
  static const ImpactLooks looks = [] {
    ImpactLooks made;
    // Sparks streak out fast and fall; dust hangs, drifts up a little and spreads.
    made.sparks = {.mesh = ShareMesh(MakeBox({0.018f, 0.018f, 0.14f})),
                   .material = MakeMaterial({1, 0.85f, 0.45f}, {1, 0.75f, 0.3f}),
                   .count = 9,
                   .speedLow = 4,
                   .speedHigh = 9,
                   .cone = 65,
                   .gravity = 9.81f,
                   .drag = 0.5f,
                   .lifeLow = 0.15f,
                   .lifeHigh = 0.35f,
                   .sizeLow = 0.8f,
                   .sizeHigh = 1.2f,
                   .growth = 0.6f,
                   .stretch = true};
    // The upward pull of 0.3 against a drag of 2.5 makes the rise settle towards 0.3 / 2.5 = 0.12
    // units/s.
    made.dust = {.mesh = ShareMesh(MakeSphere(0.07f, 8, 5)),
                 .material = MakeMaterial({0.62f, 0.6f, 0.56f, 0.55f}, {0.08f, 0.08f, 0.08f}),
                 .count = 6,
                 .speedLow = 0.4f,
                 .speedHigh = 1.4f,
                 .cone = 50,
                 .gravity = -0.3f,
                 .drag = 2.5f,
                 .lifeLow = 0.6f,
                 .lifeHigh = 0.95f,
                 .sizeLow = 0.8f,
                 .sizeHigh = 1.3f,
                 .growth = 3.2f};
    // Blood spurts in heavy drops under a short red mist.
    made.drops = {.mesh = ShareMesh(MakeSphere(0.035f, 6, 4)),
                  .material = MakeMaterial({0.5f, 0.02f, 0.02f}, {0.14f, 0, 0}),
                  .count = 10,
                  .speedLow = 2,
                  .speedHigh = 5,
                  .cone = 70,
                  .gravity = 9.81f,
                  .drag = 0.3f,
                  .lifeLow = 0.35f,
                  .lifeHigh = 0.6f,
                  .sizeLow = 0.8f,
                  .sizeHigh = 1.4f,
                  .growth = 0.8f};
    made.mist = {.mesh = ShareMesh(MakeSphere(0.09f, 8, 5)),
                 .material = MakeMaterial({0.6f, 0.04f, 0.04f, 0.45f}, {0.1f, 0, 0}),
                 .count = 4,
                 .speedLow = 0.3f,
                 .speedHigh = 0.9f,
                 .cone = 40,
                 .drag = 3,
                 .lifeLow = 0.3f,
                 .lifeHigh = 0.45f,
                 .sizeLow = 0.8f,
                 .sizeHigh = 1.2f,
                 .growth = 2.6f};
    return made;
  }();
  return looks;
}

}  // namespace

TemplateRef MakeHitConcreteTemplate() {
  return Template::Make("hitConcrete", [](SceneObject& root) {
    Light& flash = root.AddComponent<Light>();
    flash.color = {1, 0.75f, 0.4f, 1};
    flash.intensity = 2.5f;
    flash.range = 2.5f;
    ImpactBurst& burst = root.AddComponent<ImpactBurst>();
    // Just outlasts the dust, whose longest life is 0.95 s.
    burst.lifetime = 1;
    burst.flashTime = 0.05f;
    burst.bits = {Looks().sparks, Looks().dust};
  });
}

TemplateRef MakeHitVorkTemplate() {
  return Template::Make("hitVork", [](SceneObject& root) {
    ImpactBurst& burst = root.AddComponent<ImpactBurst>();
    burst.lifetime = 0.7f;
    burst.bits = {Looks().drops, Looks().mist};
  });
}

}  // namespace vork
