#pragma once

// Reading and writing scene transforms in Bullet's types. Inside the physics facility only.

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/scene/scene_object.h"

namespace vork::physics_detail {

inline btVector3 ToBt(Vector3 v) {
  return btVector3(v.x, v.y, v.z);
}
inline btQuaternion ToBt(Quaternion q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Vector3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline Quaternion FromBt(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}

/// A scene transform: position, rotation and scale.
struct Xform {
  btVector3 p{0, 0, 0};
  btQuaternion q{0, 0, 0, 1};
  btVector3 s{1, 1, 1};
};

inline Xform LocalXform(const SceneObject& object) {
  return {ToBt(object.localPosition()), ToBt(object.localRotation()), ToBt(object.localScale())};
}

/// `child` expressed in the space that `parent` is expressed in (the scene's own formula:
/// position = parent position + parent rotation × (parent scale ⊙ child position)).
inline Xform Combine(const Xform& parent, const Xform& child) {
  return {parent.p + quatRotate(parent.q, parent.s * child.p), parent.q * child.q,
          parent.s * child.s};
}

/// The transform of `object` in the local space of its ancestor `stop` (null: world space).
inline Xform Compose(const SceneObject& object, const SceneObject* stop = nullptr) {
  Xform result = LocalXform(object);
  for (const SceneObject* up = object.parent(); up && up != stop; up = up->parent()) {
    result = Combine(LocalXform(*up), result);
  }
  return result;
}

/// The position and rotation of a scene transform, as a Bullet transform.
inline btTransform PoseOf(const Xform& x) {
  return btTransform(x.q, x.p);
}

/// Bit-for-bit equality, so that an untouched transform never counts as moved.
inline bool Same(const btVector3& a, const btVector3& b) {
  return a.x() == b.x() && a.y() == b.y() && a.z() == b.z();
}
inline bool Same(const btQuaternion& a, const btQuaternion& b) {
  return a.x() == b.x() && a.y() == b.y() && a.z() == b.z() && a.w() == b.w();
}
inline bool Same(const Xform& a, const Xform& b) {
  return Same(a.p, b.p) && Same(a.q, b.q) && Same(a.s, b.s);
}

inline btVector3 AbsScale(const btVector3& s) {
  return s.absolute();
}

inline bool IsFinite(const btVector3& v) {
  return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}
inline bool IsFinite(const btTransform& t) {
  const btQuaternion q = t.getRotation();
  return IsFinite(t.getOrigin()) && std::isfinite(q.x()) && std::isfinite(q.y()) &&
         std::isfinite(q.z()) && std::isfinite(q.w());
}

/// Places `object` at the world pose (position, rotation) given its parent's world transform.
inline void WriteLocalPose(SceneObject& object, const Xform& parent, const btVector3& position,
                           const btQuaternion& rotation) {
  const btQuaternion inverse = parent.q.inverse();
  btVector3 local = quatRotate(inverse, position - parent.p);
  for (int axis = 0; axis < 3; ++axis) {
    const btScalar by = parent.s[axis];
    local[axis] = by == 0 ? 0 : local[axis] / by;
  }
  object.SetLocalPosition(FromBt(local));
  object.SetLocalRotation(FromBt(inverse * rotation));
}

/// Places `object` at the world pose (position, rotation), whatever its parents.
inline void WriteWorldPose(SceneObject& object, const btVector3& position,
                           const btQuaternion& rotation) {
  const SceneObject* parent = object.parent();
  if (!parent) {
    object.SetLocalPosition(FromBt(position));
    object.SetLocalRotation(FromBt(rotation));
    return;
  }
  WriteLocalPose(object, Compose(*parent), position, rotation);
}

}  // namespace vork::physics_detail
