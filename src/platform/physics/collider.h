#pragma once

#include <cstdint>

#include "platform/math/vector3.h"
#include "platform/scene/component.h"

namespace vork {

struct Mesh;
class Rigidbody;

namespace physics_detail {
struct ColliderSlot;
struct WorldState;
}  // namespace physics_detail

enum class ColliderKind { kBox, kSphere, kCapsule, kMesh };

/// A collider's shape in its object's local space, before the object's world scale is applied.
struct ColliderGeometry {
  ColliderKind kind = ColliderKind::kBox;
  Vector3 center;                 ///< shape centre relative to the object (local units)
  Vector3 size;                   ///< box: edge lengths (local units) [Limit: >= 0]
  float radius = 0;               ///< sphere, capsule (local units) [Limit: >= 0]
  float height = 0;               ///< capsule: end to end, caps included (local units)
  int direction = 1;              ///< capsule axis: 0 x, 1 y, 2 z
  const Mesh* mesh = nullptr;     ///< mesh: the collider's own copy of the triangles
  std::uint64_t mesh_serial = 0;  ///< mesh: changes whenever the mesh is replaced

  bool operator==(const ColliderGeometry&) const = default;
};

/// The base of the box, sphere, capsule and mesh colliders and of the character mover. A collider
/// belongs to the rigid body on its own object or else on the nearest ancestor; without one it is
/// static. Switching the component off (or deactivating its object) takes it out of the physics
/// and out of every query; its object's layer and world transform are read before each physics
/// step and each query.
class Collider : public Component {
 public:
  ~Collider() override;

  /// A trigger reports OnTriggerEnter instead of OnCollisionEnter and pushes nothing away; queries
  /// still find it.
  bool isTrigger = false;

  /// The shape as the fields describe it now.
  virtual ColliderGeometry geometry() const = 0;

  /// The rigid body this collider belongs to, or null for a static collider.
  Rigidbody* attachedRigidbody() const;
  /// The object of the attached rigid body, or else this collider's own object.
  SceneObject& bodyObject() const;
  /// Colliders are numbered as they are made; queries list them in this order.
  std::uint64_t creationOrder() const { return creation_order_; }
  /// Reads the fields, the switch and the transform into the physics at once instead of at the
  /// next step or query.
  void Resync();

 protected:
  Collider();
  void Created() override;
  void OnDestroy() override;
  /// Queries see a collider switched on or off at once, not only from the next physics step.
  void ActiveChanged() override { Resync(); }
  /// The physics this collider is registered with, or null.
  physics_detail::WorldState* world_state() const { return world_; }

 private:
  friend struct physics_detail::WorldState;

  std::uint64_t creation_order_;
  physics_detail::WorldState* world_ = nullptr;
  physics_detail::ColliderSlot* slot_ = nullptr;
};

}  // namespace vork
