#pragma once

// The physics world's inner state: the Bullet world, one slot per registered collider, rigid
// body and joint, and the bookkeeping that keeps them in step with the scene. Inside the physics
// facility only; nothing outside includes Bullet.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/physics/character_joint.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/detail/shape_math.h"
#include "platform/physics/detail/transform_walk.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace vork {
class Scene;
}

namespace vork::physics_detail {

struct BodySlot;
struct JointSlot;

// What the user index of a Bullet collision object says its user pointer is.
enum OwnerKind : int { kStaticOwner = 1, kBodyOwner = 2 };

inline std::uint32_t LayerBit(int layer) {
  return std::uint32_t{1} << layer;
}

struct ColliderSlot {
  Collider* collider = nullptr;
  std::uint32_t id = 0;     // never reused within a world: contact pairs are keyed by it
  std::uint64_t order = 0;  // the component's creation order
  std::size_t index = 0;    // in WorldState::colliders
  bool mover = false;       // a character mover: upright, never part of a body
  BodySlot* body = nullptr;

  bool live = false;  // enabled, active and with a usable shape: in the physics
  int layer = 0;
  bool trigger = false;
  bool listened = false;    // a contact listener may sit on the collider's object
  ColliderGeometry params;  // as applied
  Xform seen;               // static: the object's world transform; body member: the object's
                            // transform relative to the body's object, with its world scale
  bool seen_set = false;
  Geometry geom;
  btVector3 center_offset{0, 0, 0};  // the scaled centre in the object's (unscaled) frame
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleMesh> triangles;
  btTransform in_body =
      btTransform::getIdentity();                  // body member: shape in the body object's frame
  btTransform frame = btTransform::getIdentity();  // static: shape in the world; body member:
                                                   // shape relative to the Bullet body
  std::unique_ptr<btCollisionObject> object;       // static colliders only
  bool in_bullet = false;
  int child = -1;  // index in the body's compound

  int layer_pos = -1;  // in WorldState::layer_live[layer]
  int hot_pos = -1;    // in WorldState::layer_hot[layer]
  int quiet = 0;       // full syncs in a row without a change
  int age = 0;         // full syncs since it came in, counted up to a few
  int sweep = -1;      // in WorldState::sweeps
  bool repoll = false;
  bool refused_logged = false;
  bool mesh_refused_logged = false;
};

struct BodySlot {
  Rigidbody* rigidbody = nullptr;
  std::uint32_t id = 0;
  std::size_t index = 0;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderSlot*> colliders;  // bound to this body, live or not
  std::vector<ColliderSlot*> children;   // the live ones in the Bullet shape, by child index
  bool in_world = false;
  bool needs_rebuild = true;
  bool pose_dirty = false;
  bool queued = false;
  bool pushed = false;  // in WorldState::pushed
  bool active = true;

  bool kinematic = false;
  float mass = 1;
  bool gravity = true;
  bool ccd = false;
  float drag = 0, angular_drag = 0.05f;
  bool can_sleep = true;

  Xform seen;
  bool seen_set = false;
  btTransform offset = btTransform::getIdentity();  // Bullet body in the body object's frame
  std::uint32_t stamp = 0;
  std::uint32_t moved_stamp = 0;
  int depth = 0;
  std::vector<JointSlot*> joints;
  bool listened = false;      // a listener may sit on the body's object
  bool any_listened = false;  // that, or on any of its colliders' objects
  int dynamic_pos = -1;       // in WorldState::dynamic_bodies
  bool refused_logged = false;
};

struct JointParams {
  Vector3 anchor, axis, swing_axis;
  float low = 0, high = 0, swing1 = 0, swing2 = 0;
  bool operator==(const JointParams&) const = default;
};

struct JointSlot {
  CharacterJoint* joint = nullptr;
  std::size_t index = 0;
  BodySlot* own = nullptr;
  BodySlot* other = nullptr;
  Rigidbody* other_component = nullptr;  // the connected body the frames were made for
  bool other_lost = false;               // it was destroyed: dormant until another is set
  JointParams params;
  bool frames_set = false;
  btTransform frame_own = btTransform::getIdentity();    // in the own body object's frame
  btTransform frame_other = btTransform::getIdentity();  // in the connected body object's frame
  std::unique_ptr<btConeTwistConstraint> constraint;
};

// A collider moved by its transform between two steps: swept from where it was.
struct SweepEntry {
  ColliderSlot* slot = nullptr;
  btTransform from, to;
};

// The touching points of one pair of colliders in a step; normals point towards `a`.
struct PairContacts {
  ColliderSlot* a = nullptr;
  ColliderSlot* b = nullptr;
  bool trigger = false;
  std::vector<ContactPoint> points;
};

// The shape and place of a collider as the scene has it now (see WorldState::View).
struct ShapeView {
  const Geometry* geom = nullptr;
  btTransform xf;
};

// Keeps pairs of static or kinematic objects out of the broadphase (their contacts, where
// anyone listens, are found by the world's own queries) and applies the layer matrix.
struct LayerPairFilter : public btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return false;
    return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) &&
           (p1->m_collisionFilterGroup & p0->m_collisionFilterMask);
  }
};

