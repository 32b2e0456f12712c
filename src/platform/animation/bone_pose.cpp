/*
 * Writes one bone's local rotation and position from two clip samples and a weight. PoseBone sends
 * the rotation down one of two paths, whole quaternions or separate Euler axes, and then handles
 * the position independently. AnimatedBone::Bind has to come first, since its rest pose stands in
 * for whatever a sample does not key. The axis path remembers the angles it wrote, and the whole
 * path discards that memory.
 */
#include "platform/animation/bone_pose.h"

#include "platform/math/smoothing.h"
#include "platform/scene/scene_object.h"

namespace vork {
namespace {

using AngleChannel = std::vector<AngleKey> BoneCurve::*;
// Indexed by the same axis numbers as Axis(): 0 is x, 1 is y, 2 is z.
constexpr AngleChannel kAngleChannels[] = {&BoneCurve::angleX, &BoneCurve::angleY,
                                           &BoneCurve::angleZ};

float& Axis(Vector3& v, int axis) {
  return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

bool KeysWhole(const CurveSample& sample) {
  return sample.curve && !sample.curve->rotation.empty();
}

bool KeysAngle(const CurveSample& sample, int axis) {
  return sample.curve && !(sample.curve->*kAngleChannels[axis]).empty();
}

bool KeysPosition(const CurveSample& sample) {
  return sample.curve && !sample.curve->position.empty();
}

// The ends return their input exactly, without rounding. From 350 to 10 at weight 0.5 the short
// way is +20, giving 360; at weight 1 the result is 10, not 370.
float BlendAngle(float from, float to, float weight) {
  if (weight >= 1) return to;
  if (weight <= 0) return from;
  return from + DeltaAngle(from, to) * weight;
}

bool SameRotation(Quaternion a, Quaternion b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// The remembered triple counts only while the object still has exactly the rotation last written.
// If something else has turned the bone since, its angles are read afresh, so the axes no clip
// keys keep that change.
Vector3 CurrentAngles(const AnimatedBone& bone, const SceneObject& object) {
  if (bone.has_written && SameRotation(object.localRotation(), bone.written_rotation)) {
    return bone.written_angles;
  }
  return object.localEulerAngles();
}

// The whole rotation one clip gives the bone; channels it does not key come from the rest pose.
Quaternion WholeRotation(const AnimatedBone& bone, const CurveSample& sample) {
  // Whole keys win over angle keys in the same curve.
  if (KeysWhole(sample)) return SampleRotation(sample.curve->rotation, sample.time);
  if (!sample.curve || !sample.curve->HasAngles()) return bone.rest_rotation;
  Vector3 angles = bone.rest_angles;
  for (int axis = 0; axis < 3; ++axis) {
    if (KeysAngle(sample, axis)) {
      Axis(angles, axis) = SampleAngle(sample.curve->*kAngleChannels[axis], sample.time);
    }
  }
  return Quaternion::Euler(angles);
}

void PoseWhole(AnimatedBone& bone, SceneObject& object, const CurveSample& from,
               const CurveSample& to, float weight) {
  const Quaternion target = WholeRotation(bone, to);
  // At full weight the clip being left is not sampled at all.
  object.SetLocalRotation(
      weight >= 1 ? target : Quaternion::Slerp(WholeRotation(bone, from), target, weight));
  // The remembered angles no longer describe the bone, so the next axis-wise pose must read them
  // from the object.
  bone.has_written = false;
}

void PoseAngles(AnimatedBone& bone, SceneObject& object, const CurveSample& from,
                const CurveSample& to, float weight) {
  Vector3 angles = CurrentAngles(bone, object);
  bool changed = false;
  for (int axis = 0; axis < 3; ++axis) {
    const bool in_from = KeysAngle(from, axis);
    const bool in_to = KeysAngle(to, axis);
    // Leaves this axis at its current angle. If all three are skipped, the rotation is not written
    // at all.
    if (!in_from && !in_to) continue;
    const float rest = Axis(bone.rest_angles, axis);
    const float a = in_from ? SampleAngle(from.curve->*kAngleChannels[axis], from.time) : rest;
    const float b = in_to ? SampleAngle(to.curve->*kAngleChannels[axis], to.time) : rest;
    Axis(angles, axis) = BlendAngle(a, b, weight);
    changed = true;
  }
  if (!changed) return;
  object.SetLocalRotation(Quaternion::Euler(angles));
  // Read back from the object, so that the later exact comparison is made against the value the
  // object itself reports.
  bone.written_rotation = object.localRotation();
  bone.written_angles = angles;
  bone.has_written = true;
}

void PosePosition(const AnimatedBone& bone, SceneObject& object, const CurveSample& from,
                  const CurveSample& to, float weight) {
  const bool in_from = KeysPosition(from);
  const bool in_to = KeysPosition(to);
  if (!in_from && !in_to) return;
  // A position keyed only by the clip being left arrives at the rest position when the weight
  // reaches 1.
  const Vector3 b = in_to ? SamplePosition(to.curve->position, to.time) : bone.rest_position;
  if (weight >= 1) {
    object.SetLocalPosition(b);
    return;
  }
  const Vector3 a = in_from ? SamplePosition(from.curve->position, from.time) : bone.rest_position;
  object.SetLocalPosition(Vector3::Lerp(a, b, weight));
}

}  // namespace

void AnimatedBone::Bind(SceneObject& bone) {
  object = ObjectRef(bone);
  rest_angles = bone.localEulerAngles();
  rest_rotation = bone.localRotation();
  rest_position = bone.localPosition();
  has_written = false;
}

void PoseBone(AnimatedBone& bone, SceneObject& object, const CurveSample& from,
              const CurveSample& to, float weight) {
  // One whole-keyed sample is enough to choose this path; the other sample's angle keys are then
  // turned into a quaternion by WholeRotation.
  if (KeysWhole(from) || KeysWhole(to)) {
    PoseWhole(bone, object, from, to, weight);
  } else {
    PoseAngles(bone, object, from, to, weight);
  }
  PosePosition(bone, object, from, to, weight);
}

}  // namespace vork
