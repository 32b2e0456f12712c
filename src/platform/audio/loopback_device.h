#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/openal_device.h"
#include "platform/core/result.h"

namespace vork {

enum class Channel { kLeft, kRight, kBoth };

/// Stereo sound as a device mixed it.
struct MixedSound {
  int sample_rate = 0;         ///< (Hz)
  std::vector<float> samples;  ///< interleaved: left, right, left, right, …

  std::size_t frames() const { return samples.size() / 2; }
  float Sample(std::size_t frame, Channel channel) const;
  /// The largest magnitude on the channel (on either for kBoth).
  float Peak(Channel channel = Channel::kBoth) const;
  /// Root mean square over `count` frames from `first` (clipped to what there is); over every
  /// sample of both channels for kBoth. 0 when no frame is covered.
  float Rms(Channel channel = Channel::kBoth, std::size_t first = 0,
            std::size_t count = SIZE_MAX) const;
};

struct LoopbackSettings {
  int sample_rate = 48000;   ///< (Hz) [Limit: 8000..192000]
  double keep_seconds = 30;  ///< (s) of mixed sound kept for TakeMixed(); older goes first [> 0]
};

/// The headless backend: OpenAL mixes into memory, stereo float, only when asked to, so a
/// headless run sounds the same every time and tests can listen to what played.
class LoopbackAudioDevice : public OpenAlDevice {
 public:
  /// Fails when OpenAL cannot mix into memory at that rate.
  static Result<std::unique_ptr<LoopbackAudioDevice>> Open(LoopbackSettings settings = {});

  int sampleRate() const { return settings_.sample_rate; }
  /// Mixes the next `frames` frames.
  void Render(std::size_t frames);
  /// Mixes real_seconds × the sample rate frames, carrying the fraction of a frame over.
  void Advance(double real_seconds) override;
  /// Everything mixed since the last take (at most keep_seconds of it).
  MixedSound TakeMixed();
  /// Frames mixed since the device opened.
  std::uint64_t framesRendered() const { return frames_rendered_; }

  LoopbackAudioDevice(std::unique_ptr<audio_detail::OpenAlState> state, LoopbackSettings settings);

 private:
  LoopbackSettings settings_;
  std::vector<float> mixed_;
  double owed_frames_ = 0;
  std::uint64_t frames_rendered_ = 0;
};

}  // namespace vork
