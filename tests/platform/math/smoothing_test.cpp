/*
 * Runs the damping functions for many frames at 60 a second and checks the path taken as well as
 * the end point. The velocity is passed by reference and carries the motion from one call to the
 * next, so each run must keep its own variable and hand it back unchanged. The last test pins the
 * signed angle difference, including which sign a half turn gets.
 */
#include "platform/math/smoothing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vork {
namespace {

constexpr float kDt = 1.0f / 60;

TEST(SmoothDampTest, ConvergesWithoutOvershoot) {
  struct Case {
    float from, to, smooth_time, initial_velocity;
  };
  for (const Case& c : std::vector<Case>{{0, 10, 0.3f, 0},
                                         {10, 0, 0.3f, 0},
                                         {-5, 5, 1, 0},
                                         {0, 1, 0.05f, 0},
                                         {0, 10, 0.5f, 100},  // rushing in: clamps at the target
                                         {0, 10, 0.5f, -20},  // heading away first
                                         {3, 3, 0.2f, 0}}) {
    float value = c.from, velocity = c.initial_velocity;
    // Lets one comparison serve both directions: going from 10 to 0 the sign is -1, so a step to 2
    // gives -2, and an overshoot to -1 gives 1 and fails.
    float sign = c.to >= c.from ? 1.0f : -1.0f;
    // Ten smooth times plus one second: 660 steps for a smooth time of 1. The extra second gives
    // the shortest times enough steps to settle.
    for (int i = 0; i < 60 * 10 * c.smooth_time + 60; ++i) {
      float next = SmoothDamp(value, c.to, velocity, c.smooth_time, kDt);
      ASSERT_TRUE(std::isfinite(next));
      ASSERT_LE((next - c.to) * sign, 0.0f) << "overshoot at step " << i;
      // Only a start from rest must never move back; a velocity of -20 rightly carries the value
      // away first.
      if (c.initial_velocity == 0) {
        ASSERT_GE((next - value) * sign, 0.0f) << "went back at step " << i;
      }
      value = next;
    }
    EXPECT_NEAR(value, c.to, 1e-3) << c.from << " -> " << c.to;
  }
}

TEST(SmoothDampTest, ZeroDtFreezes) {
  float velocity = 3;
  EXPECT_EQ(SmoothDamp(2, 10, velocity, 0.3f, 0), 2);
  EXPECT_EQ(velocity, 3);
  velocity = 3;
  // Already at the target with no time passing, a velocity worked out as distance over time would
  // be 0 / 0. Here it need only stay finite.
  EXPECT_EQ(SmoothDamp(10, 10, velocity, 0.3f, 0), 10);
  EXPECT_TRUE(std::isfinite(velocity));
}

TEST(SmoothDampTest, MaxSpeedCapsTheSpeed) {
  const float max_speed = 5;
  float value = 0, velocity = 0, fastest = 0;
  // At 5 a second the 100 units take about 20 seconds, so 30 leave time to slow down and settle.
  for (int i = 0; i < 60 * 30; ++i) {
    float next = SmoothDamp(value, 100, velocity, 0.5f, kDt, max_speed);
    fastest = std::fmax(fastest, (next - value) / kDt);
    value = next;
  }
  EXPECT_LE(fastest, max_speed * 1.01f);
  // Shows that the cap is really reached; a value that crawled along would pass the upper bound
  // alone.
  EXPECT_GE(fastest, max_speed * 0.95f);
  EXPECT_NEAR(value, 100, 1e-3);
}

// A smooth time of 0 must not end in a division by zero, and one frame all but reaches the target.
TEST(SmoothDampTest, TinySmoothTimeIsClamped) {
  float velocity = 0;
  float value = SmoothDamp(0, 1, velocity, 0, kDt);
  EXPECT_TRUE(std::isfinite(value));
  EXPECT_TRUE(std::isfinite(velocity));
  EXPECT_NEAR(value, 1, 1e-3);
}

TEST(SmoothDampTest, VectorConvergesWithoutOvershootAndCapsSpeed) {
  const Vector3 target{10, -4, 2};
  for (float max_speed : {INFINITY, 3.0f}) {
    Vector3 value{0, 0, 0}, velocity{0, 0, 0};
    for (int i = 0; i < 60 * 30; ++i) {
      Vector3 next = SmoothDamp(value, target, velocity, 0.4f, kDt, max_speed);
      // Positive once the step passes the target: from 0 towards 10, a step to 11 gives 10 * 1,
      // while a step to 9 gives 10 * -1.
      ASSERT_LE(Vector3::Dot(target - value, next - target), 0.0f) << "overshoot at step " << i;
      // The cap applies to the length of the whole step, not to each axis. With an infinite cap
      // this always holds.
      ASSERT_LE(Vector3::Distance(next, value) / kDt, max_speed * 1.01f);
      value = next;
    }
    EXPECT_LT(Vector3::Distance(value, target), 1e-3f) << max_speed;
  }
  Vector3 velocity{1, 2, 3};
  EXPECT_EQ(SmoothDamp(Vector3{1, 1, 1}, target, velocity, 0.4f, 0), (Vector3{1, 1, 1}));
  EXPECT_EQ(velocity, (Vector3{1, 2, 3}));
}

// The value is not wrapped: from 350 to 10 it climbs to 370, and from 10 to 350 it falls to -10.
// Callers that need 0 to 360 must wrap it themselves.
TEST(SmoothDampAngleTest, GoesThroughTheSmallerAngle) {
  float value = 350, velocity = 0;
  for (int i = 0; i < 60 * 5; ++i) {
    float next = SmoothDampAngle(value, 10, velocity, 0.3f, kDt);
    ASSERT_GE(next, value) << "went down towards 180";
    ASSERT_LE(next, 370.0f);
    value = next;
  }
  EXPECT_NEAR(value, 370, 1e-3);  // past 360, i.e. at 10
  value = 10, velocity = 0;
  for (int i = 0; i < 60 * 5; ++i) value = SmoothDampAngle(value, 350, velocity, 0.3f, kDt);
  EXPECT_NEAR(value, -10, 1e-3);
}

// The result lies above -180 and up to 180, so a half turn is +180 in either direction: both 0 to
// 180 and 180 to 0. Just beyond it the sign flips, and 0 to 190 gives -170.
TEST(DeltaAngleTest, ShortestSignedDifference) {
  struct Case {
    float current, target, expected;
  };
  for (const Case& c : std::vector<Case>{{0, 10, 10},
                                         {10, 0, -10},
                                         {350, 10, 20},
                                         {10, 350, -20},
                                         {0, 180, 180},
                                         {180, 0, 180},
                                         {0, -180, 180},
                                         {0, 540, 180},
                                         {0, 190, -170},
                                         {720, 0, 0},
                                         {-10, 10, 20},
                                         {0, 359.5f, -0.5f},
                                         {-720, 45, 45},
                                         {90, -90, 180},
                                         {5, 5, 0}}) {
    float delta = DeltaAngle(c.current, c.target);
    EXPECT_NEAR(delta, c.expected, 1e-4) << c.current << " -> " << c.target;
    EXPECT_GT(delta, -180.0f);
    EXPECT_LE(delta, 180.0f);
  }
}

}  // namespace
}  // namespace vork
