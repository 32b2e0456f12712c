#pragma once

#include <cmath>

#include "platform/math/vector3.h"

namespace vork {

/// Critically damped spring towards `target` (the classic smoothing of Game Programming Gems 4,
/// ch. 1.10). `velocity` is the caller's state, updated in place; smooth_time (s) > 0 (clamped to
/// >= 0.0001); max_speed caps the speed (infinity for no cap); dt (s) the frame time (negative
/// counts as 0). When dt is 0 the value does not move. The output never overshoots the target:
/// on overshoot it returns the target and velocity becomes 0.
float SmoothDamp(float current, float target, float& velocity, float smooth_time, float dt,
                 float max_speed = INFINITY);
/// The same for an angle in degrees; moves through the smaller of the two angles (target taken as
/// current + DeltaAngle(current, target)). The result is not wrapped: from 350 towards 10 it rises
/// to 370.
float SmoothDampAngle(float current, float target, float& velocity, float smooth_time, float dt,
                      float max_speed = INFINITY);
/// The same for a vector: the change vector's length is clamped to max_speed * smooth_time, and
/// the overshoot guard compares directions with dot products.
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smooth_time, float dt,
                   float max_speed = INFINITY);
/// Shortest signed difference target - current in degrees, in (-180, 180].
float DeltaAngle(float current, float target);

}  // namespace vork
