// The shared random generator: ranges and determinism.

#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <vector>

#include "platform/engine/engine.h"

namespace vork {
namespace {

// Checks the random generator's ranges by drawing many values from fixed seeds, then its
// determinism by comparing whole sequences. Integer ranges leave out their upper end while float
// ranges may reach it. Because the seeds are fixed, the statistical checks give the same result on
// each run and cannot fail by chance.
constexpr int kDraws = 20000;

TEST(RandomTest, IntegerRangeExcludesItsUpperEndAndHitsEveryValue) {
  struct Case {
    std::int32_t min, max;
  };
  for (const Case& c : {Case{0, 2}, Case{0, 5}, Case{-3, 2}, Case{10, 17}, Case{-8, -7}}) {
    SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ")");
    Random random(42);
    std::map<std::int32_t, int> hits;
    for (int i = 0; i < kDraws; ++i) {
      const std::int32_t value = random.Range(c.min, c.max);
      ASSERT_GE(value, c.min);
      ASSERT_LT(value, c.max);
      ++hits[value];
    }
    const int span = c.max - c.min;
    EXPECT_EQ(hits.size(), static_cast<std::size_t>(span));
    for (const auto& [value, count] : hits) {  // roughly uniform: within 10 % of the mean
      // With [0, 5) the mean is 20000 / 5 = 4000 hits, and each value may be off by 400.
      EXPECT_NEAR(count, kDraws / span, kDraws / span / 10) << value;
    }
  }
}

// The full range spans 2^32 - 1 values, more than a signed 32-bit difference can hold. Seeing both
// signs shows that the span was not cut short, and the one-value ranges at either end show that
// nothing spills over.
TEST(RandomTest, ExtremeIntegerRangesStayInside) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  Random random(3);
  bool negative = false, positive = false;
  for (int i = 0; i < kDraws; ++i) {
    const std::int32_t value = random.Range(kMin, kMax);
    ASSERT_LT(value, kMax);
    negative |= value < 0;
    positive |= value > 0;
    ASSERT_LT(random.Range(kMax - 1, kMax), kMax);
    ASSERT_EQ(random.Range(kMax - 1, kMax), kMax - 1);
    ASSERT_EQ(random.Range(kMin, kMin + 1), kMin);
  }
  EXPECT_TRUE(negative);
  EXPECT_TRUE(positive);
}

TEST(RandomTest, EmptyIntegerRangeGivesItsLowerEnd) {
  Random random(1);
  EXPECT_EQ(random.Range(5, 5), 5);
  // A reversed range counts as empty too and gives its first argument.
  EXPECT_EQ(random.Range(5, 3), 5);
  EXPECT_EQ(random.Range(-2, -2), -2);
}

TEST(RandomTest, FloatRangeStaysInTheClosedRange) {
  struct Case {
    float min, max;
  };
  // Near 1e6 floats lie 1/16 apart, so the last range holds just 17 values and its draws have to
  // hit both ends exactly to pass the 1 % check below.
  for (const Case& c : {Case{0, 1}, Case{-1, 1}, Case{2.5f, 2.5f}, Case{-100, -99.5f},
                        Case{0, 1e-6f}, Case{1e6f, 1e6f + 1}}) {
    SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << "]");
    Random random(9);
    // Each starts at the opposite end, so draws that never spread out would fail the check.
    float lowest = c.max, highest = c.min;
    for (int i = 0; i < kDraws; ++i) {
      const float value = random.Range(c.min, c.max);
      ASSERT_GE(value, c.min);
      ASSERT_LE(value, c.max);
      lowest = std::min(lowest, value);
      highest = std::max(highest, value);
    }
    // Spread over the whole range.
    EXPECT_LE(lowest, c.min + (c.max - c.min) * 0.01f);
    EXPECT_GE(highest, c.max - (c.max - c.min) * 0.01f);
  }
  Random random(1);
  for (int i = 0; i < kDraws; ++i) {
    const float value = random.Value();
    ASSERT_GE(value, 0.0f);
    ASSERT_LE(value, 1.0f);
  }
}

// Mixes the three kinds of draw, so a change in how much state any of them uses shifts everything
// after it. A double holds each result exactly, which allows comparing with ==.
std::vector<double> Draws(Random& random) {
  std::vector<double> draws;
  for (int i = 0; i < 50; ++i) {
    draws.push_back(random.Range(0, 1000));
    draws.push_back(random.Range(-1.0f, 1.0f));
    draws.push_back(random.Value());
  }
  return draws;
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
  Random a(1234), b(1234), other(1235);
  const std::vector<double> first = Draws(a);
  EXPECT_EQ(first, Draws(b));
  EXPECT_NE(first, Draws(other));
  // Seeding again restarts the sequence, however much was drawn before.
  a.Seed(1234);
  EXPECT_EQ(Draws(a), first);
  // The engine's shared generator is seeded from the engine's seed.
  Engine engine(nullptr, 1234);
  EXPECT_EQ(Draws(engine.random()), first);
}

TEST(RandomTest, KnownSequenceForSeedOne) {
  // Pinned (integer arithmetic only), so that a seeded run replays the same game everywhere.
  Random random(1);
  // Changing the algorithm or the number of steps per draw breaks these values, and with them the
  // replay of seeded runs.
  std::vector<std::int32_t> draws;
  for (int i = 0; i < 8; ++i) draws.push_back(random.Range(0, 100));
  EXPECT_EQ(draws, (std::vector<std::int32_t>{97, 79, 47, 45, 30, 16, 90, 82}));
  Random floats(1);
  EXPECT_FLOAT_EQ(floats.Range(0.0f, 1.0f), 0.312343329f);
  EXPECT_FLOAT_EQ(floats.Range(0.0f, 1.0f), 0.955984294f);
}

}  // namespace
}  // namespace vork
