// Float texts and the error log.

#include "platform/core/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/core/error_log.h"

namespace vork {
namespace {

// Checks that floats become the shortest plain decimal text that still identifies them, never with
// an exponent, and that the error log keeps a bounded run of recent lines. One test compares exact
// texts, the next parses the text back, and the last fills the log past its limit.
TEST(FormatFloatTest, ShortestFixedNotation) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},
      {3, "3"},
      {3.5f, "3.5"},
      {0.1f, "0.1"},
      {-0.1f, "-0.1"},
      {1.0f / 3, "0.33333334"},
      {100, "100"},
      {1234567.0f, "1234567"},
      {0.05f, "0.05"},
      {2.5e-5f, "0.000025"},
      {1e10f, "10000000000"},
      // Large floats: every digit is as short as the rounded form, and exact wins the tie.
      {1e20f, "100000002004087734272"},
      {std::numeric_limits<float>::max(), "340282346638528859811704183484516925440"},
      {std::numeric_limits<float>::infinity(), "Infinity"},
      {-std::numeric_limits<float>::infinity(), "-Infinity"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFloat(c.value), c.text);
}

TEST(FormatFloatTest, ReadsBackToTheSameFloat) {
  // 16777217 is 2^24 + 1, which a float cannot hold, so the value tested is already 16777216.
  for (float value : {0.1f, 0.2f, 0.3f, 1.0f / 7, 123.456f, 1e-30f, 9.99999e20f, 16777217.0f}) {
    EXPECT_EQ(std::stof(FormatFloat(value)), value) << FormatFloat(value);
  }
}

TEST(ErrorLogTest, KeepsLinesUntilCleared) {
  ClearErrorLog();
  LogError("first");
  LogError(std::string("second"));
  EXPECT_EQ(ErrorLogLines(), (std::vector<std::string>{"first", "second"}));
  ClearErrorLog();
  EXPECT_TRUE(ErrorLogLines().empty());
  for (int i = 0; i < 300; ++i) LogError("line " + std::to_string(i));
  const std::vector<std::string> kept = ErrorLogLines();
  ASSERT_EQ(kept.size(), 256u);
  EXPECT_EQ(kept.front(), "line 44");
  EXPECT_EQ(kept.back(), "line 299");
  ClearErrorLog();
}

}  // namespace
}  // namespace vork
