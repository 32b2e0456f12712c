/*
 * Paints two blood pictures in code, a pool and a splash with drips. Each is a list of shapes; at
 * every pixel the shapes give a coverage from 0 to 1, and the largest becomes the alpha, so
 * overlaps do not add up. The colour is only a grey shade. Nothing is random, so the pictures come
 * out the same each time, and each is painted once, on first use.
 */
#include "content/effects/blood_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

namespace vork {
namespace {

constexpr int kSide = 96;              // (pixels) of each picture
constexpr float kEdge = 1.5f / kSide;  // soft rim, in picture widths

// A blot: a disc whose rim wobbles. Coordinates in picture widths, the middle at (0, 0).
struct Blot {
  float x, y;
  float radius;
  float wobble = 0;  // of the rim, a fraction of the radius
  float phase = 0;
};

// A drip running down from (x, top) to (x, top - length), ending in a bead.
struct Drip {
  float x, top;
  float length;
  float width;
};

// Takes a signed distance, negative inside the shape. On the rim it gives 0.5; 0.75 pixels further
// in it reaches 1, and 0.75 pixels out it reaches 0.
float Coverage(float distance_outside) {
  return std::clamp(0.5f - distance_outside / kEdge, 0.0f, 1.0f);
}

float BlotCover(const Blot& blot, float x, float y) {
  const float dx = x - blot.x;
  const float dy = y - blot.y;
  const float angle = std::atan2(dy, dx);
  // Whole multiples of the angle make the rim meet itself where atan2 jumps from π to −π. It
  // swells to at most 1 + 1.6 × wobble times the radius.
  const float rim = blot.radius * (1 + blot.wobble * std::sin(5 * angle + blot.phase) +
                                   blot.wobble * 0.6f * std::sin(11 * angle + 2 * blot.phase));
  return Coverage(std::hypot(dx, dy) - rim);
}

float DripCover(const Drip& drip, float x, float y) {
  const float bottom = drip.top - drip.length;
  // The bead's radius is 0.9 of the width, while the line has thinned to 0.3 either side by then,
  // so the end bulges.
  const float bead = Coverage(std::hypot(x - drip.x, y - bottom) - drip.width * 0.9f);
  if (y > drip.top || y < bottom) return bead;
  // Thinner as it runs down.
  const float along = (drip.top - y) / drip.length;
  const float half = drip.width * 0.5f * (1 - 0.4f * along);
  return std::max(bead, Coverage(std::abs(x - drip.x) - half));
}

ImageRef Paint(const std::vector<Blot>& blots, const std::vector<Drip>& drips) {
  auto image = std::make_shared<Image>();
  image->width = kSide;
  image->height = kSide;
  image->rgba.resize(static_cast<std::size_t>(kSide) * kSide * 4);
  for (int row = 0; row < kSide; ++row) {
    for (int column = 0; column < kSide; ++column) {
      // Sampled at pixel centres. Row 0 has the lowest y, so drips run towards the first row.
      const float x = (static_cast<float>(column) + 0.5f) / kSide - 0.5f;
      const float y = (static_cast<float>(row) + 0.5f) / kSide - 0.5f;
      float cover = 0;
      for (const Blot& blot : blots) cover = std::max(cover, BlotCover(blot, x, y));
      for (const Drip& drip : drips) cover = std::max(cover, DripCover(drip, x, y));
      // Darker where the blood lies thick in the middle.
      const float shade = 0.75f + 0.25f * std::clamp(std::hypot(x, y) * 3, 0.0f, 1.0f);
      std::uint8_t* pixel = &image->rgba[(static_cast<std::size_t>(row) * kSide + column) * 4];
      const auto level = static_cast<std::uint8_t>(255 * shade);
      pixel[0] = pixel[1] = pixel[2] = level;
      pixel[3] = static_cast<std::uint8_t>(std::lround(255 * cover));
    }
  }
  return image;
}

// Drops flung out at even turns with uneven reach and size.
std::vector<Blot> FlungDrops(int count, float reach_low, float reach_high, float radius,
                             float first_angle) {
  std::vector<Blot> drops;
  for (int i = 0; i < count; ++i) {
    const float angle = first_angle + 2 * std::numbers::pi_v<float> * i / count;
    // The steps run 0, 0.5, 1, 0.25, 0.75 and repeat. The farthest drops are the smallest: 0.6 of
    // the radius against 1.4 for the nearest.
    const float swing = static_cast<float>((i * 7) % 5) / 4;  // 0..1, fixed, uneven
    const float reach = reach_low + (reach_high - reach_low) * swing;
    drops.push_back(
        {reach * std::cos(angle), reach * std::sin(angle), radius * (0.6f + 0.8f * (1 - swing))});
  }
  return drops;
}

ImageRef MakePool() {
  std::vector<Blot> blots = {{0, 0, 0.27f, 0.09f, 0.7f}, {0.12f, -0.09f, 0.16f, 0.12f, 2.1f}};
  const std::vector<Blot> drops = FlungDrops(9, 0.34f, 0.46f, 0.03f, 0.4f);
  blots.insert(blots.end(), drops.begin(), drops.end());
  return Paint(blots, {});
}

ImageRef MakeSplash() {
  std::vector<Blot> blots = {{0, 0.18f, 0.2f, 0.12f, 1.3f}, {-0.1f, 0.24f, 0.11f, 0.1f, 0.2f}};
  const std::vector<Blot> specks = FlungDrops(8, 0.3f, 0.44f, 0.022f, 1.1f);
  blots.insert(blots.end(), specks.begin(), specks.end());
  // The longest runs from 0.05 to −0.41 and its bead ends near −0.45, still inside the picture's
  // edge at −0.5.
  const std::vector<Drip> drips = {{-0.12f, 0.1f, 0.3f, 0.035f},
                                   {-0.03f, 0.05f, 0.46f, 0.04f},
                                   {0.07f, 0.06f, 0.22f, 0.03f},
                                   {0.15f, 0.12f, 0.36f, 0.028f}};
  return Paint(blots, drips);
}

}  // namespace

const ImageRef& BloodPoolPicture() {
  static const ImageRef pool = MakePool();
  return pool;
}

const ImageRef& BloodSplashPicture() {
  static const ImageRef splash = MakeSplash();
  return splash;
}

}  // namespace vork
