/*
 * Checks where a sound is heard from, by comparing the left and right channels of the mix. A
 * source at a known place plays to a listener at a known place and heading; spatial blend 0
 * ignores both and 1 follows them fully. Positions are changed while a sound is pending or playing
 * to show that the mix keeps up with them.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio_test_scene.h"

namespace vork {
namespace {

using audio_test::AudioScene;
using audio_test::kFramesPerSecond;
using audio_test::kRate;
using audio_test::SineClip;

using SpatialAudioTest = AudioScene;

struct Loudness {
  float left, right;
};

// The RMS covers the whole recording, silence included, so the values serve for comparing the two
// sides and not as absolute levels.
Loudness Sides(const MixedSound& sound) {
  return {sound.Rms(Channel::kLeft), sound.Rms(Channel::kRight)};
}

TEST_F(SpatialAudioTest, SpatialBlendPlacesTheSound) {
  struct Case {
    const char* name;
    float blend;
    float listener_yaw;  // (degrees)
    Vector3 at;
    float right_over_left_min, right_over_left_max;
  };
  // Turning the listener by 180 degrees puts the same point at x = 20 on its left, so the expected
  // ratio flips from at least 10 to at most 0.1.
  const Case cases[] = {
      {"2D is centred", 0, 0, {20, 0, 0}, 0.99f, 1.01f},
      {"3D to the right", 1, 0, {20, 0, 0}, 10, 1e9f},
      {"3D to the right of a listener turned round", 1, 180, {20, 0, 0}, 0, 0.1f},
      {"half and half leans right but not all the way", 0.5f, 0, {1, 0, 0}, 1.5f, 10},
  };
  const AudioClipPtr clip = SineClip(0.2);
  AddListener();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene().Find("Camera")->SetEulerAngles({0, c.listener_yaw, 0});
    AudioSource& source = AddSource(c.at, c.blend);
    Listen(1);  // the listener turns in the audio step
    source.PlayOneShot(clip);
    const Loudness heard = Sides(Listen(kFramesPerSecond / 2));
    ASSERT_GT(heard.left + heard.right, 0.0f);
    // The floor avoids dividing by zero when the left side is fully silent.
    const float ratio = heard.right / std::max(heard.left, 1e-9f);
    EXPECT_GE(ratio, c.right_over_left_min) << heard.left << " " << heard.right;
    EXPECT_LE(ratio, c.right_over_left_max) << heard.left << " " << heard.right;
    scene().DestroyNow(source.object());
  }
}

TEST_F(SpatialAudioTest, FullySpatialSoundFadesWithDistanceAndFlatOneDoesNot) {
  AddListener({0, 0, 5});
  const AudioClipPtr clip = SineClip(0.2);
  auto peak_at = [&](float distance, float blend) {
    AudioSource& source = AddSource({0, 0, 5 + distance}, blend);
    Listen(1);
    source.PlayOneShot(clip);
    const float peak = Listen(kFramesPerSecond / 2).Peak();
    scene().DestroyNow(source.object());
    return peak;
  };
  const float near = peak_at(1, 1);
  // Loudness falls as 1 / distance: ten units away leaves a tenth of the peak at one unit.
  EXPECT_NEAR(peak_at(10, 1), near / 10, 0.02f * near);
  EXPECT_NEAR(peak_at(0.5f, 1), near, 0.02f * near);  // within one unit: full volume
  EXPECT_NEAR(peak_at(30, 0), peak_at(1, 0), 0.01f * near);
}

TEST_F(SpatialAudioTest, SpatialSoundFollowsItsObject) {
  AddListener();
  AudioSource& source = AddSource({5, 0, 0}, 1);
  source.PlayOneShot(SineClip(1.0));
  const Loudness first = Sides(Listen(kFramesPerSecond / 4));
  // Moved in mid-sound: the one-shot lasts 1 s and only a quarter of it has been heard.
  source.object().SetPosition({-5, 0, 0});
  const Loudness second = Sides(Listen(kFramesPerSecond / 4));
  EXPECT_GT(first.right, 5 * first.left);
  EXPECT_GT(second.left, 5 * second.right);
}

TEST_F(SpatialAudioTest, ListenerFollowsTheCamera) {
  SceneObject& camera = AddListener();
  AudioSource& source = AddSource({0, 0, 0}, 1);
  source.PlayOneShot(SineClip(1.0));
  // The camera moves after the sound was asked for but before the first audio step, so the
  // listener's place must be read in that step.
  camera.SetPosition({-5, 0, 0});  // the source is now to the camera's right
  const Loudness heard = Sides(Listen(kFramesPerSecond / 4));
  EXPECT_GT(heard.right, 5 * heard.left);
}

}  // namespace
}  // namespace vork
