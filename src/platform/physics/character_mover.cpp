#include "platform/physics/character_mover.h"

#include <utility>
#include <vector>

#include "platform/physics/detail/world_state.h"
#include "platform/scene/refusal.h"
#include "platform/scene/scene.h"

namespace vork {

int CharacterMover::Move(Vector3 displacement) {
  if (!displacement.IsFinite()) {
    Refuse(*this, "non-finite displacement refused");
    return kCollidedNone;
  }
  physics_detail::WorldState* world = world_state();
  if (!world) return kCollidedNone;  // not in the physics (switched off or not created yet)
  return world->MoveCharacter(*this, displacement);
}

bool CharacterMover::Warp(Vector3 position) {
  if (!position.IsFinite()) {
    Refuse(*this, "cannot warp to a non-finite position");
    return false;
  }
  // Out of the physics while they jump and back in where they land, so the jump is not taken
  // for a fast move that sweeps (and reports) whatever lies between.
  std::vector<std::pair<Collider*, bool>> carried;
  for (Collider* collider : object().GetComponentsInChildren<Collider>()) {
    if (collider->attachedRigidbody()) continue;  // a body's own motion is the body's
    carried.emplace_back(collider, collider->enabled());
    collider->SetEnabled(false);
    collider->Resync();
  }
  object().SetPosition(position);
  for (auto [collider, was_enabled] : carried) {
    collider->SetEnabled(was_enabled);
    collider->Resync();
  }
  grounded_ = false;
  last_motion_ = {};
  return true;
}

ColliderGeometry CharacterMover::geometry() const {
  ColliderGeometry g;
  g.kind = ColliderKind::kCapsule;
  g.center = center;
  g.radius = radius;
  g.height = height;
  g.direction = 1;
  return g;
}

void CharacterMover::Describe(TypeBuilder<CharacterMover>& t) {
  t.Field("center", &CharacterMover::center)
      .Field("radius", &CharacterMover::radius)
      .Field("height", &CharacterMover::height)
      .Field("skinWidth", &CharacterMover::skinWidth)
      .Field("stepOffset", &CharacterMover::stepOffset)
      .Field("slopeLimit", &CharacterMover::slopeLimit)
      .Field("isTrigger", &CharacterMover::isTrigger)
      .Operation("Move", &CharacterMover::Move)
      .Operation("IsGrounded", &CharacterMover::isGrounded);
}

}  // namespace vork
