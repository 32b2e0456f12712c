/*
 * Generates mono sample buffers, shapes them and turns the result into a clip. Tone, WhiteNoise,
 * Crackle and Silence return new buffers; the filters, envelopes and Drive then change a buffer in
 * place, and MixInto layers one onto another. Finish comes last, because it fades the edges and
 * sets the final level. Each call starts its own noise or filter state from scratch, so no sound
 * depends on another.
 */
#include "content/sounds/synth.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace vork::synth {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kEdgeFade = 0.004;  // (s) rounds the start and end of every sound

// Negative lengths count as zero and part frames are dropped: 0.004 s is 176.4 frames, so 176.
std::size_t FramesOf(double seconds) {
  return static_cast<std::size_t>(std::max(0.0, seconds) * kSampleRate);
}

// Phase is counted in whole cycles, not radians, and only its fraction matters: 2.25 gives a saw
// of -0.5.
float WaveAt(Wave wave, double phase) {
  const double cycle = phase - std::floor(phase);
  switch (wave) {
    case Wave::kSine:
      return static_cast<float>(std::sin(kTwoPi * cycle));
    case Wave::kSquare:
      return cycle < 0.5 ? 1.0f : -1.0f;
    case Wave::kSaw:
      return static_cast<float>(2 * cycle - 1);
    case Wave::kTriangle:
      return static_cast<float>(cycle < 0.5 ? 4 * cycle - 1 : 3 - 4 * cycle);
  }
  return 0;
}

// The one-pole smoothing factor for a corner frequency.
float PoleFor(float hz) {
  // The floor of 1 Hz keeps the factor above zero; 800 Hz gives about 0.108.
  return static_cast<float>(1 - std::exp(-kTwoPi * std::max(hz, 1.0f) / kSampleRate));
}

}  // namespace

float Noise::Next() {
  return Unit() * 2 - 1;
}

float Noise::Unit() {
  // xorshift32: tiny, fast and the same everywhere.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits fit a float exactly, so dividing by 2^24 stays below 1 with no rounding up.
  return static_cast<float>(state_ >> 8) / 16777216.0f;
}

Samples Silence(double seconds) {
  return Samples(FramesOf(seconds), 0.0f);
}

Samples Tone(Wave wave, double seconds, float from_hz, float to_hz, float wobble_hz,
             float wobble_depth) {
  Samples samples(FramesOf(seconds));
  // Both pitches must be above zero. Halfway from 120 to 50 Hz the pitch is about 77 Hz, their
  // geometric mean.
  const double glide = std::log(static_cast<double>(to_hz) / from_hz);
  double phase = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double progress = static_cast<double>(i) / samples.size();
    const double time = static_cast<double>(i) / kSampleRate;
    const double wobble = 1 + wobble_depth * std::sin(kTwoPi * wobble_hz * time);
    const double hz = from_hz * std::exp(glide * progress) * wobble;
    samples[i] = WaveAt(wave, phase);
    // Adding up the phase step by step keeps the wave continuous while the pitch moves.
    phase += hz / kSampleRate;
  }
  return samples;
}

Samples WhiteNoise(double seconds, std::uint32_t seed) {
  Noise noise(seed);
  Samples samples(FramesOf(seconds));
  for (float& sample : samples) sample = noise.Next();
  return samples;
}

Samples Crackle(double seconds, float per_second, std::uint32_t seed) {
  Noise noise(seed);
  Samples samples(FramesOf(seconds), 0.0f);
  // The chance of a click starting on any one frame: 200 per second gives about 0.0045, or some 40
  // clicks in 0.2 s.
  const float chance = per_second / kSampleRate;
  constexpr std::size_t kClickFrames = 60;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (noise.Unit() >= chance) continue;
    const float strength = 0.3f + 0.7f * noise.Unit();
    for (std::size_t k = 0; k < kClickFrames && i + k < samples.size(); ++k) {
      const float decay = std::exp(-static_cast<float>(k) / 12.0f);
      // Clicks may overlap, so they add up. These draws also advance the generator that decides
      // later clicks.
      samples[i + k] += strength * decay * noise.Next();
    }
  }
  return samples;
}

