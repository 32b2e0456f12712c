#include "content/effects/blood_spatter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>

#include "content/effects/blood_pictures.h"
#include "content/effects/effect_noise.h"
#include "content/layers.h"
#include "platform/engine/engine.h"
#include "platform/math/quaternion.h"
#include "platform/physics/physics_queries.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"

namespace vork {
namespace {

constexpr int kDrops = 12;
constexpr float kDropRadius = 0.04f;    // (units, before the spatter's scale)
constexpr float kDropSpeedLow = 1.5f;   // (world units / s)
constexpr float kDropSpeedHigh = 4.0f;  // (world units / s)
constexpr float kGravity = 9.81f;       // (world units / s²)
constexpr int kWallRays = 6;            // directions searched for walls, evenly round
constexpr float kWallRayDip = 0.15f;    // the rays lean down this much per unit across
constexpr int kMostWallStains = 3;
constexpr float kPoolSize = 1.7f;         // (units, before the spatter's scale)
constexpr float kSplashSize = 1.1f;       // (units, before the spatter's scale)
constexpr float kStainLift = 0.012f;      // (world units) off the surface, against flicker
constexpr float kStainLiftStep = 0.004f;  // (world units) more for each later stain

struct SpatterLook {
  MaterialRef pool;
  MaterialRef splash;
  MaterialRef drop;
  MeshRef plane = ShareMesh(MakePlane(1, 1));
  MeshRef ball = ShareMesh(MakeSphere(kDropRadius, 8, 5));
};

// Blood is dark and wet; a faint glow of its own keeps it red in the facility's dim corridors.
const SpatterLook& Look() {
  static const SpatterLook look = [] {
    SpatterLook made;
    const Color blood{0.62f, 0.03f, 0.03f, 0.98f};
    const Color glow{0.12f, 0, 0, 1};
    made.pool = MakeMaterial(blood, glow, BloodPoolPicture());
    made.splash = MakeMaterial(blood, glow, BloodSplashPicture());
    made.drop = MakeMaterial({0.55f, 0.03f, 0.03f, 1}, glow);
    return made;
  }();
  return look;
}

// A tangent of the surface: on a wall the one pointing up it, so that drips run down.
Vector3 UpTheSurface(Vector3 normal) {
  const Vector3 along = Vector3::Up() - normal * Vector3::Dot(Vector3::Up(), normal);
  if (along.SqrLength() > 1e-4f) return along.Normalized();
  return Vector3::Forward();
}

}  // namespace

void BloodSpatter::Describe(TypeBuilder<BloodSpatter>& type) {
  type.Field("surfaces", &BloodSpatter::surfaces)
      .Field("wallReach", &BloodSpatter::wallReach)
      .Field("floorReach", &BloodSpatter::floorReach)
      .Field("stainLifetime", &BloodSpatter::stainLifetime)
      .Field("dropLifetime", &BloodSpatter::dropLifetime)
      .Operation("stainCount", &BloodSpatter::QueryStainCount);
}

void BloodSpatter::Start() {
  const std::uint32_t seed = EffectSeedOf(object().position());
  LayStains(seed);
  ThrowDrops(seed);
  scene().Destroy(object(), stainLifetime);
}

void BloodSpatter::LayStains(std::uint32_t seed) {
  const auto mask = static_cast<std::uint32_t>(surfaces);
  const Vector3 from = object().position();
  if (const auto floor = Raycast(scene(), from, -Vector3::Up(), floorReach, mask)) {
    LayStain(floor->point, floor->normal, true, seed);
    floorHeight_ = floor->point.y;
  }
  EffectNoise scatter(seed);
  const float first = scatter.Range(0, 2 * std::numbers::pi_v<float>);
  int splashed = 0;
  for (int ray = 0; ray < kWallRays && splashed < kMostWallStains; ++ray) {
    const float angle = first + 2 * std::numbers::pi_v<float> * static_cast<float>(ray) / kWallRays;
    const Vector3 across(std::sin(angle), -kWallRayDip, std::cos(angle));
    const auto wall = Raycast(scene(), from, across.Normalized(), wallReach, mask);
    // Only upright surfaces: a ray that reaches the floor has already had its pool.
    if (!wall || std::abs(wall->normal.y) > 0.5f) continue;
    LayStain(wall->point, wall->normal, false, seed + static_cast<std::uint32_t>(ray) + 1);
    ++splashed;
  }
}

void BloodSpatter::LayStain(Vector3 point, Vector3 normal, bool pool, std::uint32_t seed) {
  EffectNoise scatter(seed);
  SceneObject& stain = scene().CreateObject(pool ? "pool" : "splash", &object());
  const float lift = kStainLift + kStainLiftStep * static_cast<float>(stains_.size());
  const Quaternion flat = Quaternion::LookRotation(UpTheSurface(normal), normal);
  // A pool may lie any way round; a splash keeps its drips running down the wall.
  const float spin = pool ? scatter.Range(0, 360) : scatter.Range(-15, 15);
  stain.SetPositionAndRotation(point + normal * lift, Quaternion::AngleAxis(spin, normal) * flat);
  const float size = (pool ? kPoolSize : kSplashSize) * scatter.Range(0.8f, 1.2f);
  stain.SetLocalScale({size, 1, size});
  stain.AddComponent<MeshRenderer>(Look().plane, std::vector{pool ? Look().pool : Look().splash});
  stains_.push_back(&stain);
}

void BloodSpatter::ThrowDrops(std::uint32_t seed) {
  EffectNoise scatter(seed ^ 0x5bd1e995u);
  for (int i = 0; i < kDrops; ++i) {
    SceneObject& drop = scene().CreateObject("drop", &object());
    drop.SetLocalPosition(Vector3::Zero());
    drop.AddComponent<MeshRenderer>(Look().ball, std::vector{Look().drop});
    const float angle = scatter.Range(0, 2 * std::numbers::pi_v<float>);
    const float rise = scatter.Range(-0.3f, 0.9f);
    const Vector3 heading = Vector3(std::sin(angle), rise, std::cos(angle)).Normalized();
    drops_.push_back({&drop, heading * scatter.Range(kDropSpeedLow, kDropSpeedHigh)});
  }
}

// The drops fly on their own, without the physics: a hundred deaths at once must stay cheap.
void BloodSpatter::Update() {
  if (drops_.empty()) return;
  const float dt = engine().time().deltaTime();
  flown_ += dt;
  for (Drop& drop : drops_) {
    SceneObject* object = drop.object.get();
    if (!object) continue;
    drop.velocity.y -= kGravity * dt;
    Vector3 at = object->position() + drop.velocity * dt;
    // A drop that reaches the floor stays where it lands.
    if (at.y < floorHeight_ + kDropRadius) {
      at.y = floorHeight_ + kDropRadius;
      drop.velocity = Vector3::Zero();
    }
    object->SetPosition(at);
  }
  if (flown_ < dropLifetime) return;
  for (const Drop& drop : drops_) {
    if (SceneObject* object = drop.object.get()) scene().Destroy(*object);
  }
  drops_.clear();
}

TemplateRef MakeSpatterTemplate() {
  NameGameLayers();
  return Template::Make("spatter", [](SceneObject& root) {
    BloodSpatter& blood = root.AddComponent<BloodSpatter>();
    blood.surfaces = static_cast<std::int32_t>(
        (std::uint32_t{1} << kDefaultLayer) | (std::uint32_t{1} << kDoorLayer) |
        (std::uint32_t{1} << kBreakableWallLayer) | (std::uint32_t{1} << kBreakableDoorLayer));
  });
}

}  // namespace vork
