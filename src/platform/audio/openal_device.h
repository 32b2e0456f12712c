#pragma once

#include <memory>
#include <span>
#include <string>

#include "platform/audio/audio_device.h"

namespace vork {

namespace audio_detail {
struct OpenAlState;
}

/// The voices of one OpenAL context. OpenAudioDevice() opens one on the sound card; the
/// loopback device opens one that mixes into memory. Each voice is an OpenAL source; each clip
/// is copied into an OpenAL buffer the first time it plays and let go once the clip is gone.
class OpenAlDevice : public AudioDevice {
 public:
  ~OpenAlDevice() override;
  OpenAlDevice(const OpenAlDevice&) = delete;
  OpenAlDevice& operator=(const OpenAlDevice&) = delete;

  std::string description() const override;
  VoiceId CreateVoice() override;
  void DestroyVoice(VoiceId voice) override;
  void Start(const AudioClipPtr& clip, std::span<const VoiceStart> starts) override;
  void Stop(VoiceId voice) override;
  void SetGain(VoiceId voice, float gain) override;
  void SetPitch(VoiceId voice, float pitch) override;
  void SetPosition(VoiceId voice, Vector3 position) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetListener(Vector3 position, Quaternion rotation) override;
  void SetMasterGain(float gain) override;

  /// Clips held in OpenAL buffers now.
  std::size_t bufferCount() const;

 protected:
  explicit OpenAlDevice(std::unique_ptr<audio_detail::OpenAlState> state);
  audio_detail::OpenAlState& state() const { return *state_; }

 private:
  unsigned SourceOf(VoiceId voice) const;
  unsigned BufferFor(const AudioClipPtr& clip);
  void ForgetLostClips();

  std::unique_ptr<audio_detail::OpenAlState> state_;
};

}  // namespace vork