void Envelope(Samples& samples, double attack, double decay) {
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double time = static_cast<double>(i) / kSampleRate;
    // An attack of zero skips the division and starts at full level; decay must be above zero.
    const double level = time < attack ? time / attack : std::exp(-(time - attack) / decay);
    samples[i] *= static_cast<float>(level);
  }
}

void FadeOut(Samples& samples, double seconds) {
  const std::size_t frames = std::min(FramesOf(seconds), samples.size());
  for (std::size_t k = 0; k < frames; ++k) {
    // Counts back from the end, so the very last sample becomes exactly zero.
    samples[samples.size() - 1 - k] *= static_cast<float>(k) / frames;
  }
}

void LowPass(Samples& samples, float from_hz, float to_hz) {
  const double glide = std::log(static_cast<double>(to_hz) / from_hz);
  float held = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double progress = static_cast<double>(i) / samples.size();
    const float pole = PoleFor(static_cast<float>(from_hz * std::exp(glide * progress)));
    held += pole * (samples[i] - held);
    samples[i] = held;
  }
}

void LowPass(Samples& samples, float hz) {
  LowPass(samples, hz, hz);
}

void HighPass(Samples& samples, float hz) {
  const float pole = PoleFor(hz);
  float low = 0;
  for (float& sample : samples) {
    low += pole * (sample - low);
    // Subtracting the smoothed signal leaves only what changes faster than the corner.
    sample -= low;
  }
}

void BandPass(Samples& samples, float centre_hz, float q) {
  // The constant-peak band-pass biquad of the audio EQ cookbook.
  const double w0 = kTwoPi * centre_hz / kSampleRate;
  // The centre must lie between zero and half the sample rate, and q above zero, to keep alpha
  // positive and the filter stable.
  const double alpha = std::sin(w0) / (2 * q);
  const double a0 = 1 + alpha;
  const double b0 = alpha / a0, b2 = -alpha / a0;
  const double a1 = -2 * std::cos(w0) / a0, a2 = (1 - alpha) / a0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (float& sample : samples) {
    const double x0 = sample;
    const double y0 = b0 * x0 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x0;
    y2 = y1;
    y1 = y0;
    sample = static_cast<float>(y0);
  }
}

void Drive(Samples& samples, float drive) {
  // Dividing by this keeps full scale at full scale: with a drive of 2, 1 stays 1 while 0.5 rises
  // to about 0.79.
  const float normal = std::tanh(drive);
  for (float& sample : samples) sample = std::tanh(sample * drive) / normal;
}

void Scale(Samples& samples, float gain) {
  for (float& sample : samples) sample *= gain;
}

void MixInto(Samples& into, const Samples& layer, float gain, double at) {
  const std::size_t start = FramesOf(at);
  for (std::size_t i = 0; i < layer.size() && start + i < into.size(); ++i) {
    into[start + i] += gain * layer[i];
  }
}

AudioClipPtr Finish(std::string name, Samples samples, float peak) {
  assert(!samples.empty() && "a sound recipe made no samples");
  // Capped at half the length, so the fade-in of a very short sound stops by its middle.
  const std::size_t edge = std::min(FramesOf(kEdgeFade), samples.size() / 2);
  for (std::size_t k = 0; k < edge; ++k) samples[k] *= static_cast<float>(k) / edge;
  FadeOut(samples, kEdgeFade);
  float loudest = 0;
  for (float sample : samples) loudest = std::max(loudest, std::abs(sample));
  // Scaling after the fades makes the peak exact; a silent buffer is left alone to avoid dividing
  // by zero.
  if (loudest > 0) Scale(samples, peak / loudest);
  auto clip = AudioClip::FromFloat(std::move(name), std::move(samples), kSampleRate);
  assert(clip.ok() && "a sound recipe made a clip the mixer refuses");
  return clip.ok() ? clip.value() : nullptr;
}

}  // namespace vork::synth
