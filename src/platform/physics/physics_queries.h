#pragma once

// The scene's physics queries as free functions, for game code that holds a scene and not its
// physics world. Each forwards to the scene's PhysicsWorld (made on first use).

#include "platform/physics/physics_world.h"

namespace vork {

bool CheckSphere(Scene& scene, Vector3 centre, float radius,
                 std::uint32_t mask = kDefaultRaycastLayers);
std::vector<Collider*> OverlapSphere(Scene& scene, Vector3 centre, float radius,
                                     std::uint32_t mask = kAllLayers);
std::vector<RaycastHit> SphereCastAll(Scene& scene, Vector3 origin, float radius, Vector3 direction,
                                      float distance = kUnlimited,
                                      std::uint32_t mask = kDefaultRaycastLayers);
std::optional<RaycastHit> Raycast(Scene& scene, Vector3 origin, Vector3 direction,
                                  float distance = kUnlimited,
                                  std::uint32_t mask = kDefaultRaycastLayers);

}  // namespace vork
