// Results of actions that can fail for expected reasons.
#include "platform/core/result.h"

#include <gtest/gtest.h>

#include <string>

namespace vork {
namespace {

// Builds results with Ok or Fail and reads them back, with and without a value. Check fails for
// negative numbers and puts the number into its message, so -2 gives "value -2 is below 0".
Result<void> Check(int value) {
  if (value < 0) return Result<void>::Fail("value " + std::to_string(value) + " is below 0");
  return Result<void>::Ok();
}

TEST(ResultTest, AnActionWithoutAValueIsDoneOrSaysWhy) {
  const Result<void> done = Check(3);
  EXPECT_TRUE(done.ok());
  EXPECT_TRUE(static_cast<bool>(done));
  // A success has an empty error text, never a leftover message.
  EXPECT_EQ(done.error(), "");

  const Result<void> failed = Check(-2);
  EXPECT_FALSE(failed.ok());
  EXPECT_FALSE(static_cast<bool>(failed));
  EXPECT_EQ(failed.error(), "value -2 is below 0");
}

TEST(ResultTest, AValueOrWhyNot) {
  const Result<std::string> name = Result<std::string>::Ok("crate");
  // Asserted, not just expected, because the lines below read the value, which only a success
  // holds.
  ASSERT_TRUE(name.ok());
  EXPECT_EQ(name.value(), "crate");
  EXPECT_EQ(name->size(), 5u);
  const Result<std::string> none = Result<std::string>::Fail("no crate");
  EXPECT_FALSE(none);
  EXPECT_EQ(none.error(), "no crate");
}

}  // namespace
}  // namespace vork
