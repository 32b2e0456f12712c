/*
 * Feeds the synthesiser's building blocks simple signals whose result can be worked out by hand,
 * then measures what comes back. Filters are judged by how much of a sine's RMS survives, glides
 * by counting cycles, and envelopes by reading single samples of a constant signal. Finish, which
 * turns raw samples into a clip, is checked for its peak and its ends.
 */
#include "content/sounds/synth.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vork::synth {
namespace {

float Rms(const Samples& samples) {
  double sum = 0;
  for (float sample : samples) sum += sample * sample;
  return static_cast<float>(std::sqrt(sum / samples.size()));
}

// How much of a steady sine at `hz` gets through, past the filter's settling.
float PassedFraction(float hz, void (*filter)(Samples&)) {
  Samples tone = Tone(Wave::kSine, 0.5, hz, hz);
  const float before = Rms(tone);
  filter(tone);
  // Drops the first 0.1 s of the 0.5 s tone, so the filter's start-up does not colour the result.
  // RMS is a mean, so the shorter remainder still compares fairly with the whole tone.
  tone.erase(tone.begin(), tone.begin() + kSampleRate / 10);
  return Rms(tone) / before;
}

TEST(SynthTest, FiltersPassTheirBandAndCutTheRest) {
  struct Case {
    const char* name;
    void (*filter)(Samples&);
    float passed_hz, cut_hz;
  };
  const Case cases[] = {
      {"low-pass", [](Samples& s) { LowPass(s, 500); }, 100, 8000},
      {"high-pass", [](Samples& s) { HighPass(s, 2000); }, 10000, 100},
      {"band-pass", [](Samples& s) { BandPass(s, 1000, 4); }, 1000, 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_GT(PassedFraction(c.passed_hz, c.filter), 0.8f);
    EXPECT_LT(PassedFraction(c.cut_hz, c.filter), 0.2f);
  }
}

TEST(SynthTest, ToneGlidesToItsEndPitch) {
  // Counting upward zero crossings in the first and last 0.1 s gives the pitch there.
  const Samples glide = Tone(Wave::kSine, 1.0, 200, 800);
  // A sine rises through zero once per cycle, so the count over 0.1 s is a tenth of the pitch in
  // Hz.
  auto crossings = [&](std::size_t from) {
    int count = 0;
    for (std::size_t i = from + 1; i < from + kSampleRate / 10; ++i) {
      if (glide[i - 1] < 0 && glide[i] >= 0) ++count;
    }
    return count;
  };
  EXPECT_NEAR(crossings(0), 21, 3);                                // about 215 Hz early on
  EXPECT_NEAR(crossings(glide.size() - kSampleRate / 10), 76, 4);  // about 760 Hz at the end
}

TEST(SynthTest, NoiseRepeatsForASeedAndDiffersBetweenSeeds) {
  EXPECT_EQ(WhiteNoise(0.1, 7), WhiteNoise(0.1, 7));
  EXPECT_NE(WhiteNoise(0.1, 7), WhiteNoise(0.1, 8));
  for (float sample : WhiteNoise(0.1, 0)) {
    ASSERT_GE(sample, -1.0f);
    ASSERT_LE(sample, 1.0f);
  }
}

TEST(SynthTest, EnvelopeRisesThenDecays) {
  Samples held(kSampleRate, 1.0f);
  Envelope(held, 0.1, 0.2);
  // At 0.05 s the 0.1 s rise is half done. At 0.3 s the decay has run for 0.2 s, one time
  // constant, which leaves 1/e, about 0.37.
  EXPECT_NEAR(held[kSampleRate / 20], 0.5f, 0.01f);
  EXPECT_NEAR(held[kSampleRate / 10], 1.0f, 0.01f);
  EXPECT_NEAR(held[kSampleRate * 3 / 10], std::exp(-1.0f), 0.01f);
}

TEST(SynthTest, FinishScalesToThePeakAndRoundsTheEnds) {
  const AudioClipPtr clip = Finish("square", Tone(Wave::kSquare, 0.1, 100, 100), 0.5f);
  ASSERT_TRUE(clip);
  float peak = 0;
  for (float sample : clip->samples()) peak = std::max(peak, std::abs(sample));
  EXPECT_NEAR(peak, 0.5f, 1e-5f);
  EXPECT_EQ(clip->samples().front(), 0.0f);
  EXPECT_LT(std::abs(clip->samples().back()), 1e-3f);
}

}  // namespace
}  // namespace vork::synth
