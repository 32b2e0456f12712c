#include <array>
#include <string>

#include "content/sounds/recipes.h"
#include "content/sounds/synth.h"

namespace vork::sound_recipes {

using namespace synth;

namespace {

Samples Shaped(Samples samples, double attack, double decay) {
  Envelope(samples, attack, decay);
  return samples;
}

}  // namespace

AudioClipPtr Footstep() {
  Samples step = Silence(0.12);
  Samples heel = WhiteNoise(0.05, 71);
  HighPass(heel, 800);
  BandPass(heel, 2500, 1);
  MixInto(step, Shaped(heel, 0.001, 0.01), 0.8f);
  Samples scuff = WhiteNoise(0.06, 72);
  BandPass(scuff, 1200, 0.7f);
  MixInto(step, Shaped(scuff, 0.005, 0.025), 0.4f, 0.025);
  MixInto(step, Shaped(Tone(Wave::kSine, 0.06, 140, 90), 0.001, 0.015), 0.5f);
  return Finish("footstep", std::move(step));
}

AudioClipPtr Punch() {
  Samples punch = Silence(0.25);
  MixInto(punch, Shaped(Tone(Wave::kSine, 0.2, 120, 50), 0.001, 0.05));
  Samples body = WhiteNoise(0.15, 81);
  LowPass(body, 1500);
  MixInto(punch, Shaped(body, 0.001, 0.03), 0.8f);
  Samples slap = WhiteNoise(0.03, 82);
  HighPass(slap, 2000);
  MixInto(punch, Shaped(slap, 0.0005, 0.006), 0.5f);
  Drive(punch, 2);
  return Finish("punch", std::move(punch));
}

AudioClipPtr Gunshot() {
  Samples shot = Silence(0.7);
  MixInto(shot, Shaped(WhiteNoise(0.08, 91), 0.0003, 0.015));
  Samples body = WhiteNoise(0.4, 92);
  LowPass(body, 2500, 300);
  MixInto(shot, Shaped(body, 0.001, 0.08), 0.9f);
  MixInto(shot, Shaped(Tone(Wave::kSine, 0.4, 90, 40), 0.001, 0.1), 0.8f);
  // The corridor answering.
  Samples room = WhiteNoise(0.7, 93);
  LowPass(room, 800);
  MixInto(shot, Shaped(room, 0.02, 0.25), 0.25f);
  Drive(shot, 2.5f);
  FadeOut(shot, 0.15);
  return Finish("gunshot", std::move(shot));
}

namespace {

// One dying voice: a throat's buzz gliding in pitch, shaped into a vowel by three formants,
// with breath over it.
struct GruntVoice {
  double length;                                 // (s)
  float fromHz;                                  // pitch at the start
  float toHz;                                    // and at the end
  float wobbleHz;                                // how fast the voice shakes: a sob, a gurgle
  float wobbleDepth;                             // and how far (a fraction of the pitch)
  std::array<std::array<float, 2>, 3> formants;  // (Hz, gain) of the vowel
  float breath;                                  // loudness of the breath under the voice
  double attack;                                 // (s)
  double decay;                                  // (s) for the voice to fall by e
};

// Each a different person, and a different way to go.
constexpr std::array<GruntVoice, 5> kGruntVoices = {{
    // A winded "oof", cut short.
    {0.32, 150, 95, 0, 0, {{{650, 1}, {1100, 0.6f}, {2500, 0.25f}}}, 0.12f, 0.01, 0.08},
    // A drawn-out "aargh" that cracks.
    {0.8, 240, 165, 7, 0.035f, {{{820, 1}, {1250, 0.7f}, {2700, 0.3f}}}, 0.1f, 0.03, 0.3},
    // A low groan, mostly breath.
    {0.65, 105, 72, 3, 0.02f, {{{480, 1}, {880, 0.5f}, {2400, 0.15f}}}, 0.3f, 0.06, 0.25},
    // A high shriek that rises.
    {0.5, 330, 430, 9, 0.03f, {{{320, 0.8f}, {2300, 1}, {3000, 0.4f}}}, 0.08f, 0.015, 0.2},
    // A choked gurgle.
    {0.55, 125, 80, 24, 0.16f, {{{560, 1}, {1000, 0.55f}, {2450, 0.2f}}}, 0.2f, 0.02, 0.2},
}};

}  // namespace

AudioClipPtr Grunt(int voice) {
  const auto count = static_cast<int>(kGruntVoices.size());
  const GruntVoice& design = kGruntVoices[static_cast<std::size_t>((voice - 1) % count)];
  const Samples folds = Tone(Wave::kSaw, design.length, design.fromHz, design.toHz, design.wobbleHz,
                             design.wobbleDepth);
  Samples grunt = Silence(design.length);
  for (const auto& [hz, gain] : design.formants) {
    Samples formant = folds;
    BandPass(formant, hz, 5);
    MixInto(grunt, formant, gain);
  }
  Samples breath = WhiteNoise(design.length, 100 + static_cast<std::uint32_t>(voice));
  BandPass(breath, 1500, 0.5f);
  MixInto(grunt, breath, design.breath);
  Drive(grunt, 1.5f);
  Envelope(grunt, design.attack, design.decay);
  return Finish("grunt_" + std::to_string(voice), std::move(grunt));
}

AudioClipPtr BulletHitWall() {
  Samples hit = Silence(0.25);
  Samples crack = WhiteNoise(0.04, 111);
  HighPass(crack, 1000);
  MixInto(hit, Shaped(crack, 0.0005, 0.01));
  MixInto(hit, Shaped(Tone(Wave::kSine, 0.2, 3200, 2100), 0.001, 0.05), 0.3f);
  Samples dust = Crackle(0.2, 200, 112);
  LowPass(dust, 4000);
  MixInto(hit, Shaped(dust, 0.005, 0.06), 0.4f);
  return Finish("bullet_hit_wall", std::move(hit));
}

AudioClipPtr BulletHitCreature() {
  Samples hit = Silence(0.18);
  Samples thud = WhiteNoise(0.12, 121);
  LowPass(thud, 700);
  MixInto(hit, Shaped(thud, 0.001, 0.03));
  MixInto(hit, Shaped(Tone(Wave::kSine, 0.12, 160, 80), 0.001, 0.03), 0.7f);
  Samples splat = WhiteNoise(0.08, 122);
  BandPass(splat, 1800, 1);
  MixInto(hit, Shaped(splat, 0.002, 0.02), 0.3f);
  return Finish("bullet_hit_creature", std::move(hit));
}

}  // namespace vork::sound_recipes
