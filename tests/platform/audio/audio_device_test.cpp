#include "platform/audio/audio_device.h"

#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/audio/audio_test_scene.h"
#include "platform/audio/loopback_device.h"
#include "platform/core/error_log.h"

namespace vork {
namespace {

using audio_test::AudioScene;
using audio_test::kFramesPerSecond;
using audio_test::kRate;
using audio_test::SineClip;

TEST(AudioDeviceTest, WithoutASoundDeviceTheGameRunsSilentAndSaysSoOnce) {
  ClearErrorLog();
  // Failing to open still gives a usable device, never null, so the code below needs no special
  // case for missing sound.
  std::unique_ptr<AudioDevice> device = OpenAudioDevice("no such sound device for vork");
  ASSERT_TRUE(device);
  EXPECT_EQ(device->description(), "no sound");
  ASSERT_EQ(ErrorLogLines().size(), 1u);
  EXPECT_NE(ErrorLogLines()[0].find("silent"), std::string::npos) << ErrorLogLines()[0];

  Engine engine;
  engine.scenes().Register(0, "Test", [](Scene&) {});
  engine.scenes().LoadNow(0);
  Audio audio(engine, std::move(device));
  AudioSource& source = engine.scene().CreateObject("Guard").AddComponent<AudioSource>();
  // Ten frames of requests must add nothing to the log: the line count is still 1 at the end, so
  // the notice comes from opening the device and not from each sound.
  for (int frame = 0; frame < 10; ++frame) {
    source.PlayOneShot(SineClip(0.1));
    engine.Frame(1.0 / 60);
    audio.Update();
  }
  audio.SetMasterVolume(0.3f);
  EXPECT_EQ(audio.masterVolume(), 0.3f);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(ErrorLogLines().size(), 1u);
}

// No Audio is built for this engine, so Audio::Of finds none. Playing must then be a silent no-op,
// without a log line and without a source that claims to play for ever.
TEST(AudioDeviceTest, WithoutAudioSourcesStayQuiet) {
  Engine engine;
  engine.scenes().Register(0, "Test", [](Scene&) {});
  engine.scenes().LoadNow(0);
  ClearErrorLog();
  AudioSource& source = engine.scene().CreateObject("Guard").AddComponent<AudioSource>();
  source.PlayOneShot(SineClip(0.1));
  source.SetClip(SineClip(0.1));
  source.Play();
  engine.Frame(1.0 / 60);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(Audio::Of(engine), nullptr);
  EXPECT_TRUE(ErrorLogLines().empty());
}

TEST(LoopbackDeviceTest, AdvanceMixesRealTimeWithoutDrift) {
  auto device = LoopbackAudioDevice::Open();
  ASSERT_TRUE(device.ok()) << device.error();
  // Each step is 800 frames at 48000 Hz, but 1/60 has no exact binary form. The exact comparison
  // after 600 steps catches rounding errors that add up, even by a single frame.
  for (int frame = 0; frame < 600; ++frame) device.value()->Advance(1.0 / 60);
  EXPECT_EQ(device.value()->framesRendered(), 10u * kRate);
  // A seventh of a second is 6857.14 frames. Only the 6857 whole ones are mixed, which the integer
  // division below also gives.
  device.value()->Advance(1.0 / 7);
  EXPECT_EQ(device.value()->framesRendered(), 10u * kRate + kRate / 7);
  const MixedSound taken = device.value()->TakeMixed();
  EXPECT_EQ(taken.frames(), 10u * kRate + kRate / 7);
  EXPECT_EQ(taken.sample_rate, kRate);
  // Taking the mix empties it, so a second take without an Advance between has no frames.
  EXPECT_EQ(device.value()->TakeMixed().frames(), 0u);
}

TEST(LoopbackDeviceTest, KeepsOnlyTheLatestStretch) {
  LoopbackSettings settings;
  settings.keep_seconds = 0.5;
  auto device = LoopbackAudioDevice::Open(settings);
  ASSERT_TRUE(device.ok()) << device.error();
  for (int frame = 0; frame < 600; ++frame) device.value()->Advance(1.0 / 60);
  const MixedSound taken = device.value()->TakeMixed();
  // Of 10 s mixed, at least the 0.5 s asked for must remain (24000 frames). Up to twice that is
  // accepted, so the device need not trim to the exact frame.
  EXPECT_GE(taken.frames(), kRate / 2);
  EXPECT_LE(taken.frames(), kRate);
}

TEST(LoopbackDeviceTest, RefusesSettingsItCannotMix) {
  struct Case {
    const char* name;
    LoopbackSettings settings;
  };
  const Case cases[] = {
      {"rate too low", {100, 1}},
      {"rate too high", {1000000, 1}},
      {"nothing kept", {48000, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto device = LoopbackAudioDevice::Open(c.settings);
    EXPECT_FALSE(device.ok());
    EXPECT_FALSE(device.error().empty());
  }
}

using VoicePoolTest = AudioScene;

TEST_F(VoicePoolTest, IdleSourcesTakeNoVoices) {
  for (int i = 0; i < 300; ++i) AddSource({static_cast<float>(i), 0, 0}, 1, "Staff");
  Listen(5);
  EXPECT_EQ(audio().stats().voices, 0);
}

TEST_F(VoicePoolTest, CrowdOfFootstepsStaysWithinThePool) {
  // One clip is shared by all 300 sources, so the load falls on the voices and not on the number
  // of clips.
  const AudioClipPtr step = SineClip(0.1);
  std::vector<AudioSource*> staff;
  for (int i = 0; i < 300; ++i) staff.push_back(&AddSource({static_cast<float>(i % 30), 0, 4}, 1));
  for (AudioSource* source : staff) source->PlayOneShot(step);
  EXPECT_LE(audio().stats().busy, AudioSettings{}.max_voices);
  EXPECT_GT(Listen(kFramesPerSecond / 2).Peak(), 0.0f);
  EXPECT_EQ(audio().stats().busy, 0);
  // Sources that were turned away must also stop reporting that they play, not just those that got
  // a voice.
  for (AudioSource* source : staff) EXPECT_FALSE(source->isPlaying());
}

class SmallPoolTest : public AudioScene {
 protected:
  // The limit has to be set before the base SetUp runs, because that is where settings_ is handed
  // to the new Audio.
  void SetUp() override {
    settings_.max_voices = 2;
    AudioScene::SetUp();
  }
};

TEST_F(SmallPoolTest, QuietestSoundGivesWayToALouderOne) {
  AddListener();
  AudioSource& farther = AddSource({0, 0, 100}, 1, "Farther");
  AudioSource& far = AddSource({0, 0, 50}, 1, "Far");
  AudioSource& near = AddSource({0, 0, 1}, 1, "Near");
  Listen(1);
  // Asked for farthest first, all in one frame: the two nearest get the voices.
  farther.PlayOneShot(SineClip(1.0));
  far.PlayOneShot(SineClip(1.0));
  near.PlayOneShot(SineClip(1.0));
  EXPECT_TRUE(farther.isPlaying()) << "waits for the audio step";
  Listen(1);
  EXPECT_FALSE(farther.isPlaying());
  EXPECT_TRUE(far.isPlaying());
  EXPECT_TRUE(near.isPlaying());
  AudioSource& loud = AddSource({0, 0, 2}, 1, "Loud");
  loud.PlayOneShot(SineClip(1.0));  // takes the far one's place
  Listen(1);
  EXPECT_TRUE(near.isPlaying());
  EXPECT_FALSE(far.isPlaying());
  EXPECT_TRUE(loud.isPlaying());
  EXPECT_EQ(audio().stats().busy, 2);
  EXPECT_EQ(audio().stats().fading, 1);
  // One drop is "Farther", turned away in the first step; the other is "Far", cut off for "Loud".
  // The cut sound is still fading here and is counted apart from the two busy voices.
  EXPECT_EQ(audio().stats().dropped, 2);
}

// At 0.05 s a clip lasts 3 frames, so each Listen(10) plays it out. The test keeps no pointer to
// either clip; a device that held on to finished ones would end with two buffers.
TEST_F(VoicePoolTest, ClipsLeaveTheDeviceOnceGone) {
  AudioSource& source = AddSource();
  source.PlayOneShot(SineClip(0.05));
  Listen(10);
  source.PlayOneShot(SineClip(0.05));  // the first clip is gone by now
  Listen(10);
  EXPECT_EQ(loopback().bufferCount(), 1u);
}

}  // namespace
}  // namespace vork
