/*
 * Synthesises the creature's sounds and those of the walls it breaks. Most recipes start from a
 * silent buffer that sets the clip's length, then shape short layers of tone, noise or crackle and
 * mix them in at a gain and a start time in seconds. Filters and envelopes work in place, so their
 * order within a layer matters. Each noise or crackle layer has its own seed, so no two layers
 * share the same random pattern. Finish turns the buffer into a named clip.
 */
#include <cmath>

#include "content/sounds/recipes.h"
#include "content/sounds/synth.h"

namespace vork::sound_recipes {

using namespace synth;

namespace {

// A short falling sine: the body of every impact.
Samples Thump(double seconds, float from_hz, float to_hz, double decay) {
  Samples thump = Tone(Wave::kSine, seconds, from_hz, to_hz);
  Envelope(thump, 0.002, decay);
  return thump;
}

// The noisy counterpart of Thump: it gives an impact its texture, where Thump gives it its weight.
// A lower cutoff makes it duller, 300 Hz for a step against 900 Hz for a hit.
Samples Burst(double seconds, std::uint32_t seed, float low_pass_hz, double decay) {
  Samples burst = WhiteNoise(seconds, seed);
  LowPass(burst, low_pass_hz);
  Envelope(burst, 0.001, decay);
  return burst;
}

}  // namespace

// The swing fills the first 0.1 s; the snap and the thump both start at 0.08 s, and the crunch
// follows 0.01 s later. The last layer to end is the thump, at 0.08 + 0.2 = 0.28 s, inside the
// 0.32 s buffer.
AudioClipPtr Bite() {
  Samples bite = Silence(0.32);
  // The jaws swing in before the teeth meet.
  Samples swing = WhiteNoise(0.1, 11);
  BandPass(swing, 800, 0.8f);
  Envelope(swing, 0.06, 0.02);
  MixInto(bite, swing, 0.3f);
  Samples snap = WhiteNoise(0.05, 12);
  HighPass(snap, 1500);
  BandPass(snap, 3000, 1.5f);
  Envelope(snap, 0.001, 0.012);
  MixInto(bite, snap, 1.2f, 0.08);
  MixInto(bite, Thump(0.2, 180, 60, 0.04), 0.8f, 0.08);
  Samples crunch = Crackle(0.15, 300, 13);
  LowPass(crunch, 2500);
  Envelope(crunch, 0.005, 0.05);
  MixInto(bite, crunch, 0.5f, 0.09);
  return Finish("bite", std::move(bite));
}

AudioClipPtr Roar() {
  constexpr double kLength = 1.6;
  // Two falling saws a fifth apart, 78 and 117 Hz being 2 to 3, and still close to that at 55 and
  // 83 Hz, so they fall together as one voice.
  Samples throat = Tone(Wave::kSaw, kLength, 78, 55, 6, 0.03f);
  MixInto(throat, Tone(Wave::kSaw, kLength, 117, 83, 4.5f, 0.04f), 0.6f);
  // Rasp: breath noise that pulses with the vocal folds, so it growls rather than hisses.
  Samples rasp = WhiteNoise(kLength, 21);
  BandPass(rasp, 900, 0.7f);
  // A throat sample of 0.5 gives the breath a gain of 0.8 and one of -0.5 a gain of 0.4. The index
  // runs over both buffers, so they need the same length; hence the shared kLength.
  for (std::size_t i = 0; i < rasp.size(); ++i) rasp[i] *= 0.6f + 0.4f * throat[i];
  // A copy, because BandPass changes its buffer and the unfiltered throat is still needed for the
  // mix below.
  Samples roar = throat;
  BandPass(roar, 520, 0.9f);
  MixInto(roar, throat, 0.25f);
  MixInto(roar, rasp, 2.0f);
  MixInto(roar, Tone(Wave::kSine, kLength, 42, 36), 0.5f);
  // Applied to the finished mix, so the layers distort together as one voice; the low-pass has to
  // follow it to tame the overtones it adds.
  Drive(roar, 3);
  LowPass(roar, 900, 2400);
  Envelope(roar, 0.25, 0.9);
  FadeOut(roar, 0.3);
  return Finish("roar", std::move(roar));
}

AudioClipPtr CreatureStep() {
  Samples step = Silence(0.45);
  MixInto(step, Thump(0.4, 65, 35, 0.08));
  MixInto(step, Burst(0.2, 31, 300, 0.05), 0.7f);
  Samples gravel = Crackle(0.25, 150, 32);
  LowPass(gravel, 1200);
  Envelope(gravel, 0.002, 0.06);
  MixInto(step, gravel, 0.25f, 0.01);
  return Finish("creature_step", std::move(step));
}

AudioClipPtr CreatureHit() {
  Samples hit = Silence(0.3);
  MixInto(hit, Burst(0.2, 41, 900, 0.05));
  MixInto(hit, Thump(0.25, 110, 55, 0.06), 0.9f);
  Samples bones = Crackle(0.1, 400, 42);
  // The crackle gets no envelope here; its length of 0.1 s alone keeps it short.
  BandPass(bones, 2000, 1);
  MixInto(hit, bones, 0.6f, 0.01);
  return Finish("creature_hit", std::move(hit));
}

AudioClipPtr WallCrash() {
  Samples crash = Silence(1.0);
  MixInto(crash, Thump(0.6, 55, 30, 0.15));
  Samples smash = WhiteNoise(0.5, 51);
  // The cutoff sweeps from 3000 down to 400 Hz, so the smash opens bright and turns dull while the
  // debris carries on over it.
  LowPass(smash, 3000, 400);
  Envelope(smash, 0.001, 0.12);
  MixInto(crash, smash);
  Samples debris = Crackle(0.95, 120, 52);
  LowPass(debris, 3000);
  Envelope(debris, 0.01, 0.3);
  MixInto(crash, debris, 0.6f, 0.02);
  Drive(crash, 2);
  // The fade comes after Drive, which would otherwise lift the quiet tail again.
  FadeOut(crash, 0.2);
  return Finish("wall_crash", std::move(crash));
}

AudioClipPtr WallCrumble() {
  constexpr double kLength = 1.8;
  Samples crumble = WhiteNoise(kLength, 61);
  LowPass(crumble, 250);
  Envelope(crumble, 0.05, 0.7);
  // A 250 Hz low-pass removes most of the noise's energy, so the rumble is raised before the grit
  // joins; scaling later would raise the grit too.
  Scale(crumble, 3);
  Samples grit = Crackle(kLength, 60, 62);
  BandPass(grit, 1500, 0.7f);
  Envelope(grit, 0.02, 0.6);
  MixInto(crumble, grit, 1.5f);
  // Larger chunks landing.
  for (double at : {0.1, 0.45, 0.8}) MixInto(crumble, Thump(0.3, 90, 50, 0.05), 0.5f, at);
  FadeOut(crumble, 0.4);
  return Finish("wall_crumble", std::move(crumble));
}

}  // namespace vork::sound_recipes
