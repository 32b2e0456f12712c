#pragma once

#include "platform/mesh/mesh.h"

namespace vork {

/// True when the mesh has its normals and the three corners of every triangle share one (a
/// box, a slab, a triangle broken off one): its shading needs no normal interpolated across a
/// triangle.
bool IsFaceted(const Mesh& mesh);

}  // namespace vork
