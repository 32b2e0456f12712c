#pragma once

#include <memory>

#include "platform/mesh/mesh.h"

namespace vork {

/// A mesh handed to renderers. Renderers holding the same MeshRef (and material) are drawn as
/// one batch, so content that places many copies of a shape should share one MeshRef.
using MeshRef = std::shared_ptr<const Mesh>;

inline MeshRef ShareMesh(Mesh mesh) {
  return std::make_shared<const Mesh>(std::move(mesh));
}

}  // namespace vork
