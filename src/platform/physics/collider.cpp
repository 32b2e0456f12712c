/*
 * Keeps a collider registered with the scene's physics from Created until OnDestroy or the
 * destructor, and finds the body it belongs to.
 */
#include "platform/physics/collider.h"

#include <atomic>

#include "platform/physics/detail/world_state.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

// Atomic, so colliders made on different threads still get distinct numbers.
std::atomic<std::uint64_t> next_collider_order{0};

}  // namespace

Collider::Collider() : creation_order_(next_collider_order.fetch_add(1)) {}

Collider::~Collider() {
  if (world_) world_->RemoveCollider(*this);
}

void Collider::Created() {
  scene().Service<PhysicsWorld>().state().AddCollider(*this);
}

void Collider::OnDestroy() {
  if (world_) world_->RemoveCollider(*this);
}

void Collider::Resync() {
  if (world_ && slot_) world_->ResyncCollider(*slot_);
}

Rigidbody* Collider::attachedRigidbody() const {
  // Once there is a slot its answer is final: no body means static, without a search of the
  // parents.
  if (slot_) return slot_->body ? slot_->body->rigidbody : nullptr;
  for (const SceneObject* up = &object(); up; up = up->parent()) {
    if (Rigidbody* body = up->GetComponent<Rigidbody>()) return body;
  }
  return nullptr;
}

SceneObject& Collider::bodyObject() const {
  Rigidbody* body = attachedRigidbody();
  return body ? body->object() : object();
}

}  // namespace vork
