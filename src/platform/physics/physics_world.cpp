/*
 * Guards the physics state behind argument checks and converts between the engine's vectors and
 * Bullet's. Unusable input never reaches WorldState: setters leave the old value in place, and
 * queries answer as if nothing was hit.
 */
#include "platform/physics/physics_world.h"

#include <cmath>

#include "platform/core/error_log.h"
#include "platform/physics/collider.h"
#include "platform/physics/detail/world_state.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

using physics_detail::ToBt;

// Distance is tested only for NaN, so an infinite one passes as an unlimited cast. The direction
// is not covered here; the casts check it themselves and refuse it without a log line.
bool QueryUsable(const char* query, Vector3 point, float radius, float distance = 0) {
  if (point.IsFinite() && std::isfinite(radius) && !std::isnan(distance)) return true;
  LogError(std::string("physics query ") + query + ": non-finite position or size refused");
  return false;
}

}  // namespace

SceneObject& RaycastHit::object() const {
  return collider->object();
}
SceneObject& RaycastHit::bodyObject() const {
  return collider->bodyObject();
}

PhysicsWorld::PhysicsWorld(Scene& scene)
    : state_(std::make_unique<physics_detail::WorldState>(scene)) {}

// Defined here because deleting the state through unique_ptr needs the complete WorldState type.
PhysicsWorld::~PhysicsWorld() = default;

Vector3 PhysicsWorld::gravity() const {
  return physics_detail::FromBt(state_->gravity());
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
  if (!gravity.IsFinite()) {
    LogError("physics: non-finite gravity refused");
    return;
  }
  state_->SetGravity(ToBt(gravity));
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool enabled) {
  // The layers index rows and bits of a 32-layer matrix, so the range is checked before either is
  // used.
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
    LogError("physics: layer pair " + std::to_string(a) + ", " + std::to_string(b) +
             " refused (layers are 0 to 31)");
    return;
  }
  state_->layers().Set(a, b, enabled);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  // An unknown layer collides with nothing, and asking about one is not logged, unlike setting it.
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
  return state_->layers().Collide(a, b);
}

void PhysicsWorld::SyncTransforms() {
  state_->SyncAll();
}

bool PhysicsWorld::CheckSphere(Vector3 centre, float radius, std::uint32_t mask) {
  if (!QueryUsable("CheckSphere", centre, radius)) return false;
  return state_->queries().CheckSphere(ToBt(centre), radius, mask);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 centre, float radius,
                                                   std::uint32_t mask) {
  if (!QueryUsable("OverlapSphere", centre, radius)) return {};
  return state_->queries().OverlapSphere(ToBt(centre), radius, mask);
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(Vector3 origin, float radius, Vector3 direction,
                                                    float distance, std::uint32_t mask) {
  if (!QueryUsable("SphereCastAll", origin, radius, distance) || !direction.IsFinite()) return {};
  return state_->queries().SphereCastAll(ToBt(origin), radius, ToBt(direction), distance, mask);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float distance,
                                                std::uint32_t mask) {
  // A ray has no radius, so 0 is passed to satisfy the size check.
  if (!QueryUsable("Raycast", origin, 0, distance) || !direction.IsFinite()) return std::nullopt;
  return state_->queries().Raycast(ToBt(origin), ToBt(direction), distance, mask);
}

PhysicsWorld::Stats PhysicsWorld::stats() const {
  return state_->stats();
}

void PhysicsWorld::FixedStep(float dt) {
  state_->Step(dt);
}

}  // namespace vork
