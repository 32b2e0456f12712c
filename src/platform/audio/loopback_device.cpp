/*
 * Mixes the game's sound into memory through OpenAL's loopback extension and measures the result.
 * Open() checks the settings and the extension before it builds a device; Advance() then turns
 * real time into whole frames, Render() appends them to one interleaved buffer, and TakeMixed()
 * hands that buffer over as a MixedSound.
 */
#include "platform/audio/loopback_device.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/detail/openal_state.h"

namespace vork {
namespace {

using audio_detail::OpenAlState;

constexpr std::size_t kRenderChunk = 4096;  // (frames) mixed per OpenAL call

// Gives null for a function this OpenAL lacks, so Open() tests each pointer before using it.
template <class Function>
Function Lookup(const char* name) {
  return reinterpret_cast<Function>(alcGetProcAddress(nullptr, name));
}

}  // namespace

float MixedSound::Sample(std::size_t frame, Channel channel) const {
  const float left = samples[2 * frame];
  const float right = samples[2 * frame + 1];
  switch (channel) {
    case Channel::kLeft:
      return left;
    case Channel::kRight:
      return right;
    case Channel::kBoth:
      break;
  }
  // Both channels give the sample of larger magnitude with its sign kept: left -0.5 and right 0.3
  // give -0.5. The frame index is not checked, so it must be below frames().
  return std::abs(left) > std::abs(right) ? left : right;
}

float MixedSound::Peak(Channel channel) const {
  float peak = 0;
  for (std::size_t frame = 0; frame < frames(); ++frame) {
    peak = std::max(peak, std::abs(Sample(frame, channel)));
  }
  return peak;
}

float MixedSound::Rms(Channel channel, std::size_t first, std::size_t count) const {
  if (first >= frames()) return 0;
  // Clipping count before adding it keeps the default SIZE_MAX from overflowing the sum.
  const std::size_t end = first + std::min(count, frames() - first);
  double sum = 0;
  std::size_t summed = 0;
  for (std::size_t frame = first; frame < end; ++frame) {
    const double left = samples[2 * frame];
    const double right = samples[2 * frame + 1];
    // kBoth passes both tests and so adds two squares, which is why it counts 2 samples per frame:
    // a lone frame of left 1, right 0 gives 1 for kLeft but about 0.71 for kBoth.
    if (channel != Channel::kRight) sum += left * left;
    if (channel != Channel::kLeft) sum += right * right;
    summed += channel == Channel::kBoth ? 2 : 1;
  }
  return summed == 0 ? 0.0f : static_cast<float>(std::sqrt(sum / summed));
}

Result<std::unique_ptr<LoopbackAudioDevice>> LoopbackAudioDevice::Open(LoopbackSettings settings) {
  using Opened = Result<std::unique_ptr<LoopbackAudioDevice>>;
  if (settings.sample_rate < AudioClip::kMinSampleRate ||
      settings.sample_rate > AudioClip::kMaxSampleRate) {
    return Opened::Fail("loopback audio: sample rate " + std::to_string(settings.sample_rate) +
                        " Hz is out of range");
  }
  // Written as a negation so that NaN is refused too.
  if (!(settings.keep_seconds > 0)) {
    return Opened::Fail("loopback audio: the time to keep must be more than 0 seconds");
  }
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
    return Opened::Fail("loopback audio: this OpenAL cannot mix into memory");
  }
  auto open = Lookup<LPALCLOOPBACKOPENDEVICESOFT>("alcLoopbackOpenDeviceSOFT");
  auto supports = Lookup<LPALCISRENDERFORMATSUPPORTEDSOFT>("alcIsRenderFormatSupportedSOFT");
  auto state = std::make_unique<OpenAlState>();
  state->render = Lookup<LPALCRENDERSAMPLESSOFT>("alcRenderSamplesSOFT");
  if (!open || !supports || !state->render) {
    return Opened::Fail("loopback audio: this OpenAL cannot mix into memory");
  }
  state->device = open(nullptr);
  if (!state->device) return Opened::Fail("loopback audio: OpenAL will not open a loopback device");
  if (!supports(state->device, settings.sample_rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    // OpenAlState holds raw handles and has no destructor, so each failure after the device opens
    // must close it by hand.
    alcCloseDevice(state->device);
    return Opened::Fail("loopback audio: OpenAL cannot mix stereo floats at " +
                        std::to_string(settings.sample_rate) + " Hz");
  }
  // Plain panning and no limiter: what tests hear is what the voices' gains say.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_FLOAT_SOFT,
                               ALC_FREQUENCY,
                               settings.sample_rate,
                               ALC_HRTF_SOFT,
                               ALC_FALSE,
                               ALC_OUTPUT_LIMITER_SOFT,
                               ALC_FALSE,
                               0};
  state->context = alcCreateContext(state->device, attributes);
  if (!state->context) {
    alcCloseDevice(state->device);
    return Opened::Fail("loopback audio: OpenAL will not mix on the loopback device");
  }
  state->description = "loopback " + std::to_string(settings.sample_rate) + " Hz stereo";
  return Opened::Ok(std::make_unique<LoopbackAudioDevice>(std::move(state), settings));
}

LoopbackAudioDevice::LoopbackAudioDevice(std::unique_ptr<OpenAlState> state,
                                         LoopbackSettings settings)
    : OpenAlDevice(std::move(state)), settings_(settings) {}

void LoopbackAudioDevice::Render(std::size_t frames) {
  for (std::size_t done = 0; done < frames;) {
    // 10000 frames are mixed as 4096, 4096 and 1808.
    const std::size_t chunk = std::min(kRenderChunk, frames - done);
    const std::size_t end = mixed_.size();
    mixed_.resize(end + 2 * chunk);
    // The write address is taken after the resize, which may have moved the buffer. The chunk
    // counts frames, each filling two floats.
    state().render(state().device, mixed_.data() + end, static_cast<ALCsizei>(chunk));
    done += chunk;
  }
  frames_rendered_ += frames;
  // Trimmed in one go once twice the allowance has piled up, so a long run costs nothing more.
  const auto keep = static_cast<std::size_t>(settings_.keep_seconds * settings_.sample_rate) * 2;
  // With the default settings keep is 30 × 48000 × 2 = 2,880,000 floats, so trimming waits for
  // more than 5,760,000. Keep is always even, so the cut falls between frames and left stays left.
  if (mixed_.size() > 2 * keep) mixed_.erase(mixed_.begin(), mixed_.end() - keep);
}

void LoopbackAudioDevice::Advance(double real_seconds) {
  // Zero, negative, NaN and infinite times are ignored; a NaN or infinity would otherwise stay in
  // owed_frames_ and spoil every later step.
  if (!(real_seconds > 0) || !std::isfinite(real_seconds)) return;
  owed_frames_ += real_seconds * settings_.sample_rate;
  // The tolerance keeps 1/60 s at 48 kHz at exactly 800 frames instead of 799 and 801.
  const double whole = std::floor(owed_frames_ + 1e-6);
  // The fraction waits for the next call: at 44100 Hz, steps of 1/144 s owe 306.25 frames each, so
  // three calls mix 306 and the fourth 307. After rounding up within the tolerance the remainder
  // is slightly negative, which the next step absorbs.
  owed_frames_ -= whole;
  Render(static_cast<std::size_t>(whole));
}

MixedSound LoopbackAudioDevice::TakeMixed() {
  MixedSound taken{settings_.sample_rate, std::move(mixed_)};
  // A moved-from vector has no guaranteed content, so clearing it makes sure the next take starts
  // empty. The owed fraction and the frame count carry on.
  mixed_.clear();
  return taken;
}

}  // namespace vork
