#pragma once

// One scene's physics, made of the parts below, each owning its own state; this is what the
// components and PhysicsWorld talk to. Inside the physics facility only; nothing outside
// includes Bullet.
//
//   BulletWorld       the Bullet world and what it is made of
//   LayerMatrix       which layers collide
//   LayerLists        the live and the lately changed colliders of each layer
//   Sweeps            colliders moved by their transforms, to be swept for contacts
//   ColliderRegistry  the records of colliders and bodies, and which body holds which collider
//   JointSet          the ragdoll joints and their constraints
//   BodySync          rigid bodies in step with the scene: rebuilt, placed, written back
//   ColliderSync      colliders in step with the scene: read, shaped, placed
//   SceneSync         when the scene is read: before steps and queries
//   ColliderScan      the colliders near a box or along a ray, as they are now
//   Queries           ball and ray queries
//   ShapeCaster       sweeps and overlaps of whole shapes
//   ContactCollector  the contacts of a step and their listeners
//   CharacterMoves    the character mover's collide-and-slide

#include "platform/physics/detail/body_sync.h"
#include "platform/physics/detail/bullet_world.h"
#include "platform/physics/detail/character_move.h"
#include "platform/physics/detail/collider_registry.h"
#include "platform/physics/detail/collider_scan.h"
#include "platform/physics/detail/collider_sync.h"
#include "platform/physics/detail/contact_collector.h"
#include "platform/physics/detail/joint_set.h"
#include "platform/physics/detail/layer_lists.h"
#include "platform/physics/detail/layer_matrix.h"
#include "platform/physics/detail/queries.h"
#include "platform/physics/detail/scene_sync.h"
#include "platform/physics/detail/shape_caster.h"
#include "platform/physics/detail/sweeps.h"
#include "platform/physics/physics_world.h"

namespace vork {
class Scene;
}

namespace vork::physics_detail {

struct WorldState {
 public:
  /// The components' private links to the world (component_links.h).
  struct Links;

  explicit WorldState(Scene& scene);
  ~WorldState();
  WorldState(const WorldState&) = delete;
  WorldState& operator=(const WorldState&) = delete;

  // The components come and go.
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void AddBody(Rigidbody& rigidbody);
  void RemoveBody(Rigidbody& rigidbody);
  void AddJoint(CharacterJoint& joint);
  void RemoveJoint(CharacterJoint& joint);

  // What the components ask of it.
  /// The collider's fields were set: read it now instead of at the next step or query.
  void ResyncCollider(ColliderSlot& c) { sync_.Resync(c); }
  /// The body was pushed: the push is applied at the next step.
  void NotePush(BodySlot& b) { bodies_.NotePush(b); }
  Vector3 CenterOfMass(const Rigidbody& rigidbody);
  int MoveCharacter(CharacterMover& mover, Vector3 displacement);

  // What PhysicsWorld asks of it.
  btVector3 gravity() const { return bullet_.gravity(); }
  void SetGravity(const btVector3& gravity);
  LayerMatrix& layers() { return layers_; }
  const LayerMatrix& layers() const { return layers_; }
  void SyncAll() { sync_.Full(); }
  Queries& queries() { return queries_; }
  PhysicsWorld::Stats stats() const;
  void Step(float dt);

 private:
  BulletWorld bullet_;
  LayerMatrix layers_;
  LayerLists lists_;
  Sweeps sweeps_;
  ColliderRegistry registry_;
  JointSet joints_;
  BodySync bodies_;
  ColliderSync colliders_;
  SceneSync sync_;
  ColliderScan scan_;
  Queries queries_;
  ShapeCaster caster_;
  ContactCollector contacts_;
  CharacterMoves moves_;
};

}  // namespace vork::physics_detail
