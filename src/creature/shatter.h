#pragma once

#include <vector>

#include "platform/render/material.h"
#include "platform/render/shared_mesh.h"
#include "platform/scene/component.h"
#include "platform/scene/component_type.h"
#include "platform/scene/routine.h"

namespace vork {

class BoxCollider;
class Rigidbody;

/// Makes its object burst into its own triangles. Every triangle of the object's mesh (a mesh
/// renderer's, else a skinned renderer's rest-pose mesh) becomes a small physical piece named
/// "Triangle N" on the layer "Particle", blown outwards from near the object's centre, with the
/// material of its submesh; each piece vanishes 5 to 10 s later. The object itself is hidden and
/// loses its collider, and is destroyed 3 s after the burst when asked to be.
///
/// No part of the game calls it on its own: the scene decides what shatters, and when.
class Shatter : public Component {
  VORK_COMPONENT(Shatter)

 public:
  static void Describe(TypeBuilder<Shatter>& type);

  /// The burst as a timed routine: a frame's wait first (unless the object has both a mesh
  /// renderer and a skinned renderer), then every piece at once, then 3 s before `destroy`
  /// takes the object away.
  Routine SplitMesh(bool destroy);

 private:
  struct Source {
    MeshRef mesh;
    std::vector<MaterialRef> materials;
  };
  Source FindSource() const;
  void MakePieces(const Source& source);
  void MakePiece(const Mesh& triangle, const MaterialRef& material, int number, int layer);
  void BringIn(SceneObject& piece, BoxCollider& box, Rigidbody& body);
  void Hide();
};

}  // namespace vork