/// World transforms of objects, looked up by object, cleared in one go: bodies are visited parent
/// first, so a bone finds its parent bone's transform here instead of walking up to the root.
class PoseTable {
 public:
  void Clear() {
    if (used_ == 0) return;
    std::fill(keys_.begin(), keys_.end(), nullptr);
    used_ = 0;
  }
  const Xform* Find(const SceneObject* object) const {
    if (keys_.empty()) return nullptr;
    for (std::size_t i = Slot(object);; i = (i + 1) & (keys_.size() - 1)) {
      if (keys_[i] == object) return &values_[i];
      if (!keys_[i]) return nullptr;
    }
  }
  void Put(const SceneObject* object, const Xform& pose) {
    if ((used_ + 1) * 2 > keys_.size()) Grow();
    for (std::size_t i = Slot(object);; i = (i + 1) & (keys_.size() - 1)) {
      if (keys_[i] == object || !keys_[i]) {
        if (!keys_[i]) ++used_;
        keys_[i] = object;
        values_[i] = pose;
        return;
      }
    }
  }
  /// The object's world transform, from its parent's entry when there is one.
  Xform WorldOf(const SceneObject& object) const {
    const SceneObject* parent = object.parent();
    if (!parent) return LocalXform(object);
    if (const Xform* up = Find(parent)) return Combine(*up, LocalXform(object));
    return Compose(object);
  }

 private:
  std::size_t Slot(const SceneObject* object) const {
    const auto bits = reinterpret_cast<std::uintptr_t>(object);
    return static_cast<std::size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 20) & (keys_.size() - 1);
  }
  void Grow() {
    std::vector<const SceneObject*> keys = std::move(keys_);
    std::vector<Xform> values = std::move(values_);
    const std::size_t size = std::max<std::size_t>(64, keys.size() * 2);
    keys_.assign(size, nullptr);
    values_.assign(size, Xform{});
    used_ = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (keys[i]) Put(keys[i], values[i]);
    }
  }
  std::vector<const SceneObject*> keys_;
  std::vector<Xform> values_;
  std::size_t used_ = 0;
};

/// Builds the slot's exact geometry and Bullet shape from its applied params and world scale;
/// false (nothing changed) when the params are unusable.
bool CreateShape(ColliderSlot& c);

struct WorldState {
  explicit WorldState(Scene& scene);
  ~WorldState();
  WorldState(const WorldState&) = delete;
  WorldState& operator=(const WorldState&) = delete;

  // Registration (world_registry.cpp).
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  void AddJoint(CharacterJoint& joint);
  void RemoveJoint(CharacterJoint& joint);
  BodySlot* FindOwner(const Collider& collider) const;
  void Rebind(ColliderSlot& c, BodySlot* owner);
  void MarkListeners(SceneObject& object);
  void DrainListeners();

  // Keeping Bullet in step with the scene (world_sync.cpp).
  void FullSync();
  void PrepareQuery(std::uint32_t mask);
  void FinishQuery();
  void PlaceStaleBoxes();
  void PollBody(BodySlot& b);
  void EnsurePose(BodySlot& b);
  void PollCollider(ColliderSlot& c, bool full);
  void SetDead(ColliderSlot& c);
  void PlaceStatic(ColliderSlot& c, bool rebuild_object);
  void Queue(BodySlot& b);
  void FlushBodies();
  void BodyOut(BodySlot& b);
  void RebuildBody(BodySlot& b);
  void PlaceBody(BodySlot& b);
  void MarkHot(ColliderSlot& c);
  void LayerListAdd(ColliderSlot& c);
  void LayerListRemove(ColliderSlot& c);
  void RecordSweep(ColliderSlot& c, const btTransform& from, const btTransform& to);
  bool ColliderListened(const ColliderSlot& c) const {
    return c.listened || (c.body && c.body->listened);
  }
  std::uint32_t FilterMask(std::uint32_t group) const;

  // Joints (world_joints.cpp).
  void RefreshJoint(JointSlot& j);
  void RefreshJoints(BodySlot& b);
  void DropConstraint(JointSlot& j);

  // Stepping and contacts (world_step.cpp).
  void Step(float dt);
  void ApplyPushes();
  void WriteBack();
  void ProcessSweeps();
  void GatherManifolds();
  void GatherStaticContacts();
  void AddContact(ColliderSlot* a, ColliderSlot* b, const btVector3& point,
                  const btVector3& normal_towards_a, btScalar separation, bool trigger);
  void DispatchContacts();
  ColliderSlot* ColliderOf(const btCollisionObject* object, int child) const;

