// The time text of the break countdown, the invulnerability countdown and the game-over panel.

#include "game_flow/time_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace vork {
namespace {

TEST(GameFlowTimeText, MinutesAndSecondsWithoutLeadingZeros) {
  struct Case {
    float seconds;
    const char* text;
  };
  const Case cases[] = {
      {29.98f, "0:29"},  {9.5f, "0:9"}, {75, "1:15"},     {0, "0:0"},
      {59.999f, "0:59"}, {60, "1:0"},   {600.5f, "10:0"}, {14.983334f, "0:14"},
  };
  for (const Case& c : cases) EXPECT_EQ(TimeText(c.seconds), c.text) << c.seconds << " s";
}

// A script can write any float into a timer; the text must not turn that into undefined casts.
TEST(GameFlowTimeText, TimesThatAreNotNumbersReadZero) {
  EXPECT_EQ(TimeText(std::numeric_limits<float>::quiet_NaN()), "0:0");
  EXPECT_EQ(TimeText(std::numeric_limits<float>::infinity()), "0:0");
}

}  // namespace
}  // namespace vork
