#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/scene/component.h"
#include "platform/scene/component_type.h"

namespace vork {

/// Plays sounds from its object. PlayOneShot() mixes a clip over whatever the source already
/// plays, at the volume and pitch the source has at that moment; Play() starts the source's own
/// clip, which follows later changes of volume and pitch until it ends or Stop() is called.
///
/// The spatial blend says where a sound is heard: 0 inside the listener's head (same loudness
/// everywhere, no panning), 1 at the object's position (panned, and fading as 1 / distance
/// beyond one unit), and in between both at once in those proportions. It is read as a sound
/// starts; spatial sounds follow the object while they play.
///
/// A disabled source, or one on an inactive object, plays nothing, and switching it off or
/// destroying it silences what it played. Without the engine's Audio it stays silent.
class AudioSource : public Component {
  VORK_COMPONENT(AudioSource)

 public:
  static constexpr float kMinPitch = 0.01f;
  static constexpr float kMaxPitch = 4.0f;

  AudioSource() = default;
  static void Describe(TypeBuilder<AudioSource>& type);

  /// Plays `clip` once from its start at volume × `volume_scale`. A null clip is logged.
  void PlayOneShot(const AudioClipPtr& clip, float volume_scale = 1);
  /// Starts clip() from its start, replacing the previous play of it (one-shots go on).
  void Play();
  /// Silences everything the source plays, one-shots included.
  void Stop();
  /// Anything from this source still sounding?
  bool isPlaying() const { return sounding_ > 0; }

  const AudioClipPtr& clip() const { return clip_; }
  void SetClip(AudioClipPtr clip) { clip_ = std::move(clip); }
  /// 0..1; clamped.
  float volume() const { return volume_; }
  void SetVolume(float volume);
  /// Playback speed: 2 plays an octave up in half the time; clamped to kMinPitch..kMaxPitch.
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);
  /// 0 (inside the head) .. 1 (fully at the object); clamped.
  float spatialBlend() const { return spatialBlend_; }
  void SetSpatialBlend(float blend);
  /// Whether Play() repeats the clip until stopped.
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }

 protected:
  void OnDestroy() override;

 private:
  friend class Audio;

  // Always in range: every write goes through the setters.
  AudioClipPtr clip_;
  float volume_ = 1;
  float pitch_ = 1;
  float spatialBlend_ = 0;
  bool loop_ = false;
  int sounding_ = 0;  // voices playing for this source; Audio keeps the count
};

}  // namespace vork
