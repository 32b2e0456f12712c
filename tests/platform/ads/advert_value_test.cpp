// Adverts as scripts see them: their unit identifier, which a script can read and write back
// but never change.

#include <gtest/gtest.h>

#include <string>

#include "platform/ads/advertising.h"

namespace vork {
namespace {

TEST(AdvertValueTest, ReadsAsItsUnitAndTakesOnlyThatBack) {
  InterstitialAdPtr held = Advertising().CreateInterstitial("unit-leave");
  RewardedAdPtr none;
  using Interstitial = ValueTraits<InterstitialAdPtr>;
  using Rewarded = ValueTraits<RewardedAdPtr>;
  EXPECT_EQ(FormatValue(Interstitial::To(held)), "unit-leave");
  EXPECT_EQ(FormatValue(Rewarded::To(none)), "");

  const InterstitialAdPtr before = held;
  EXPECT_TRUE(Interstitial::From(std::string("unit-leave"), held));
  EXPECT_FALSE(Interstitial::From(std::string("unit-other"), held));
  EXPECT_FALSE(Interstitial::From(std::string(), held));
  EXPECT_FALSE(Interstitial::From(3, held));
  EXPECT_EQ(held, before);

  EXPECT_TRUE(Rewarded::From(std::string(), none));
  EXPECT_FALSE(Rewarded::From(std::string("unit-revive"), none));
  EXPECT_EQ(none, nullptr);
}

}  // namespace
}  // namespace vork
