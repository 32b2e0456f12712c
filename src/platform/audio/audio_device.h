#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace vork {

/// One playback channel of a device; 0 is none.
using VoiceId = std::uint32_t;

/// How one voice starts to play a clip.
struct VoiceStart {
  VoiceId voice = 0;
  float gain = 1;           ///< 0..1, before the master volume
  float pitch = 1;          ///< playback speed: 2 plays an octave up in half the time [Limit: > 0]
  bool loop = false;        ///< start again at the end, until stopped
  bool positional = false;  ///< false: inside the listener's head, no panning, no fading
  Vector3 position;         ///< (world) where the sound is, when positional
};

/// Where the game's sounds are mixed. A backend per file: the sound card through OpenAL, the
/// loopback that mixes into memory for headless runs and tests, and silence. Audio drives it
/// from the frame loop; game code never talks to a device.
///
/// Positional voices fade with distance d as 1 / d beyond one unit (full volume within it) and
/// are panned by where they lie around the listener.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  /// Names the device, for messages.
  virtual std::string description() const = 0;

  /// A new voice, or 0 when the device has no more.
  virtual VoiceId CreateVoice() = 0;
  virtual void DestroyVoice(VoiceId voice) = 0;
  /// Plays `clip` from its start on every voice in `starts`, all at the same instant, each
  /// replacing what that voice played.
  virtual void Start(const AudioClipPtr& clip, std::span<const VoiceStart> starts) = 0;
  /// Silences the voice and lets go of its clip.
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetGain(VoiceId voice, float gain) = 0;
  virtual void SetPitch(VoiceId voice, float pitch) = 0;
  virtual void SetPosition(VoiceId voice, Vector3 position) = 0;
  /// Still sounding? A voice that came to the end of its clip is not.
  virtual bool IsPlaying(VoiceId voice) const = 0;

  /// The ears: a world position, and a rotation whose forward and up are the head's.
  virtual void SetListener(Vector3 position, Quaternion rotation) = 0;
  /// 0..1; scales everything.
  virtual void SetMasterGain(float gain) = 0;

  /// The frame's changes are in and `real_seconds` of real time have passed. A device that
  /// mixes on demand mixes that much now; a sound card mixes on its own and ignores it.
  virtual void Advance(double real_seconds) { (void)real_seconds; }
};

/// The system's default output, or the output named `device_name`, through OpenAL. Without one
/// the game runs silent: a single line on the error log says so and a silent device comes back.
std::unique_ptr<AudioDevice> OpenAudioDevice(std::string_view device_name = {});

/// A device that has no voices, so nothing plays.
std::unique_ptr<AudioDevice> MakeSilentAudioDevice();

}  // namespace vork
