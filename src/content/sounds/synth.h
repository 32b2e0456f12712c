#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace vork::synth {

/// Every sound of the game is made at this rate (Hz).
constexpr int kSampleRate = 44100;

/// Mono samples at kSampleRate, nominally within -1..1.
using Samples = std::vector<float>;

/// Noise of its own, apart from the game's shared generator: making a sound draws nothing from
/// the game, and a seed gives the same sound on every machine.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  /// Uniform in [-1, 1].
  float Next();
  /// Uniform in [0, 1).
  float Unit();

 private:
  std::uint32_t state_;
};

enum class Wave { kSine, kSquare, kSaw, kTriangle };

/// A tone of `seconds` (s) gliding exponentially from `from_hz` to `to_hz`, with an optional
/// vibrato of `wobble_hz` moving the pitch by ±`wobble_depth` (a fraction of it).
Samples Tone(Wave wave, double seconds, float from_hz, float to_hz, float wobble_hz = 0,
             float wobble_depth = 0);
/// White noise of `seconds` (s).
Samples WhiteNoise(double seconds, std::uint32_t seed);
/// Scattered clicks of random strength, `per_second` of them on average: debris, grit.
Samples Crackle(double seconds, float per_second, std::uint32_t seed);

/// Rises linearly over `attack` (s), then decays by e every `decay` (s).
void Envelope(Samples& samples, double attack, double decay);
/// Fades the last `seconds` (s) to zero, so the sound ends without a click.
void FadeOut(Samples& samples, double seconds);
/// One-pole low-pass whose corner glides exponentially from `from_hz` to `to_hz`.
void LowPass(Samples& samples, float from_hz, float to_hz);
void LowPass(Samples& samples, float hz);
/// One-pole high-pass.
void HighPass(Samples& samples, float hz);
/// Resonant band-pass around `centre_hz`; a higher `q` is narrower.
void BandPass(Samples& samples, float centre_hz, float q);
/// Soft saturation: louder parts flatten, adding grit. `drive` >= 1.
void Drive(Samples& samples, float drive);
void Scale(Samples& samples, float gain);
/// Adds `layer` × `gain` starting `at` (s) in; whatever runs past the end is cut.
void MixInto(Samples& into, const Samples& layer, float gain = 1, double at = 0);
/// A silent stretch of `seconds` (s) to mix layers into.
Samples Silence(double seconds);

/// Rounds the ends off, scales the loudest sample to `peak` and makes the clip. The recipes
/// are fixed, so a failure is a mistake in one of them.
AudioClipPtr Finish(std::string name, Samples samples, float peak = 0.9f);

}  // namespace vork::synth
