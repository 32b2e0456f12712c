/*
 * Checks the game's sound clips as plain sample data, without playing them. The clips come from
 * GameSounds(), and one test builds a second bank with MakeSoundBank() to hold against it. Rms and
 * Crossings each boil a clip down to one number, loudness and rough pitch, which the tests judge
 * by thresholds and ratios. The pairwise tests compare a clip only with those after it in the
 * list, so each pair is met once.
 */
#include "content/sounds/sound_bank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "content/sounds/synth.h"

namespace vork {
namespace {

float Rms(std::span<const float> samples) {
  double sum = 0;
  for (float sample : samples) sum += sample * sample;
  // An empty span would give 0/0, which is NaN, so callers must first make sure that there are
  // samples.
  return static_cast<float>(std::sqrt(sum / samples.size()));
}

TEST(SoundBankTest, EveryClipIsShortAudibleAndInRange) {
  const SoundBank& bank = GameSounds();
  const std::vector<AudioClipPtr> clips = bank.All();
  ASSERT_EQ(clips.size(), 20u);
  for (const AudioClipPtr& clip : clips) {
    ASSERT_TRUE(clip);
    SCOPED_TRACE(clip->name());
    ASSERT_GT(clip->frames(), 0u);
    EXPECT_EQ(clip->sampleRate(), synth::kSampleRate);
    EXPECT_LE(clip->length(), 2.0);
    float peak = 0;
    for (float sample : clip->samples()) {
      ASSERT_TRUE(std::isfinite(sample));
      peak = std::max(peak, std::abs(sample));
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.5f);
    // The peak alone would let a lone click through: one full-scale sample among 10,000 silent
    // ones peaks at 1 but has an RMS of only 0.01.
    EXPECT_GT(Rms(clip->samples()), 0.02f);
    // Rounded ends: no click as it starts or stops.
    EXPECT_LT(std::abs(clip->samples().front()), 1e-3f);
    EXPECT_LT(std::abs(clip->samples().back()), 1e-2f);
  }
}

TEST(SoundBankTest, NamesAreUniqueAndFindable) {
  const SoundBank& bank = GameSounds();
  std::set<std::string> names;
  for (const AudioClipPtr& clip : bank.All()) {
    EXPECT_TRUE(names.insert(clip->name()).second) << clip->name();
    EXPECT_EQ(bank.Find(clip->name()), clip);
  }
  for (const char* name :
       {"bite", "roar", "creature_step", "footstep", "punch", "gunshot", "grunt_1", "door_open",
        "door_close", "wall_crash", "ui_click", "ui_select"}) {
    EXPECT_TRUE(bank.Find(name)) << name;
  }
  EXPECT_EQ(bank.Find("kazoo"), nullptr);
}

TEST(SoundBankTest, MakingItAgainGivesTheSameSamples) {
  const std::vector<AudioClipPtr> first = MakeSoundBank().All();
  const std::vector<AudioClipPtr> second = GameSounds().All();
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    SCOPED_TRACE(first[i]->name());
    ASSERT_EQ(first[i]->frames(), second[i]->frames());
    // This form of std::equal reads as many samples from the second clip as the first one has, so
    // the frame counts must already be known to match.
    EXPECT_TRUE(std::equal(first[i]->samples().begin(), first[i]->samples().end(),
                           second[i]->samples().begin()));
  }
}

TEST(SoundBankTest, SoundsDifferFromEachOther) {
  const std::vector<AudioClipPtr> clips = GameSounds().All();
  for (std::size_t i = 0; i < clips.size(); ++i) {
    for (std::size_t j = i + 1; j < clips.size(); ++j) {
      // The length test comes first because && then skips std::equal for clips of unequal length,
      // where it could read past the shorter one.
      const bool same = clips[i]->frames() == clips[j]->frames() &&
                        std::equal(clips[i]->samples().begin(), clips[i]->samples().end(),
                                   clips[j]->samples().begin());
      EXPECT_FALSE(same) << clips[i]->name() << " and " << clips[j]->name();
    }
  }
}

// Crossings of zero per second: high for a shriek, low for a groan.
float Crossings(const AudioClip& clip) {
  const std::span<const float> samples = clip.samples();
  int crossings = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    // Zero counts as positive: 0.2, 0, 0.2 has no crossing, while 0.2, -0.1, 0.2 has two. A steady
    // 100 Hz sine therefore scores about 200 per second.
    crossings += (samples[i - 1] < 0) != (samples[i] < 0) ? 1 : 0;
  }
  return static_cast<float>(crossings / clip.length());
}

// The dying sound like different people dying differently, not one voice with new breath:
// every two grunts differ clearly in length or in pitch.
TEST(SoundBankTest, DeathGruntsAreDistinctVoices) {
  const std::vector<AudioClipPtr>& grunts = GameSounds().grunts;
  ASSERT_GE(grunts.size(), 4u);
  for (std::size_t i = 0; i < grunts.size(); ++i) {
    for (std::size_t j = i + 1; j < grunts.size(); ++j) {
      const double length_ratio = grunts[i]->length() / grunts[j]->length();
      const float pitch_ratio = Crossings(*grunts[i]) / Crossings(*grunts[j]);
      // Both bounds are needed because either grunt may be the longer: 0.6 s against 0.5 s gives
      // 1.2, and the other way round 0.83, below 1/1.15 (about 0.87).
      const bool longer_or_shorter = length_ratio > 1.15 || length_ratio < 1 / 1.15;
      const bool higher_or_lower = pitch_ratio > 1.15f || pitch_ratio < 1 / 1.15f;
      EXPECT_TRUE(longer_or_shorter || higher_or_lower)
          << grunts[i]->name() << " and " << grunts[j]->name() << ": lengths "
          << grunts[i]->length() << ", " << grunts[j]->length() << "; crossings "
          << Crossings(*grunts[i]) << ", " << Crossings(*grunts[j]);
    }
  }
}

}  // namespace
}  // namespace vork
