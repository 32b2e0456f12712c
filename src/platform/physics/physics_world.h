#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/math/vector3.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene_service.h"

namespace vork {

class Scene;
class SceneObject;
class Collider;
class Rigidbody;

namespace physics_detail {
struct WorldState;
}

/// Every layer: what sphere overlaps look at when no mask is given.
constexpr std::uint32_t kAllLayers = 0xffffffffu;
/// A distance without end for ray casts and sweeps.
constexpr float kUnlimited = std::numeric_limits<float>::infinity();

/// What a ray cast or sphere sweep hit.
struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  ///< the collider's body, or null for a static collider
  Vector3 point;                   ///< on the collider's surface (world)
  Vector3 normal;                  ///< unit, out of the surface
  float distance = 0;              ///< along the cast direction (world units)

  SceneObject& object() const;      ///< the collider's object
  SceneObject& bodyObject() const;  ///< the body's object, or the collider's own
};

/// The physics of one scene (made by scene.Service<PhysicsWorld>()). Gravity is (0, -9.81, 0);
/// the frame loop steps it by 0.02 s and each step is followed by its contact callbacks. Before
/// each step and each query, colliders whose objects moved, were switched on or off or changed
/// layer are brought up to date. Layer pairs collide unless switched off with SetLayerCollision;
/// queries take a layer mask of their own and ignore that matrix.
class PhysicsWorld : public SceneService {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;

  Vector3 gravity() const;
  void SetGravity(Vector3 gravity);
  /// Whether bodies on layers a and b collide (both 0..31; all pairs do at first).
  void SetLayerCollision(int a, int b, bool enabled);
  bool LayersCollide(int a, int b) const;

  /// Brings every collider up to date at once. Queries do it themselves for the layers they
  /// look at; this is for code that moved many objects and wants the next queries to trust it.
  void SyncTransforms();

  /// Does any enabled collider on `mask` touch the ball?
  bool CheckSphere(Vector3 centre, float radius, std::uint32_t mask = kDefaultRaycastLayers);
  /// Every enabled collider on `mask` that touches the ball, in creation order.
  std::vector<Collider*> OverlapSphere(Vector3 centre, float radius,
                                       std::uint32_t mask = kAllLayers);
  /// Every collider the ball meets when moved from `origin` along `direction` for `distance`,
  /// nearest first. Colliders that touch it at the start come first with distance 0, point
  /// `origin` and the normal against the direction.
  std::vector<RaycastHit> SphereCastAll(Vector3 origin, float radius, Vector3 direction,
                                        float distance = kUnlimited,
                                        std::uint32_t mask = kDefaultRaycastLayers);
  /// The nearest collider the ray enters (one it starts inside is not hit).
  std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float distance = kUnlimited,
                                    std::uint32_t mask = kDefaultRaycastLayers);

  /// Counts for tests and benchmarks.
  struct Stats {
    int colliders = 0;         ///< registered collider components
    int live_colliders = 0;    ///< of those, in the physics now
    int bodies = 0;            ///< registered rigid bodies
    int simulated_bodies = 0;  ///< bodies in the physics now (kinematic ones included)
    int joints = 0;            ///< registered joints
    int connected_joints = 0;  ///< joints in the simulation now
  };
  Stats stats() const;

  void FixedStep(float dt) override;

  physics_detail::WorldState& state() { return *state_; }

 private:
  std::unique_ptr<physics_detail::WorldState> state_;
};

}  // namespace vork
