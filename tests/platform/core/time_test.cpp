// The clocks of the frame loop.

#include "platform/core/time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/error_log.h"

namespace vork {
namespace {

// Feeds frame lengths to the clock and checks the scaled and real times that come out. Real time
// is first limited to the range from 0 to 1/3 s, and the scale is applied afterwards: 5 s at scale
// 0.5 gives 1/3 real and 1/6 scaled. Negative and NaN lengths count as 0, but the frame is still
// counted.
TEST(TimeTest, FrameTimeIsRealTimeTimesScaleWithRealTimeCapped) {
  struct Case {
    double real;
    float scale;
    float dt, unscaled;
  };
  const Case cases[] = {
      {1.0 / 60, 1, 1.0f / 60, 1.0f / 60},
      {1.0 / 60, 0.5f, 1.0f / 120, 1.0f / 60},
      {0.1, 2, 0.2f, 0.1f},
      {0.1, 0, 0, 0.1f},
      {0.5, 1, 1.0f / 3, 1.0f / 3},  // capped
      {5.0, 0.5f, 1.0f / 6, 1.0f / 3},
      {-1, 1, 0, 0},
      {std::numeric_limits<double>::quiet_NaN(), 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.real << " s at scale " << c.scale);
    Time time;
    time.SetTimeScale(c.scale);
    time.BeginFrame(c.real);
    EXPECT_FLOAT_EQ(time.deltaTime(), c.dt);
    EXPECT_FLOAT_EQ(time.unscaledDeltaTime(), c.unscaled);
    EXPECT_NEAR(time.time(), c.dt, 1e-6);
    EXPECT_NEAR(time.realtime(), c.unscaled, 1e-6);
    EXPECT_EQ(time.frameCount(), 1u);
  }
}

TEST(TimeTest, ClocksAccumulate) {
  Time time;
  for (int i = 0; i < 60; ++i) time.BeginFrame(1.0 / 60);
  EXPECT_NEAR(time.time(), 1.0, 1e-12);
  // At scale 0 game time stands still at 1 s while real time and the frame count go on.
  time.SetTimeScale(0);
  for (int i = 0; i < 60; ++i) time.BeginFrame(1.0 / 60);
  EXPECT_NEAR(time.time(), 1.0, 1e-12);
  EXPECT_NEAR(time.realtime(), 2.0, 1e-12);
  EXPECT_EQ(time.deltaTime(), 0.0f);
  EXPECT_EQ(time.frameCount(), 120u);
}

TEST(TimeTest, BadTimeScalesAreRefusedWithALogLine) {
  Time time;
  time.SetTimeScale(0.25f);
  ClearErrorLog();
  for (float bad :
       {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    time.SetTimeScale(bad);
    // A refused scale leaves the earlier one in force; 0.25 is exact in binary, so == is fine.
    EXPECT_EQ(time.timeScale(), 0.25f);
  }
  EXPECT_EQ(ErrorLogLines().size(), 3u);
  ClearErrorLog();
}

TEST(TimeTest, TargetFrameRate) {
  Time time;
  // -1 is the value until a rate is set.
  EXPECT_EQ(time.targetFrameRate(), -1);
  time.SetTargetFrameRate(30);
  EXPECT_EQ(time.targetFrameRate(), 30);
}

}  // namespace
}  // namespace vork
