/*
 * Puts the physics of one scene together from its parts and fixes the order in which they are
 * called. Adding and removing components goes through the registry, which owns the slots, while
 * the body and collider parts bring those slots in step with the scene. Changes are polled first
 * and flushed at the end of a call. A step reads the scene, simulates, writes poses back and tells
 * the listeners last.
 */
#include "platform/physics/detail/world_state.h"

#include "platform/physics/detail/component_links.h"
#include "platform/scene/scene.h"

namespace vork::physics_detail {

// Members are built in the order the class declares them, and each part is handed only siblings
// that are already built. Reordering the declarations would break this.
WorldState::WorldState(Scene& scene)
    : registry_(*this),
      joints_(*this, bullet_, registry_),
      bodies_(bullet_, layers_, registry_, joints_, sweeps_),
      colliders_(bullet_, layers_, lists_, sweeps_, registry_, bodies_),
      sync_(scene, layers_, lists_, registry_, joints_, bodies_, colliders_),
      scan_(bullet_, lists_, colliders_),
      queries_(sync_, scan_),
      caster_(scan_),
      contacts_(bullet_, layers_, sweeps_, registry_, sync_, caster_),
      moves_(layers_, sync_, bodies_, colliders_, queries_, caster_) {}

WorldState::~WorldState() {
  // Constraints before the bodies they hold, bodies and objects before their shapes; and the
  // components, destroyed after this world at scene teardown, must not call back into it.
  joints_.DetachAll();
  registry_.DetachAll(bullet_.dynamics());
}

void WorldState::AddCollider(Collider& collider) {
  if (Links::Linked(collider)) return;
  ColliderSlot& c = registry_.Add(collider);
  bodies_.BeginPass();
  colliders_.Poll(c, false);
  bodies_.Flush();
}

// The other parts let go of the slot while it still exists; the registry drops it last.
void WorldState::RemoveCollider(Collider& collider) {
  ColliderSlot* c = registry_.SlotOf(collider);
  if (!c) return;
  colliders_.SetDead(*c);
  colliders_.RemoveStatic(*c);
  colliders_.Forget(*c);
  registry_.Remove(*c);
}

void WorldState::AddBody(Rigidbody& rigidbody) {
  if (Links::Linked(rigidbody)) return;
  // Registered before the loop, so that FindOwner can already answer with the new body.
  BodySlot& b = registry_.Add(rigidbody);
  // Colliders below that belonged to a farther body (or to none) now belong to this one.
  for (Collider* collider : rigidbody.object().GetComponentsInChildren<Collider>(true)) {
    ColliderSlot* c = registry_.SlotOf(*collider);
    if (!c || c->mover) continue;
    BodySlot* owner = registry_.FindOwner(*collider);
    if (owner != c->body) colliders_.Rebind(*c, owner);
  }
  if (Links::HasPush(rigidbody)) bodies_.NotePush(b);
  bodies_.BeginPass();
  bodies_.Poll(b);
  bodies_.Queue(b);
  bodies_.Flush();
}

void WorldState::RemoveBody(Rigidbody& rigidbody) {
  BodySlot* b = registry_.SlotOf(rigidbody);
  if (!b) return;
  joints_.ForgetBody(*b);  // joints first, whatever is destroyed next
  bodies_.TakeOut(*b);
  // Copied because the list is still needed after the body's slot is gone.
  const std::vector<ColliderSlot*> orphans = b->colliders;
  for (ColliderSlot* c : orphans) {
    if (c->live) colliders_.SetDead(*c);
  }
  bodies_.Forget(*b);
  registry_.Remove(*b);
  // Runs after the registry has dropped the body, so the search finds the next body further up, or
  // none.
  for (ColliderSlot* c : orphans) colliders_.Rebind(*c, registry_.FindOwner(*c->collider));
  bodies_.Flush();
}

void WorldState::AddJoint(CharacterJoint& joint) {
  joints_.Add(joint);
}

void WorldState::RemoveJoint(CharacterJoint& joint) {
  joints_.Remove(joint);
}

// Brings this one body and its colliders up to date first, so that fields set since the last step
// count. An unregistered body, or one with no Bullet body, answers with its object's position.
Vector3 WorldState::CenterOfMass(const Rigidbody& rigidbody) {
  BodySlot* b = registry_.SlotOf(rigidbody);
  if (!b) return rigidbody.object().position();
  bodies_.BeginPass();
  bodies_.Poll(*b);
  // Loops over a copy, so a change to the body's list during polling cannot upset the iteration.
  for (ColliderSlot* c : std::vector<ColliderSlot*>(b->colliders)) colliders_.Poll(*c, false);
  bodies_.Flush();
  if (!b->body) return rigidbody.object().position();
  return FromBt(b->body->getWorldTransform().getOrigin());
}

int WorldState::MoveCharacter(CharacterMover& mover, Vector3 displacement) {
  ColliderSlot* self = registry_.SlotOf(mover);
  // An unregistered mover does not move and reports no collision.
  if (!self) return kCollidedNone;
  return moves_.Move(mover, *self, displacement);
}

void WorldState::SetGravity(const btVector3& gravity) {
  bullet_.SetGravity(gravity);
  for (const auto& b : registry_.bodies()) {
    // Each btRigidBody keeps its own gravity, so existing ones are told here; those with gravity
    // switched off or kinematic keep what they have.
    if (b->body && b->gravity && !b->kinematic) b->body->setGravity(gravity);
  }
}

PhysicsWorld::Stats WorldState::stats() const {
  PhysicsWorld::Stats stats;
  stats.colliders = static_cast<int>(registry_.colliders().size());
  for (const auto& c : registry_.colliders()) stats.live_colliders += c->live ? 1 : 0;
  stats.bodies = static_cast<int>(registry_.bodies().size());
  for (const auto& b : registry_.bodies()) stats.simulated_bodies += b->in_world ? 1 : 0;
  stats.joints = joints_.count();
  stats.connected_joints = joints_.connected();
  return stats;
}

void WorldState::Step(float dt) {
  bodies_.BeginStepSync();
  sync_.Full();
  bodies_.EndStepSync(!sweeps_.empty());  // the sweeps below look at the boxes first
  bodies_.ApplyPushes();
  // Contact collection opens before the sweeps, because swept contacts come ahead of the
  // simulation and manifold contacts after it.
  contacts_.BeginStep();
  contacts_.CollectSwept();
  bullet_.dynamics().stepSimulation(dt, 0, dt);
  bodies_.WriteBack();
  contacts_.CollectManifolds();
  contacts_.CollectStill();
  contacts_.Dispatch();
}

}  // namespace vork::physics_detail
