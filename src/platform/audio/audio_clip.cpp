/*
 * Builds immutable clips from float or 16-bit samples. FromInt16 scales its samples and passes
 * them on to FromFloat, so both routes go through the same checks before the constructor draws an
 * id from one program-wide counter.
 */
#include "platform/audio/audio_clip.h"

#include <atomic>
#include <cmath>

namespace vork {

// Defined only in this file: code elsewhere can name the type but not create one, which keeps the
// public constructor to the factories.
struct AudioClip::Made {};

namespace {

// Starts at 1 because the OpenAL state uses clip id 0 for a voice that holds none; atomic, so
// clips made on different threads get different ids.
std::atomic<std::uint64_t> next_clip_id{1};

}  // namespace

AudioClip::AudioClip(const Made&, std::string name, std::vector<float> samples, int sample_rate)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      sample_rate_(sample_rate),
      id_(next_clip_id.fetch_add(1)) {}

Result<AudioClipPtr> AudioClip::FromFloat(std::string name, std::vector<float> samples,
                                          int sample_rate) {
  using Outcome = Result<AudioClipPtr>;
  if (sample_rate < kMinSampleRate || sample_rate > kMaxSampleRate) {
    return Outcome::Fail("audio clip \"" + name + "\": sample rate " + std::to_string(sample_rate) +
                         " Hz is outside " + std::to_string(kMinSampleRate) + ".." +
                         std::to_string(kMaxSampleRate));
  }
  if (samples.empty()) return Outcome::Fail("audio clip \"" + name + "\": no samples");
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (!std::isfinite(samples[i])) {
      return Outcome::Fail("audio clip \"" + name + "\": sample " + std::to_string(i) +
                           " is not a finite number");
    }
  }
  return Outcome::Ok(std::make_shared<const AudioClip>(AudioClip::Made{}, std::move(name),
                                                       std::move(samples), sample_rate));
}

Result<AudioClipPtr> AudioClip::FromInt16(std::string name, std::span<const std::int16_t> samples,
                                          int sample_rate) {
  std::vector<float> converted(samples.size());
  // -32768 becomes exactly -1 and 16384 becomes 0.5, while 32767 stays just below 1.
  for (std::size_t i = 0; i < samples.size(); ++i) converted[i] = samples[i] / 32768.0f;
  return FromFloat(std::move(name), std::move(converted), sample_rate);
}

}  // namespace vork
