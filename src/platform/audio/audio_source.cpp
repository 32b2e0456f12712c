/*
 * Checks what callers ask of a source, then hands the playing to the engine's Audio. The setters
 * only store a value in its range, and without an Audio a valid request does nothing.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/audio.h"
#include "platform/scene/refusal.h"
#include "platform/scene/scene_object.h"

namespace vork {

void AudioSource::Describe(TypeBuilder<AudioSource>& type) {
  type.Property("volume", &AudioSource::volume, &AudioSource::SetVolume)
      .Property("pitch", &AudioSource::pitch, &AudioSource::SetPitch)
      .Property("spatialBlend", &AudioSource::spatialBlend, &AudioSource::SetSpatialBlend)
      .Property("loop", &AudioSource::loop, &AudioSource::SetLoop)
      .Operation("Play", &AudioSource::Play)
      .Operation("Stop", &AudioSource::Stop)
      .Operation("isPlaying", &AudioSource::isPlaying);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volume_scale) {
  if (!clip) {
    Refuse(*this, "PlayOneShot was given no clip");
    return;
  }
  if (std::isnan(volume_scale)) {
    Refuse(*this, "the volume scale is not a number");
    return;
  }
  // Comes after the refusals, so a bad call is logged even on a source that is switched off, while
  // a good one is dropped silently.
  if (!IsActiveAndEnabled()) return;
  if (Audio* audio = Audio::Of(engine())) audio->PlayOneShot(*this, clip, volume_scale);
}

void AudioSource::Play() {
  if (!clip_) {
    Refuse(*this, "Play without a clip");
    return;
  }
  if (!IsActiveAndEnabled()) return;
  if (Audio* audio = Audio::Of(engine())) audio->PlayMain(*this);
}

void AudioSource::Stop() {
  // False for main_only: one-shots are silenced along with the source's own clip.
  if (Audio* audio = Audio::Of(engine())) audio->StopSource(*this, false);
}

void AudioSource::OnDestroy() {
  Stop();
}

void AudioSource::SetVolume(float volume) {
  if (std::isnan(volume)) {
    Refuse(*this, "volume must be a number from 0 to 1");
    return;
  }
  // Infinities clamp to an end of the range, but NaN would pass through std::clamp unchanged,
  // hence the check above.
  volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::SetPitch(float pitch) {
  if (std::isnan(pitch)) {
    Refuse(*this, "pitch must be a number");
    return;
  }
  pitch_ = std::clamp(pitch, kMinPitch, kMaxPitch);
}

void AudioSource::SetSpatialBlend(float blend) {
  if (std::isnan(blend)) {
    Refuse(*this, "spatial blend must be a number from 0 to 1");
    return;
  }
  spatialBlend_ = std::clamp(blend, 0.0f, 1.0f);
}

}  // namespace vork
