#pragma once

// The shared fixture of the audio tests: an engine with an empty scene, the engine's Audio on a
// loopback device, and Listen(frames) that runs the frame loop with the audio step after each
// frame and hands back what was mixed meanwhile.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/loopback_device.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace vork::audio_test {

constexpr int kRate = 48000;         // (Hz) of the loopback and of the test clips
constexpr double kFrame = 1.0 / 60;  // (s) of real time per frame
constexpr int kFramesPerSecond = 60;

/// A sine of `seconds` at `amplitude`, sampled at kRate.
inline AudioClipPtr SineClip(double seconds, float amplitude = 0.5f, float hz = 440) {
  std::vector<float> samples(static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / kRate));
  }
  return AudioClip::FromFloat("sine", std::move(samples), kRate).value();
}

/// The frames from the first to the last sample louder than `threshold`, if any.
struct Span {
  std::size_t first = 0, last = 0;
  std::size_t length() const { return last - first + 1; }
};
inline std::optional<Span> SoundingSpan(const MixedSound& sound, float threshold = 1e-3f) {
  std::optional<Span> span;
  for (std::size_t frame = 0; frame < sound.frames(); ++frame) {
    if (std::abs(sound.Sample(frame, Channel::kBoth)) <= threshold) continue;
    if (!span) span = Span{frame, frame};
    span->last = frame;
  }
  return span;
}

class AudioScene : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_.scenes().Register(0, "Test", [](Scene&) {});
    engine_.scenes().Register(1, "Other", [](Scene&) {});
    engine_.scenes().LoadNow(0);
    auto device = LoopbackAudioDevice::Open();
    ASSERT_TRUE(device.ok()) << device.error();
    loopback_ = device.value().get();
    audio_ = std::make_unique<Audio>(engine_, std::move(device).value(), settings_);
  }

  Scene& scene() { return engine_.scene(); }
  Audio& audio() { return *audio_; }
  LoopbackAudioDevice& loopback() { return *loopback_; }
  Engine& engine() { return engine_; }

  AudioSource& AddSource(Vector3 position = {}, float spatial_blend = 0,
                         std::string name = "Speaker") {
    SceneObject& object = scene().CreateObject(std::move(name));
    object.SetPosition(position);
    AudioSource& source = object.AddComponent<AudioSource>();
    source.SetSpatialBlend(spatial_blend);
    return source;
  }
  /// The ears, at the origin looking along +z unless turned.
  SceneObject& AddListener(Vector3 position = {}, float yaw = 0) {
    SceneObject& camera = scene().CreateObject("Camera");
    camera.SetPosition(position);
    camera.SetEulerAngles({0, yaw, 0});
    camera.AddComponent<AudioListener>();
    return camera;
  }

  /// Runs `frames` frames, each followed by the audio step; what they mixed.
  MixedSound Listen(int frames) {
    for (int i = 0; i < frames; ++i) {
      engine_.Frame(kFrame);
      audio_->Update();
    }
    return loopback_->TakeMixed();
  }

  AudioSettings settings_;

 private:
  Engine engine_;
  LoopbackAudioDevice* loopback_ = nullptr;
  std::unique_ptr<Audio> audio_;
};

}  // namespace vork::audio_test
