/*
 * Moves a number, an angle or a vector towards a target along a critically damped spring, one time
 * step per call. Nothing is stored here: the caller keeps velocity and passes it back on the next
 * call. Both SmoothDamp versions take their factors from MakeSpring, while the angle version uses
 * DeltaAngle to pick a target within half a turn and leaves the rest to the scalar version.
 */
#include "platform/math/smoothing.h"

#include <algorithm>

namespace vork {
namespace {

struct Spring {
  float omega;  // 2 / smooth_time
  float decay;  // approximation of exp(-omega * dt)
};

// The cubic stays close to e^x, so for dt >= 0 decay lies in (0, 1] and a long frame cannot make
// the spring blow up; x = 1 gives 1 / 2.715, about 0.368.
Spring MakeSpring(float smooth_time, float dt) {
  float omega = 2.0f / std::max(0.0001f, smooth_time);
  float x = omega * dt;
  return {omega, 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x)};
}

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smooth_time, float dt,
                 float max_speed) {
  dt = std::max(dt, 0.0f);
  smooth_time = std::max(0.0001f, smooth_time);
  Spring spring = MakeSpring(smooth_time, dt);
  // With max_speed 2 and smooth_time 1, a gap of 10 is cut to 2, and the spring then settles near
  // omega * 2 / 2 = 2 units per second.
  float max_change = max_speed * smooth_time;
  float change = std::min(std::max(current - target, -max_change), max_change);
  float goal = current - change;  // target moved closer when the change was capped
  float temp = (velocity + spring.omega * change) * dt;
  velocity = (velocity - spring.omega * temp) * spring.decay;
  float output = goal + (change + temp) * spring.decay;
  if ((target - current > 0.0f) == (output > target)) {  // overshoot (or already there)
    output = target;
    velocity = 0.0f;  // (output - target) / dt, and 0 as well when dt is 0
  }
  return output;
}

float SmoothDampAngle(float current, float target, float& velocity, float smooth_time, float dt,
                      float max_speed) {
  return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smooth_time, dt,
                    max_speed);
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smooth_time, float dt,
                   float max_speed) {
  dt = std::max(dt, 0.0f);
  smooth_time = std::max(0.0001f, smooth_time);
  Spring spring = MakeSpring(smooth_time, dt);
  float max_change = max_speed * smooth_time;
  Vector3 change = current - target;
  float length = change.Length();
  // An infinite cap or a zero gap fails this test, so length is never 0 in the division.
  if (length > max_change) change = change * (max_change / length);
  Vector3 goal = current - change;
  Vector3 temp = (velocity + change * spring.omega) * dt;
  velocity = (velocity - temp * spring.omega) * spring.decay;
  Vector3 output = goal + (change + temp) * spring.decay;
  if (Vector3::Dot(target - current, output - target) > 0.0f) {  // overshoot
    output = target;
    velocity = Vector3::Zero();
  }
  return output;
}

float DeltaAngle(float current, float target) {
  double delta = std::fmod(static_cast<double>(target) - current, 360.0);  // in (-360, 360)
  // From 350 to 10 the remainder is -340, which becomes 20; from 10 to 350 it is 340, which
  // becomes -20.
  if (delta > 180.0) delta -= 360.0;
  if (delta <= -180.0) delta += 360.0;
  float result = static_cast<float>(delta);
  // A double just above -180 can round to -180 as a float, which the half-open range excludes.
  return result <= -180.0f ? 180.0f : result;
}

}  // namespace vork
