#include "platform/animation/animation_clip.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <set>

namespace vork {
namespace {

// The pair of keys around `time` and how far between them it lies.
template <class Key, class Blend>
auto Sample(std::span<const Key> keys, float time, Blend blend) {
  assert(!keys.empty() && "sampling a channel without keys");
  auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                [](float t, const Key& key) { return t < key.time; });
  if (after == keys.begin()) return blend(keys.front(), keys.front(), 0.0f);
  if (after == keys.end()) return blend(keys.back(), keys.back(), 0.0f);
  const Key& before = *(after - 1);
  const float span = after->time - before.time;
  const float t = span > 0 ? (time - before.time) / span : 1.0f;
  return blend(before, *after, t);
}

bool FiniteRotation(const RotationKey& key) {
  return key.rotation.IsFinite() && std::abs(key.rotation.x) + std::abs(key.rotation.y) +
                                            std::abs(key.rotation.z) + std::abs(key.rotation.w) >
                                        0;
}
bool FiniteAngle(const AngleKey& key) {
  return std::isfinite(key.degrees);
}
bool FinitePosition(const PositionKey& key) {
  return key.position.IsFinite();
}

using Check = Result<void>;

template <class Key, class Finite>
Check CheckKeys(const std::vector<Key>& keys, float length, Finite finite) {
  float previous = 0;
  for (const Key& key : keys) {
    if (!std::isfinite(key.time) || key.time < 0 || key.time > length) {
      return Check::Fail("has a key at " + std::to_string(key.time) + " s, outside the clip");
    }
    if (key.time < previous) return Check::Fail("has keys out of time order");
    if (!finite(key)) {
      return Check::Fail(
          "has a key whose value is not a finite number, or a rotation of zero length");
    }
    previous = key.time;
  }
  return Check::Ok();
}

Check CheckCurve(const BoneCurve& curve, float length) {
  if (curve.HasAngles() && !curve.rotation.empty()) {
    return Check::Fail("is keyed both as a whole rotation and as angles");
  }
  const Check channels[] = {CheckKeys(curve.angleX, length, FiniteAngle),
                            CheckKeys(curve.angleY, length, FiniteAngle),
                            CheckKeys(curve.angleZ, length, FiniteAngle),
                            CheckKeys(curve.rotation, length, FiniteRotation),
                            CheckKeys(curve.position, length, FinitePosition)};
  for (const Check& channel : channels) {
    if (!channel) return channel;
  }
  return Check::Ok();
}

}  // namespace

BoneCurve& AnimationClip::Curve(const std::string& path) {
  for (BoneCurve& curve : curves) {
    if (curve.path == path) return curve;
  }
  curves.push_back(BoneCurve{path});
  return curves.back();
}

float AnimationClip::LocalTime(double seconds) const {
  if (!(seconds > 0)) return 0;
  if (!looping) return static_cast<float>(std::min(seconds, static_cast<double>(length)));
  const float wrapped = static_cast<float>(std::fmod(seconds, static_cast<double>(length)));
  return wrapped < length ? wrapped : 0.0f;
}

Result<void> ValidateClip(const AnimationClip& clip) {
  const std::string label = "animation clip \"" + clip.name + "\"";
  if (!std::isfinite(clip.length) || !(clip.length > 0)) {
    return Result<void>::Fail(label + ": the length must be a number of seconds above 0");
  }
  std::set<std::string> paths;
  for (const BoneCurve& curve : clip.curves) {
    if (!paths.insert(curve.path).second) {
      return Result<void>::Fail(label + ": bone \"" + curve.path + "\" has two curves");
    }
    const Check checked = CheckCurve(curve, clip.length);
    if (!checked) return Check::Fail(label + ": bone \"" + curve.path + "\" " + checked.error());
  }
  return Result<void>::Ok();
}

float SampleAngle(std::span<const AngleKey> keys, float time) {
  return Sample(keys, time, [](const AngleKey& a, const AngleKey& b, float t) {
    return a.degrees + (b.degrees - a.degrees) * t;
  });
}

Quaternion SampleRotation(std::span<const RotationKey> keys, float time) {
  return Sample(keys, time, [](const RotationKey& a, const RotationKey& b, float t) {
    return t > 0 ? Quaternion::Slerp(a.rotation, b.rotation, t) : a.rotation.Normalized();
  });
}

Vector3 SamplePosition(std::span<const PositionKey> keys, float time) {
  return Sample(keys, time, [](const PositionKey& a, const PositionKey& b, float t) {
    return Vector3::Lerp(a.position, b.position, t);
  });
}

}  // namespace vork