  // Queries (world_queries.cpp).
  bool View(ColliderSlot& c, std::uint32_t mask, ShapeView& view);
  template <class Fn>
  void ForEachInBox(const btVector3& lo, const btVector3& hi, std::uint32_t mask, Fn&& fn);
  template <class Fn>
  void ForEachOnRay(const btVector3& origin, const btVector3& direction, const btScalar& max_t,
                    btScalar inflate, std::uint32_t mask, Fn&& fn);
  bool CheckSphere(const btVector3& centre, btScalar radius, std::uint32_t mask);
  std::vector<Collider*> OverlapSphere(const btVector3& centre, btScalar radius,
                                       std::uint32_t mask);
  std::vector<RaycastHit> SphereCastAll(const btVector3& origin, btScalar radius,
                                        const btVector3& direction, btScalar distance,
                                        std::uint32_t mask);
  /// Nearest ray hit among colliders on `mask` that `accept` lets through.
  std::optional<RaycastHit> RaycastFiltered(const btVector3& origin, const btVector3& direction,
                                            btScalar distance, std::uint32_t mask,
                                            const std::function<bool(ColliderSlot&)>* accept,
                                            ColliderSlot** hit_slot = nullptr);
  RaycastHit MakeHit(const ColliderSlot& c, const CastHit& hit) const;

  // Whole-shape sweeps and overlaps (world_cast.cpp).
  struct ShapeHit {
    ColliderSlot* slot = nullptr;
    btScalar t = 0;  // distance along the motion; for overlaps, the (negative) separation
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 1, 0};  // out of the collider, towards the moving shape
  };
  /// Sweeps the shape (rotation held) from `from` by `delta`: the first contact with each
  /// collider that `accept` lets through, nearest first (or only the nearest). Colliders it
  /// touches at the start are not reported.
  void CastShape(const Geometry& moving, const btQuaternion& rotation, const btVector3& from,
                 const btVector3& delta, std::uint32_t mask,
                 const std::function<bool(ColliderSlot&)>& accept, bool nearest_only,
                 std::vector<ShapeHit>& hits);
  /// The deepest overlap of the shape placed at `centre`: t < 0 with the normal to push it out,
  /// or t = 0 and no slot when it overlaps nothing.
  ShapeHit DeepestOverlap(const Geometry& moving, const btQuaternion& rotation,
                          const btVector3& centre, std::uint32_t mask,
                          const std::function<bool(ColliderSlot&)>& accept);

  // The character mover (world_mover.cpp).
  int MoveCharacter(CharacterMover& mover, Vector3 displacement);

  Vector3 CenterOfMass(const Rigidbody& rigidbody);

  Scene& scene;

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  LayerPairFilter pair_filter;
  btEmptyShape empty_shape;
  btVector3 gravity{0, btScalar(-9.81), 0};

  std::array<std::uint32_t, 32> layer_rows;  // bit b of row a: layers a and b collide
  bool matrix_dirty = false;

  std::vector<std::unique_ptr<ColliderSlot>> colliders;
  std::vector<std::unique_ptr<BodySlot>> bodies;
  // Beside the lists above, by the same index, so that a full sync passes over switched-off
  // colliders and frozen bodies without touching their slots.
  std::vector<const Collider*> collider_components;
  std::vector<std::uint8_t> collider_dead;
  std::vector<const Rigidbody*> body_components;
  std::vector<std::uint8_t> body_frozen;
  std::vector<std::unique_ptr<JointSlot>> joints;
  std::array<std::vector<ColliderSlot*>, 32> layer_live;
  std::array<std::vector<ColliderSlot*>, 32> layer_hot;
  std::vector<BodySlot*> dirty_bodies;
  std::vector<BodySlot*> dynamic_bodies;
  bool dynamic_order_dirty = false;
  std::vector<BodySlot*> pushed;
  std::vector<SweepEntry> sweeps;
  std::vector<ColliderSlot*> repolls;
  std::vector<ColliderSlot*> listened_colliders;  // rebuilt when listened_dirty
  bool listened_dirty = true;
  std::vector<ColliderSlot*> scratch;
  std::vector<btCollisionObject*> stale_boxes;  // kinematic bodies moved, boxes not yet placed
  PoseTable poses;  // world transforms of body objects read or written in this pass
  std::vector<const btDbvtNode*> stack;

  std::unordered_map<std::uint64_t, PairContacts> pairs;
  std::unordered_set<std::uint64_t> previous_pairs;

  std::uint32_t next_id = 1;
  std::uint32_t stamp = 1;
  std::uint64_t synced_frame = 0;
  bool synced_once = false;
  bool in_step = false;
};

}  // namespace vork::physics_detail
