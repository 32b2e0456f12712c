/*
 * Checks how AudioClip is made from float and from 16-bit samples. Accepted input keeps its name
 * and samples and gets an id of its own, while refused input yields an error text with the clip's
 * quoted name and the reason.
 */
#include "platform/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vork {
namespace {

TEST(AudioClipTest, HoldsMonoSamplesAtTheirRate) {
  auto clip = AudioClip::FromFloat("tick", {0, 0.5f, -0.5f, 1}, 8000);
  ASSERT_TRUE(clip.ok()) << clip.error();
  EXPECT_EQ(clip.value()->name(), "tick");
  EXPECT_EQ(clip.value()->frames(), 4u);
  EXPECT_DOUBLE_EQ(clip.value()->length(), 4.0 / 8000);
  EXPECT_EQ(clip.value()->samples()[1], 0.5f);

  // The name and rate match the first clip's on purpose: clips are told apart by id, not by name.
  auto other = AudioClip::FromFloat("tick", {0}, 8000);
  EXPECT_NE(clip.value()->id(), other.value()->id());
}

TEST(AudioClipTest, SixteenBitSamplesBecomeFullScaleFloats) {
  const std::int16_t samples[] = {0, 16384, -32768, 32767};
  auto clip = AudioClip::FromInt16("pcm", samples, 22050);
  ASSERT_TRUE(clip.ok()) << clip.error();
  // Against a full scale of 32768, 16384 is exactly 0.5 and -32768 exactly -1. 32767 lands just
  // short of 1, hence the tolerance below.
  EXPECT_EQ(clip.value()->samples()[1], 0.5f);
  EXPECT_EQ(clip.value()->samples()[2], -1.0f);
  EXPECT_NEAR(clip.value()->samples()[3], 1.0f, 1e-4f);
}

TEST(AudioClipTest, RefusesWhatCannotBePlayed) {
  struct Case {
    const char* name;
    std::vector<float> samples;
    int rate;
    const char* says;
  };
  // Sample numbers in the error count from 0, so the NaN in second place is "sample 1".
  const Case cases[] = {
      {"no samples", {}, 44100, "no samples"},
      {"not a number", {0, std::nanf(""), 0}, 44100, "sample 1"},
      {"infinite", {std::numeric_limits<float>::infinity()}, 44100, "sample 0"},
      {"rate too low", {0}, 10, "sample rate"},
      {"rate too high", {0}, 1000000, "sample rate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto clip = AudioClip::FromFloat("bad", c.samples, c.rate);
    ASSERT_FALSE(clip.ok());
    EXPECT_NE(clip.error().find("\"bad\""), std::string::npos) << clip.error();
    EXPECT_NE(clip.error().find(c.says), std::string::npos) << clip.error();
  }
}

}  // namespace
}  // namespace vork
