/*
 * Tests AudioSource by what can be heard: a source is told to play, Listen runs frames with their
 * audio steps, and the returned mix is measured by peak, RMS or sounding length. One-shots and the
 * main clip are told apart throughout, since a one-shot fixes its volume and pitch when asked for
 * while the main clip follows later changes. The remaining tests cover how sound ends, by
 * stopping, disabling, destroying or a scene change, and how bad values are refused or clamped.
 * Listen takes the mix away, so each call returns only what was mixed since the previous one.
 */
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_test_scene.h"
#include "platform/core/error_log.h"

namespace vork {
namespace {

using audio_test::AudioScene;
using audio_test::kFramesPerSecond;
using audio_test::kRate;
using audio_test::SineClip;
using audio_test::SoundingSpan;

using AudioSourceTest = AudioScene;

TEST_F(AudioSourceTest, OneShotSoundsOnceThenFallsSilent) {
  AudioSource& source = AddSource();
  source.PlayOneShot(SineClip(0.25));
  // True at once, before any audio step has given the sound a voice.
  EXPECT_TRUE(source.isPlaying());

  const MixedSound heard = Listen(kFramesPerSecond / 2);
  EXPECT_GT(heard.Rms(Channel::kBoth, 0, kRate / 4), 0.05f);
  // The clip ends at 0.25 s; measuring from 0.3 s to the end leaves a margin for its tail.
  EXPECT_LT(heard.Rms(Channel::kBoth, kRate * 3 / 10), 1e-5f);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(audio().stats().busy, 0);
  EXPECT_EQ(Listen(10).Peak(), 0.0f);
}

TEST_F(AudioSourceTest, PitchChangesHowLongTheSoundLasts) {
  struct Case {
    float pitch;
    double seconds;  // the clip lasts 0.2 s at pitch 1
  };
  const Case cases[] = {{1, 0.2}, {2, 0.1}, {0.5, 0.4}};
  const AudioClipPtr clip = SineClip(0.2);
  for (const Case& c : cases) {
    SCOPED_TRACE("pitch " + std::to_string(c.pitch));
    AudioSource& source = AddSource();
    source.SetPitch(c.pitch);
    source.PlayOneShot(clip);
    const auto span = SoundingSpan(Listen(kFramesPerSecond));
    ASSERT_TRUE(span);
    // Length goes with 1 / pitch: at pitch 2 the 0.2 s clip lasts 0.1 s, or 4800 frames, give or
    // take 96. SoundingSpan skips the near-silent samples at either end, which the 2% allows for.
    EXPECT_NEAR(span->length(), c.seconds * kRate, 0.02 * c.seconds * kRate);
  }
}

TEST_F(AudioSourceTest, VolumesScaleTheAmplitude) {
  struct Case {
    const char* name;
    float volume, scale, master;
    float ratio;  // peak against volume, scale and master volume at 1
  };
  // The three factors multiply, so all at a half give 0.5 * 0.5 * 0.5 = 0.125. Volumes above 1 are
  // clamped before that: 3 and 2 both count as 1, and the ratio stays 1.
  const Case cases[] = {
      {"source volume halved", 0.5f, 1, 1, 0.5f},
      {"one-shot scale halved", 1, 0.5f, 1, 0.5f},
      {"master volume halved", 1, 1, 0.5f, 0.5f},
      {"master volume 0", 1, 1, 0, 0},
      {"source volume 0", 0, 1, 1, 0},
      {"all at a half", 0.5f, 0.5f, 0.5f, 0.125f},
      {"above 1 is full volume", 3, 1, 2, 1},
  };
  const AudioClipPtr clip = SineClip(0.2);
  AudioSource& reference = AddSource();
  reference.PlayOneShot(clip);
  // Measured rather than computed, so the cases do not depend on how loud the mixer plays a flat
  // sound.
  const float full = Listen(kFramesPerSecond / 2).Peak();
  ASSERT_GT(full, 0.1f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioSource& source = AddSource();
    source.SetVolume(c.volume);
    audio().SetMasterVolume(c.master);
    source.PlayOneShot(clip, c.scale);
    EXPECT_NEAR(Listen(kFramesPerSecond / 2).Peak(), c.ratio * full, 0.01f * full);
    audio().SetMasterVolume(1);
  }
}

TEST_F(AudioSourceTest, OneShotsMixOverEachOtherAndOverTheMainClip) {
  const AudioClipPtr clip = SineClip(0.2);
  AudioSource& source = AddSource();
  source.PlayOneShot(clip);
  const float one = Listen(kFramesPerSecond / 2).Rms(Channel::kBoth, 0, kRate / 5);

  // Two copies started in the same step run in phase, so their amplitudes add and the RMS doubles.
  // Sounds out of step would add up to less.
  source.PlayOneShot(clip);
  source.PlayOneShot(clip);
  EXPECT_NEAR(Listen(kFramesPerSecond / 2).Rms(Channel::kBoth, 0, kRate / 5), 2 * one, 0.02f * one);

  // A long main clip keeps going under a one-shot and after it.
  source.SetClip(SineClip(1.0, 0.5f, 220));
  source.Play();
  source.PlayOneShot(clip);
  const MixedSound both = Listen(kFramesPerSecond);
  // The first window holds both sounds, the second (0.5 to 0.7 s) only the main clip. Two tones of
  // equal amplitude but different frequency give about 1.41 times the RMS of one, well above the
  // 1.2 asked for.
  EXPECT_GT(both.Rms(Channel::kBoth, 0, kRate / 5),
            1.2f * both.Rms(Channel::kBoth, kRate / 2, kRate / 5));
  EXPECT_GT(both.Rms(Channel::kBoth, kRate / 2, kRate / 5), 0.5f * one);
}

TEST_F(AudioSourceTest, OneShotKeepsTheVolumeAndPitchOfItsMoment) {
  AudioSource& source = AddSource();
  source.SetVolume(0.25f);
  source.PlayOneShot(SineClip(0.2));
  // These changes come before the first audio step, so the test fails if a one-shot reads volume
  // or pitch when it is mixed instead of when it is asked for. Pitch 2 would halve its length.
  source.SetVolume(1);
  source.SetPitch(2);
  const MixedSound heard = Listen(kFramesPerSecond / 2);

  AudioSource& plain = AddSource();
  plain.SetVolume(0.25f);
  plain.PlayOneShot(SineClip(0.2));
  const MixedSound expected = Listen(kFramesPerSecond / 2);
  EXPECT_NEAR(heard.Peak(), expected.Peak(), 0.01f * expected.Peak());
  EXPECT_EQ(SoundingSpan(heard)->length(), SoundingSpan(expected)->length());
}

TEST_F(AudioSourceTest, MainClipFollowsVolumeLoopsAndStops) {
  AudioSource& source = AddSource();
  source.SetClip(SineClip(0.1));
  source.SetLoop(true);
  source.Play();
  // The window starts at 0.25 s, when the 0.1 s clip has already run through twice, and is one
  // clip long.
  const float full = Listen(kFramesPerSecond / 2).Rms(Channel::kBoth, kRate / 4, kRate / 10);
  EXPECT_GT(full, 0.05f);  // still going long after one pass of the clip
  EXPECT_TRUE(source.isPlaying());

  source.SetVolume(0.5f);
  // Unlike a one-shot, the main clip takes the new volume while it is playing.
  EXPECT_NEAR(Listen(kFramesPerSecond / 4).Rms(), 0.5f * full, 0.05f * full);

  source.Play();  // starts over, not a second copy
  Listen(1);
  // A restarted clip that left its old voice running would show as 2 here.
  EXPECT_EQ(audio().stats().busy, 1);

  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  Listen(1);  // it fades out over one mix instead of stopping dead
  EXPECT_EQ(Listen(5).Peak(), 0.0f);
}

TEST_F(AudioSourceTest, TimeScaleDoesNotHoldSoundBack) {
  // Engine time stands still, but Listen still passes real time to each frame, and sound must run
  // on that.
  engine().time().SetTimeScale(0);
  AudioSource& source = AddSource();
  source.PlayOneShot(SineClip(0.2));
  const auto span = SoundingSpan(Listen(kFramesPerSecond / 2));
  ASSERT_TRUE(span);
  EXPECT_NEAR(span->length(), 0.2 * kRate, 0.01 * kRate);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, SilencingTheSourceCutsItsSound) {
  struct Case {
    const char* name;
    void (*silence)(Scene&, AudioSource&);
  };
  // Some cases end the object at once and others only at the end of the frame, so the checks
  // afterwards use the mix and the stats and no longer touch the source.
  const Case cases[] = {
      {"destroyed now", [](Scene& scene, AudioSource& s) { scene.DestroyNow(s.object()); }},
      {"destroyed at frame end", [](Scene& scene, AudioSource& s) { scene.Destroy(s.object()); }},
      {"component destroyed", [](Scene& scene, AudioSource& s) { scene.DestroyNow(s); }},
      {"parent destroyed",
       [](Scene& scene, AudioSource& s) { scene.DestroyNow(*s.object().parent()); }},
      {"disabled", [](Scene&, AudioSource& s) { s.SetEnabled(false); }},
      {"object deactivated", [](Scene&, AudioSource& s) { s.object().SetActive(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& parent = scene().CreateObject("Staff");
    AudioSource& source = AddSource();
    source.object().SetParent(&parent);
    // A looping main clip and a 2 s one-shot play together. Neither would end by itself within the
    // few frames heard, so silence can only come from the cut, and it must reach both kinds.
    source.SetClip(SineClip(0.5));
    source.SetLoop(true);
    source.Play();
    source.PlayOneShot(SineClip(2.0));
    EXPECT_GT(Listen(5).Peak(), 0.1f);
    c.silence(scene(), source);
    // One frame lets a delayed destroy happen and the fade-out finish; after it the mix must be
    // exactly 0.
    Listen(1);
    EXPECT_EQ(Listen(5).Peak(), 0.0f);
    EXPECT_EQ(audio().stats().busy, 0);
  }
}

TEST_F(AudioSourceTest, LoadingAnotherSceneSilencesTheOldOne) {
  AudioSource& source = AddSource();
  source.PlayOneShot(SineClip(2.0));
  EXPECT_GT(Listen(5).Peak(), 0.1f);
  // Scene 1 is the empty "Other" scene of the fixture. The one-shot still has most of its 2 s
  // left, so only the scene change can silence it.
  engine().scenes().Load(1);
  Listen(2);
  EXPECT_EQ(Listen(5).Peak(), 0.0f);
  EXPECT_EQ(audio().stats().busy, 0);
}

TEST_F(AudioSourceTest, DisabledSourcePlaysNothing) {
  AudioSource& source = AddSource();
  source.SetEnabled(false);
  source.PlayOneShot(SineClip(0.2));
  source.SetClip(SineClip(0.2));
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(Listen(10).Peak(), 0.0f);
}

TEST_F(AudioSourceTest, MisuseIsLoggedAndChangesNothing) {
  ClearErrorLog();
  AudioSource& source = AddSource({}, 0, "Guard");
  source.PlayOneShot(nullptr);
  source.Play();  // no clip set
  source.SetVolume(std::nanf(""));
  source.SetPitch(std::nanf(""));
  audio().SetMasterVolume(std::nanf(""));
  // Comparing the whole log pins one line per call, in call order, and no others. Source errors
  // name their object; the master volume belongs to no object.
  EXPECT_EQ(ErrorLogLines(), (std::vector<std::string>{
                                 "AudioSource on \"Guard\": PlayOneShot was given no clip",
                                 "AudioSource on \"Guard\": Play without a clip",
                                 "AudioSource on \"Guard\": volume must be a number from 0 to 1",
                                 "AudioSource on \"Guard\": pitch must be a number",
                                 "audio: the master volume must be a number from 0 to 1",
                             }));
  EXPECT_EQ(source.volume(), 1);
  EXPECT_EQ(source.pitch(), 1);
  EXPECT_EQ(audio().masterVolume(), 1);
  EXPECT_EQ(Listen(5).Peak(), 0.0f);
}

TEST_F(AudioSourceTest, FieldsWrittenOutOfRangeStillPlaySafely) {
  AudioSource& source = AddSource();
  // Fields set by name through the component type must hold to the same limits as the setters, or
  // a NaN volume could get into the mix.
  const ComponentType& type = source.Type();
  type.FindField("volume")->set(source, Value(std::nanf("")));
  type.FindField("pitch")->set(source, Value(100.0f));
  type.FindField("spatialBlend")->set(source, Value(7.0f));
  // Written by name as through the setters: the number refused, the others clamped.
  EXPECT_EQ(source.volume(), 1);
  EXPECT_EQ(source.pitch(), AudioSource::kMaxPitch);
  EXPECT_EQ(source.spatialBlend(), 1);
  source.PlayOneShot(SineClip(0.05));
  // A second is ample for a 0.05 s clip, so a voice still busy afterwards would mean the odd
  // values had kept it from ending.
  Listen(kFramesPerSecond);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(audio().stats().busy, 0);
}

}  // namespace
}  // namespace vork
