/*
 * Passes the arguments on unchanged while a PhaseMark for the sensing phase is alive. The mark is
 * made before the service lookup, so creating the world on first use falls within it too.
 */
#include "platform/physics/physics_queries.h"

#include "platform/core/frame_phases.h"
#include "platform/scene/scene.h"

namespace vork {

bool CheckSphere(Scene& scene, Vector3 centre, float radius, std::uint32_t mask) {
  // Must be a named local: an unnamed temporary would be destroyed at the end of its own
  // statement, before the query runs.
  PhaseMark sensing(FramePhase::kSensing);
  return scene.Service<PhysicsWorld>().CheckSphere(centre, radius, mask);
}

std::vector<Collider*> OverlapSphere(Scene& scene, Vector3 centre, float radius,
                                     std::uint32_t mask) {
  PhaseMark sensing(FramePhase::kSensing);
  return scene.Service<PhysicsWorld>().OverlapSphere(centre, radius, mask);
}

std::vector<RaycastHit> SphereCastAll(Scene& scene, Vector3 origin, float radius, Vector3 direction,
                                      float distance, std::uint32_t mask) {
  PhaseMark sensing(FramePhase::kSensing);
  return scene.Service<PhysicsWorld>().SphereCastAll(origin, radius, direction, distance, mask);
}

std::optional<RaycastHit> Raycast(Scene& scene, Vector3 origin, Vector3 direction, float distance,
                                  std::uint32_t mask) {
  PhaseMark sensing(FramePhase::kSensing);
  return scene.Service<PhysicsWorld>().Raycast(origin, direction, distance, mask);
}

}  // namespace vork
