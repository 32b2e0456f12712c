/*
 * Derives triangle counts and the bounding box from the mesh lists on every call, caching nothing.
 */
#include "platform/mesh/mesh.h"

#include <algorithm>

namespace vork {

std::size_t Mesh::triangle_count() const {
  std::size_t triangles = 0;
  // Dividing per submesh keeps leftovers apart: 4 and 5 indices give 1 + 1 triangles, not 3.
  for (const SubMesh& submesh : submeshes) triangles += submesh.indices.size() / 3;
  return triangles;
}

Bounds Mesh::bounds() const {
  if (positions.empty()) return {};
  Bounds box{positions.front(), positions.front()};
  for (const Vector3& p : positions) {
    box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z)};
    box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z)};
  }
  return box;
}

}  // namespace vork
