/*
 * Decides whether a mesh is flat shaded by comparing the first normal of each triangle with the
 * other two, stopping at the first mismatch.
 */
#include "platform/render/mesh_facets.h"

#include <algorithm>
#include <cmath>

namespace vork {
namespace {

bool Agree(Vector3 a, Vector3 b) {
  constexpr float kTolerance = 1e-4f;
  // Compared per component: 0.70710 and 0.70715 agree, 0.7071 and 0.7073 do not.
  return std::fabs(a.x - b.x) <= kTolerance && std::fabs(a.y - b.y) <= kTolerance &&
         std::fabs(a.z - b.z) <= kTolerance;
}

}  // namespace

bool IsFaceted(const Mesh& mesh) {
  if (mesh.normals.size() != mesh.positions.size() || mesh.positions.empty()) return false;
  for (const SubMesh& submesh : mesh.submeshes) {
    const std::vector<std::uint32_t>& list = submesh.indices;
    for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
      // An index out of range makes the answer false.
      if (std::max({list[i], list[i + 1], list[i + 2]}) >= mesh.normals.size()) return false;
      const Vector3 n = mesh.normals[list[i]];
      if (!Agree(n, mesh.normals[list[i + 1]]) || !Agree(n, mesh.normals[list[i + 2]]))
        return false;
    }
  }
  return true;
}

}  // namespace vork
