#pragma once

#include "platform/mesh/mesh.h"
#include "platform/render/matrix4.h"

namespace vork {

class SceneObject;

/// The object's local-to-world transform, built through its parents.
Matrix4 WorldMatrix(const SceneObject& object);
/// The camera-style view: world to the object's own space, ignoring its scale.
Matrix4 ViewMatrixOf(const SceneObject& object);
/// The axis-aligned box around `box` after the transform.
Bounds TransformBounds(const Bounds& box, const Matrix4& transform);
/// The smallest box holding both.
Bounds Union(const Bounds& a, const Bounds& b);

}  // namespace vork
