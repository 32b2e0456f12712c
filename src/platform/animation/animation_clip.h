#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/core/result.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace vork {

/// One key of an angle channel.
struct AngleKey {
  float time = 0;  ///< (s) from the start of the clip [Limit: 0..length]
  float degrees = 0;
};

/// One key of a whole local rotation.
struct RotationKey {
  float time = 0;  ///< (s) [Limit: 0..length]
  Quaternion rotation = {};
};

/// One key of a local position.
struct PositionKey {
  float time = 0;  ///< (s) [Limit: 0..length]
  Vector3 position = {};
};

/// The keyed motion of one bone. Between keys values move linearly (rotations by slerp); before
/// the first key and after the last the nearest key holds.
///
/// The rotation is keyed either whole (`rotation`) or as separate local Euler angles; a bone's
/// angle channel without keys is left as the bone has it, so a clip can swing a neck up and down
/// while the creature's own code bends the same bone sideways (z).
struct BoneCurve {
  /// Child names below the animated object, "Hips/Spine/Neck"; empty for the object itself.
  std::string path = {};
  std::vector<AngleKey> angleX = {};       ///< (degrees) local pitch
  std::vector<AngleKey> angleY = {};       ///< (degrees) local yaw
  std::vector<AngleKey> angleZ = {};       ///< (degrees) local roll
  std::vector<RotationKey> rotation = {};  ///< whole local rotation; not together with angle keys
  std::vector<PositionKey> position = {};  ///< local position; empty leaves it alone

  bool HasAngles() const { return !angleX.empty() || !angleY.empty() || !angleZ.empty(); }
};

/// A clip of skeletal animation: plain data, built once and shared by every animator that
/// plays it.
struct AnimationClip {
  std::string name = {};
  float length = 1;     ///< (s) [Limit: > 0]
  bool looping = true;  ///< false: plays once and holds its last pose
  std::vector<BoneCurve> curves = {};

  /// The curve of the bone at `path`, added when the clip has none yet.
  BoneCurve& Curve(const std::string& path);

  /// Where in the clip a state that has played for `seconds` stands (s): wrapped into
  /// [0, length) when looping, held at the ends otherwise.
  float LocalTime(double seconds) const;
};

/// Checks what an animator relies on: a positive finite length, keys in time order inside the
/// clip with finite values, one curve per bone path, and no bone keyed both as a whole rotation
/// and as angles. The error names the clip, the bone and the fault.
Result<void> ValidateClip(const AnimationClip& clip);

/// The value of keys (in time order, not empty) at `time` (s).
float SampleAngle(std::span<const AngleKey> keys, float time);
Quaternion SampleRotation(std::span<const RotationKey> keys, float time);
Vector3 SamplePosition(std::span<const PositionKey> keys, float time);

}  // namespace vork
