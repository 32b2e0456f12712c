#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/result.h"

namespace vork {

class AudioClip;
/// Clips are shared between the components that play them and never change once made.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// A sound to play: mono samples at a sample rate. Mono, so that the mixer can place it
/// anywhere around the listener.
class AudioClip {
 public:
  static constexpr int kMinSampleRate = 8000;    // (Hz)
  static constexpr int kMaxSampleRate = 192000;  // (Hz)

  /// A clip of float samples (nominally -1..1). Fails, naming the clip, for an empty sample list,
  /// a sample that is not finite or a sample rate outside kMinSampleRate..kMaxSampleRate.
  static Result<AudioClipPtr> FromFloat(std::string name, std::vector<float> samples,
                                        int sample_rate);
  /// A clip of 16-bit samples (full scale ±32768), kept as floats.
  static Result<AudioClipPtr> FromInt16(std::string name, std::span<const std::int16_t> samples,
                                        int sample_rate);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sample_rate_; }
  std::size_t frames() const { return samples_.size(); }
  /// (s) at pitch 1.
  double length() const { return static_cast<double>(samples_.size()) / sample_rate_; }
  std::span<const float> samples() const { return samples_; }
  /// Unique for the life of the program, so devices can keep their copy of the clip by it.
  std::uint64_t id() const { return id_; }

  struct Made;  // lets the factories reach the constructor through make_shared
  AudioClip(const Made&, std::string name, std::vector<float> samples, int sample_rate);

 private:
  std::string name_;
  std::vector<float> samples_;
  int sample_rate_;
  std::uint64_t id_;
};

}  // namespace vork
