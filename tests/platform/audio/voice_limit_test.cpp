// Sound at the scale of a level: a crowd asks for thousands of footsteps a second, and the mix
// keeps to its fixed number of voices, lets the nearest win, logs nothing and never clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/audio_test_scene.h"
#include "platform/core/error_log.h"
#include "platform/core/random.h"

namespace vork {
namespace {

using audio_test::AudioScene;
using audio_test::kFrame;
using audio_test::kFramesPerSecond;
using audio_test::kRate;

// A footstep without edges of its own: a low tone under a smooth (Hann) envelope, so any
// click heard in the mix is the mixer's doing.
AudioClipPtr SmoothStep(double seconds = 0.12, float hz = 150) {
  std::vector<float> samples(static_cast<std::size_t>(seconds * kRate));
  const double n = static_cast<double>(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double envelope = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / n);
    const double tone = std::sin(2 * std::numbers::pi * hz * i / kRate);
    samples[i] = static_cast<float>(0.8 * envelope * tone);
  }
  return AudioClip::FromFloat("step", std::move(samples), kRate).value();
}

// The largest third difference of either channel. Smooth sound below a few hundred hertz keeps
// it tiny; a sound cut or started off zero is a step, and a step shows here at its full size.
float LargestClick(const MixedSound& sound) {
  float largest = 0;
  for (Channel channel : {Channel::kLeft, Channel::kRight}) {
    for (std::size_t f = 3; f < sound.frames(); ++f) {
      const float third = sound.Sample(f, channel) - 3 * sound.Sample(f - 1, channel) +
                          3 * sound.Sample(f - 2, channel) - sound.Sample(f - 3, channel);
      largest = std::max(largest, std::abs(third));
    }
  }
  return largest;
}

// Quieter than this third difference is smooth; a step of a hundredth of full scale is not.
constexpr float kClick = 0.004f;

TEST(ClickDetectorTest, TellsACutFromASmoothSound) {
  MixedSound tone{kRate, {}};
  for (int i = 0; i < kRate / 10; ++i) {
    const float sample =
        0.3f * static_cast<float>(std::sin(2 * std::numbers::pi * 150 * i / kRate));
    tone.samples.insert(tone.samples.end(), {sample, sample});
  }
  EXPECT_LT(LargestClick(tone), kClick / 10);
  MixedSound cut = tone;
  std::fill(cut.samples.begin() + 2 * (kRate / 20 + 7), cut.samples.end(), 0.0f);
  EXPECT_GT(LargestClick(cut), 10 * kClick);
}

struct Walker {
  AudioSource* source;
  float distance;  // from the listener
  int phase;       // the frame of its 12-frame stride on which it steps
};

class CrowdTest : public AudioScene {
 protected:
  // Staff on a grid around the listener at the origin, from 1.5 to about 40 units away, each
  // stepping every 0.2 s as a walking staff member does (volume 0.25, pitch 0.75 to 1.25).
  std::vector<Walker> MakeCrowd(int side, float spacing) {
    std::vector<Walker> crowd;
    for (int i = 0; i < side; ++i) {
      for (int j = 0; j < side; ++j) {
        const Vector3 at((static_cast<float>(i) - side / 2.0f + 0.5f) * spacing, 0,
                         (static_cast<float>(j) - side / 2.0f + 0.5f) * spacing);
        AudioSource& source = AddSource(at, 1, "Staff");
        source.SetVolume(0.25f);
        crowd.push_back({&source, at.Length(), static_cast<int>(crowd.size() % 12)});
      }
    }
    return crowd;
  }
};

TEST_F(CrowdTest, ThousandsOfFootstepsASecondKeepToTheVoicesAndTheNearestWin) {
  AddListener();
  const std::vector<Walker> crowd = MakeCrowd(20, 4);  // 400 staff
  const AudioClipPtr step = SmoothStep();
  Random random(7);
  ClearErrorLog();
  Listen(1);

  int asked = 0;
  int started = 0;
  int near_asked = 0, near_started = 0;
  const int frames = 3 * kFramesPerSecond;
  for (int frame = 0; frame < frames; ++frame) {
    std::vector<const Walker*> stepping;
    for (const Walker& walker : crowd) {
      if (frame % 12 != walker.phase) continue;
      walker.source->SetPitch(random.Range(0.75f, 1.25f));
      walker.source->PlayOneShot(step);
      stepping.push_back(&walker);
    }
    engine().Frame(kFrame);
    audio().Update();

    const Audio::Stats stats = audio().stats();
    ASSERT_LE(stats.busy, AudioSettings{}.max_voices) << "frame " << frame;
    ASSERT_LE(stats.voices, AudioSettings{}.max_voices + AudioSettings{}.fading_voices);
    // Of the footsteps of one frame, none turned away is nearer than one that was started.
    float farthest_started = 0;
    float nearest_dropped = 1e9f;
    for (const Walker* walker : stepping) {
      ++asked;
      const bool playing = walker->source->isPlaying();
      started += playing ? 1 : 0;
      if (walker->distance < 6) {
        ++near_asked;
        near_started += playing ? 1 : 0;
      }
      if (playing) {
        farthest_started = std::max(farthest_started, walker->distance);
      } else {
        nearest_dropped = std::min(nearest_dropped, walker->distance);
      }
    }
    ASSERT_LE(farthest_started, nearest_dropped) << "frame " << frame;
  }
  const MixedSound heard = loopback().TakeMixed();

  EXPECT_GE(asked / 3, 2000) << "footsteps asked for per second";
  EXPECT_LT(started, asked / 4) << "most of the crowd is not started";
  EXPECT_EQ(near_started, near_asked) << "every footstep of the staff close by is heard";
  EXPECT_GT(near_asked, 0);
  EXPECT_TRUE(ErrorLogLines().empty()) << ErrorLogLines().front();
  EXPECT_GT(heard.Rms(), 0.01f);
  EXPECT_LT(heard.Peak(), 1.0f) << "the mix never clips";
  EXPECT_LT(LargestClick(heard), kClick);
}

class FullPoolTest : public AudioScene {
 protected:
  void SetUp() override {
    settings_.max_voices = 4;
    AudioScene::SetUp();
  }
  // Frames with their audio steps, keeping what was mixed for one recording without seams.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      engine().Frame(kFrame);
      audio().Update();
    }
  }
};

