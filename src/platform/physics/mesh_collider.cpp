/*
 * Holds a collider's mesh copy and reports it with a serial that is new after each SetMesh.
 */
#include "platform/physics/mesh_collider.h"

#include <atomic>

namespace vork {
namespace {

std::atomic<std::uint64_t> next_mesh_serial{1};

}  // namespace

void MeshCollider::SetMesh(const Mesh& mesh) {
  mesh_ = std::make_shared<const Mesh>(mesh);
  // A later copy may land at a freed address, so the pointer alone cannot show a change.
  serial_ = next_mesh_serial.fetch_add(1);
  Resync();
}

ColliderGeometry MeshCollider::geometry() const {
  ColliderGeometry g;
  g.kind = ColliderKind::kMesh;
  g.mesh = mesh_.get();
  g.mesh_serial = serial_;
  return g;
}

void MeshCollider::Describe(TypeBuilder<MeshCollider>& t) {
  t.Field("isTrigger", &MeshCollider::isTrigger);
}

}  // namespace vork
