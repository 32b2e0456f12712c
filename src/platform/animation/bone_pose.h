#pragma once

#include "platform/animation/animation_clip.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/scene/object_ref.h"

namespace vork {

class SceneObject;

/// A bone as one animator drives it: the object, the pose it had when the animator found it
/// (what a channel fades to when only one of two clips keys it), and what the animator last
/// wrote.
struct AnimatedBone {
  ObjectRef object;
  Vector3 rest_angles;
  Quaternion rest_rotation;
  Vector3 rest_position;
  // Euler angles read back from a rotation are one of two triples once the pitch passes 90
  // degrees; reusing the triple last written keeps the untouched channels what they were.
  Quaternion written_rotation;
  Vector3 written_angles;
  bool has_written = false;

  /// Takes the object's current local pose as the rest pose.
  void Bind(SceneObject& bone);
};

/// One clip's say about a bone: its curve (null when the clip does not animate the bone) and
/// the clip's local time (s).
struct CurveSample {
  const BoneCurve* curve = nullptr;
  float time = 0;
};

/// Poses `bone` between what `from` and `to` say, `weight` of the way towards `to` (0..1).
/// A channel keyed by only one of the two blends with the rest pose; a channel keyed by
/// neither is left exactly as the bone has it. Angles blend channel by channel the short way
/// round, whole rotations by slerp (a bone keyed whole in either clip blends whole).
void PoseBone(AnimatedBone& bone, SceneObject& object, const CurveSample& from,
              const CurveSample& to, float weight);

}  // namespace vork