// Long distant tones fill the mix; nearer sounds take their places, and the tones fade out
// instead of stopping dead. The same holds for sounds whose sources are stopped or go away.
TEST_F(FullPoolTest, ASoundCutFadesOutWithoutAClick) {
  AddListener();
  const AudioClipPtr hum = audio_test::SineClip(2.0, 0.8f, 100);
  std::vector<AudioSource*> far;
  for (int i = 0; i < 4; ++i) {
    far.push_back(&AddSource({static_cast<float>(i) - 1.5f, 0, 3}, 1, "Far"));
    far.back()->PlayOneShot(hum);
  }
  Run(31);
  std::vector<AudioSource*> near;
  for (int i = 0; i < 4; ++i) {
    near.push_back(&AddSource({static_cast<float>(i) - 1.5f, 0, 1}, 1, "Near"));
    near.back()->PlayOneShot(SmoothStep(1.0, 120));
  }
  Run(10);
  for (const AudioSource* source : far) EXPECT_FALSE(source->isPlaying());
  for (const AudioSource* source : near) EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(audio().stats().busy, 4);
  EXPECT_EQ(audio().stats().dropped, 4);

  near[0]->Stop();
  engine().scene().DestroyNow(near[1]->object());
  near[2]->object().SetActive(false);
  near[3]->SetEnabled(false);
  Run(10);
  const MixedSound heard = loopback().TakeMixed();
  const std::size_t frame = kRate / kFramesPerSecond;
  EXPECT_GT(heard.Rms(Channel::kBoth, 35 * frame, 5 * frame), 0.05f) << "the near sounds play";
  EXPECT_LT(LargestClick(heard), kClick);
  EXPECT_EQ(heard.Rms(Channel::kBoth, 45 * frame), 0.0f) << "silent once the fades are over";
  EXPECT_EQ(audio().stats().busy, 0);
  EXPECT_EQ(audio().stats().fading, 0);
}

}  // namespace
}  // namespace vork
