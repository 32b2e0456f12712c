#include "platform/physics/physics_world.h"

#include <cmath>

#include "platform/core/error_log.h"
#include "platform/physics/collider.h"
#include "platform/physics/detail/world_state.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

using physics_detail::ToBt;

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

PhysicsWorld::~PhysicsWorld() = default;

Vector3 PhysicsWorld::gravity() const {
  return physics_detail::FromBt(state_->gravity);
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
  if (!gravity.IsFinite()) {
    LogError("physics: non-finite gravity refused");
    return;
  }
  state_->gravity = ToBt(gravity);
  state_->world.setGravity(state_->gravity);
  for (auto& b : state_->bodies) {
    if (b->body && b->gravity && !b->kinematic) b->body->setGravity(state_->gravity);
  }
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool enabled) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
    LogError("physics: layer pair " + std::to_string(a) + ", " + std::to_string(b) +
             " refused (layers are 0 to 31)");
    return;
  }
  auto& rows = state_->layer_rows;
  const std::uint32_t before_a = rows[a], before_b = rows[b];
  if (enabled) {
    rows[a] |= physics_detail::LayerBit(b);
    rows[b] |= physics_detail::LayerBit(a);
  } else {
    rows[a] &= ~physics_detail::LayerBit(b);
    rows[b] &= ~physics_detail::LayerBit(a);
  }
  if (rows[a] != before_a || rows[b] != before_b) state_->matrix_dirty = true;
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
  return (state_->layer_rows[a] & physics_detail::LayerBit(b)) != 0;
}

void PhysicsWorld::SyncTransforms() {
  state_->FullSync();
}

bool PhysicsWorld::CheckSphere(Vector3 centre, float radius, std::uint32_t mask) {
  if (!QueryUsable("CheckSphere", centre, radius)) return false;
  return state_->CheckSphere(ToBt(centre), radius, mask);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 centre, float radius,
                                                   std::uint32_t mask) {
  if (!QueryUsable("OverlapSphere", centre, radius)) return {};
  return state_->OverlapSphere(ToBt(centre), radius, mask);
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(Vector3 origin, float radius, Vector3 direction,
                                                    float distance, std::uint32_t mask) {
  if (!QueryUsable("SphereCastAll", origin, radius, distance) || !direction.IsFinite()) return {};
  return state_->SphereCastAll(ToBt(origin), radius, ToBt(direction), distance, mask);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float distance,
                                                std::uint32_t mask) {
  if (!QueryUsable("Raycast", origin, 0, distance) || !direction.IsFinite()) return std::nullopt;
  return state_->RaycastFiltered(ToBt(origin), ToBt(direction), distance, mask, nullptr);
}

PhysicsWorld::Stats PhysicsWorld::stats() const {
  Stats stats;
  stats.colliders = static_cast<int>(state_->colliders.size());
  for (const auto& c : state_->colliders) stats.live_colliders += c->live ? 1 : 0;
  stats.bodies = static_cast<int>(state_->bodies.size());
  for (const auto& b : state_->bodies) stats.simulated_bodies += b->in_world ? 1 : 0;
  stats.joints = static_cast<int>(state_->joints.size());
  for (const auto& j : state_->joints) stats.connected_joints += j->constraint ? 1 : 0;
  return stats;
}

void PhysicsWorld::FixedStep(float dt) {
  state_->Step(dt);
}

}  // namespace vork
