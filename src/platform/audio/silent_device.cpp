/*
 * Stands in for a mixer by accepting every call and doing nothing, so the game can run unchanged
 * without sound.
 */
#include "platform/audio/audio_device.h"

namespace vork {
namespace {

class SilentAudioDevice : public AudioDevice {
 public:
  std::string description() const override { return "no sound"; }
  // The same 0 that OpenAlDevice gives when it cannot make a voice; IsPlaying accordingly answers
  // false for any number.
  VoiceId CreateVoice() override { return 0; }
  void DestroyVoice(VoiceId) override {}
  void Start(const AudioClipPtr&, std::span<const VoiceStart>) override {}
  void Stop(VoiceId) override {}
  void SetGain(VoiceId, float) override {}
  void SetPitch(VoiceId, float) override {}
  void SetPosition(VoiceId, Vector3) override {}
  bool IsPlaying(VoiceId) const override { return false; }
  void SetListener(Vector3, Quaternion) override {}
  void SetMasterGain(float) override {}
};

}  // namespace

std::unique_ptr<AudioDevice> MakeSilentAudioDevice() {
  return std::make_unique<SilentAudioDevice>();
}

}  // namespace vork
