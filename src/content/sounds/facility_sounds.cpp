/*
 * Synthesises the door and menu sounds. The doors are layered in time from the same two parts,
 * Slide for the moving panel and Clunk for the latch, in opposite order: opening unlatches and
 * then slides, closing slides and then latches. The menu sounds are two short tones an octave
 * apart that start together.
 */
#include "content/sounds/recipes.h"
#include "content/sounds/synth.h"

namespace vork::sound_recipes {

using namespace synth;

namespace {

// Takes its samples by value and returns them, so a shaped tone can be passed straight to MixInto
// and a caller's own buffer stays as it was.
Samples Shaped(Samples samples, double attack, double decay) {
  Envelope(samples, attack, decay);
  return samples;
}

// The door panel sliding in its frame: a hiss that brightens or dulls as it goes.
Samples Slide(double seconds, std::uint32_t seed, float from_hz, float to_hz) {
  Samples slide = WhiteNoise(seconds, seed);
  BandPass(slide, 700, 0.6f);
  LowPass(slide, from_hz, to_hz);
  // Attack and fade scale with the length: a slide of 0.7 s rises over 0.14 s and fades over its
  // last 0.21 s.
  Envelope(slide, seconds * 0.2, seconds);
  FadeOut(slide, seconds * 0.3);
  return slide;
}

Samples Clunk(float from_hz, float to_hz, double decay, std::uint32_t seed) {
  Samples clunk = Shaped(Tone(Wave::kSine, 0.3, from_hz, to_hz), 0.001, decay);
  // A click of 0.03 s without low frequencies, so it stands out above the falling tone.
  Samples latch = WhiteNoise(0.03, seed);
  HighPass(latch, 1500);
  MixInto(clunk, Shaped(latch, 0.0005, 0.008), 0.6f);
  return clunk;
}

}  // namespace

AudioClipPtr DoorOpen() {
  constexpr double kLength = 0.9;
  Samples door = Silence(kLength);
  MixInto(door, Clunk(220, 120, 0.03, 131), 0.6f);
  Samples motor = Tone(Wave::kSaw, 0.8, 55, 58);
  LowPass(motor, 400);
  Envelope(motor, 0.08, 2);
  FadeOut(motor, 0.25);
  MixInto(door, motor, 0.35f, 0.03);
  MixInto(door, Slide(0.7, 132, 400, 1500), 1.4f, 0.05);
  // The panel's stop at the end of its way: it begins at 0.72 s, just before the slide ends at
  // 0.05 + 0.7 = 0.75 s, and is over at 0.87 s, inside the 0.9 s buffer.
  MixInto(door, Shaped(Tone(Wave::kSine, 0.15, 100, 60), 0.002, 0.05), 0.5f, 0.72);
  return Finish("door_open", std::move(door));
}

AudioClipPtr DoorClose() {
  Samples door = Silence(0.8);
  MixInto(door, Slide(0.5, 141, 1500, 500), 1.2f);
  // Overlaps the end of the 0.5 s slide by 0.02 s, so there is no gap before the impact. The
  // ringing below uses the same 0.48 s; move them together.
  MixInto(door, Clunk(90, 45, 0.07, 142), 1, 0.48);
  // The frame rings a little as the panel hits home.
  for (float hz : {523.0f, 1187.0f}) {
    MixInto(door, Shaped(Tone(Wave::kSine, 0.3, hz, hz), 0.001, 0.12), 0.15f, 0.48);
  }
  return Finish("door_close", std::move(door));
}

AudioClipPtr UiClick() {
  Samples click = Shaped(Tone(Wave::kSquare, 0.04, 2000, 2000), 0.0005, 0.006);
  MixInto(click, Shaped(Tone(Wave::kSine, 0.04, 1000, 1000), 0.0005, 0.008));
  LowPass(click, 6000);
  return Finish("ui_click", std::move(click), 0.6f);
}

AudioClipPtr UiSelect() {
  Samples blip = Shaped(Tone(Wave::kSine, 0.09, 880, 1320), 0.003, 0.03);
  // Twice the main tone's frequencies at both ends, so it stays an octave above through the whole
  // rise and only brightens the blip.
  MixInto(blip, Shaped(Tone(Wave::kTriangle, 0.09, 1760, 2640), 0.003, 0.02), 0.2f);
  return Finish("ui_select", std::move(blip), 0.6f);
}

}  // namespace vork::sound_recipes
