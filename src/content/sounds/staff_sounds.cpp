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

AudioClipPtr Grunt(int voice) {
  // Each voice its own pitch; formants near an "uh" so it reads as a person.
  constexpr std::array<float, 3> kPitches = {135, 110, 165};  // (Hz)
  const int index = (voice - 1) % static_cast<int>(kPitches.size());
  const float pitch = kPitches[index];
  constexpr double kLength = 0.45;
  const Samples folds = Tone(Wave::kSaw, kLength, pitch, pitch * 0.7f, 5, 0.02f);
  Samples grunt = Silence(kLength);
  constexpr std::array<std::array<float, 2>, 3> kFormants = {
      {{650, 1}, {1100, 0.6f}, {2500, 0.25f}}};
  for (const auto& [hz, gain] : kFormants) {
    Samples formant = folds;
    BandPass(formant, hz, 5);
    MixInto(grunt, formant, gain);
  }
  Samples breath = WhiteNoise(kLength, 100 + static_cast<std::uint32_t>(voice));
  BandPass(breath, 1500, 0.5f);
  MixInto(grunt, breath, 0.1f);
  Drive(grunt, 1.5f);
  Envelope(grunt, 0.03, 0.15);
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
