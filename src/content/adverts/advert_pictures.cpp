/*
 * Paints the advert pictures in code instead of loading them from files. Each public function lays
 * shapes on a Painting from back to front, since later shapes cover earlier ones, and Finish turns
 * the colours into an RGBA picture. The painting happens on the first call; the result stays in a
 * function-local static, so later calls share one picture and simultaneous first calls still paint
 * it once.
 */
#include "content/adverts/advert_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/picture/picture.h"

namespace vork {
namespace {

constexpr Color kCreature{0.33f, 0.55f, 0.25f, 1};
constexpr Color kCreatureDark{0.2f, 0.36f, 0.16f, 1};
constexpr Color kEye{0.98f, 0.84f, 0.2f, 1};
constexpr Color kTooth{0.96f, 0.95f, 0.88f, 1};
constexpr Color kMouth{0.35f, 0.06f, 0.08f, 1};
constexpr Color kBrick{0.55f, 0.3f, 0.22f, 1};
constexpr Color kFloor{0.12f, 0.13f, 0.15f, 1};

// Shapes painted over each other with soft edges. Coordinates in pixels, y from the top.
class Painting {
 public:
  Painting() : pixels_(static_cast<std::size_t>(kAdvertPictureWidth) * kAdvertPictureHeight) {}

  // Overwrites every pixel without blending, so it has to come before the shapes. The last row
  // stops one step short of `bottom`, as y never reaches the height.
  void Gradient(Color top, Color bottom) {
    for (int y = 0; y < kAdvertPictureHeight; ++y) {
      const Color row = Color::Lerp(top, bottom, static_cast<float>(y) / kAdvertPictureHeight);
      for (int x = 0; x < kAdvertPictureWidth; ++x) At(x, y) = row;
    }
  }
  void Box(float x0, float y0, float x1, float y1, Color color) {
    Fill(x0, y0, x1, y1, color, [&](float x, float y) {
      // The nearest of the four sides decides; outside the box at least one of the distances is
      // negative, which makes the minimum negative too.
      return std::min({x - x0, x1 - x, y - y0, y1 - y});
    });
  }
  void Ellipse(float cx, float cy, float rx, float ry, Color color) {
    Fill(cx - rx, cy - ry, cx + rx, cy + ry, color, [&](float x, float y) {
      // `d` is 0 at the centre and 1 on the outline. Scaling by the smaller radius gives true
      // pixels for a disc but only an estimate for a long ellipse: with radii 120 and 70, a point
      // one pixel inside the far end yields 70 / 120, about 0.58, so the edge is a little softer
      // there.
      const float d = std::hypot((x - cx) / rx, (y - cy) / ry);
      return (1 - d) * std::min(rx, ry);
    });
  }
  void Disc(float cx, float cy, float r, Color color) { Ellipse(cx, cy, r, r, color); }
  void Triangle(float ax, float ay, float bx, float by, float cx, float cy, Color color) {
    const float x0 = std::min({ax, bx, cx}), x1 = std::max({ax, bx, cx});
    const float y0 = std::min({ay, by, cy}), y1 = std::max({ay, by, cy});
    // The corners may come in either turn; the inside is where all three sides agree.
    const float turn = Side(ax, ay, bx, by, cx, cy) < 0 ? -1.f : 1.f;
    Fill(x0, y0, x1, y1, color, [&](float x, float y) {
      return std::min({turn * Side(ax, ay, bx, by, x, y), turn * Side(bx, by, cx, cy, x, y),
                       turn * Side(cx, cy, ax, ay, x, y)});
    });
  }

  PictureRef Finish() const {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(pixels_.size() * 4);
    for (const Color& c : pixels_) {
      for (float channel : {c.r, c.g, c.b, c.a}) {
        // The clamp keeps the value within a byte before the cast, and rounding picks the nearest
        // step: 0.33 * 255 = 84.15 becomes 84.
        rgba.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.f, 1.f) * 255)));
      }
    }
    return std::make_shared<Picture>(kAdvertPictureWidth, kAdvertPictureHeight, std::move(rgba));
  }

 private:
  // Distance of (x, y) inside the edge from a to b (positive on the inner side).
  static float Side(float ax, float ay, float bx, float by, float x, float y) {
    // The cross product of the edge with the vector to the point, divided by the edge's length, is
    // the perpendicular distance. As y grows downwards, positive means right of the way from a to
    // b: for (0, 0) to (10, 0), the point (3, 4) gives 10 * 4 / 10 = 4. The two corners must
    // differ, because the length is the divisor.
    const float length = std::hypot(bx - ax, by - ay);
    return ((bx - ax) * (y - ay) - (by - ay) * (x - ax)) / length;
  }
  Color& At(int x, int y) { return pixels_[static_cast<std::size_t>(y) * kAdvertPictureWidth + x]; }

  // `inside` gives how far (pixels) a point lies inside the shape; half a pixel of softness.
  template <class Inside>
  void Fill(float x0, float y0, float x1, float y1, Color color, Inside inside) {
    // Clipping to the picture lets shapes hang over its border: the back of the head in
    // StaffChasePicture starts at x = 50 - 120 = -70 and is painted from column 0. A shape wholly
    // outside leaves an empty range.
    const int left = std::max(0, static_cast<int>(std::floor(x0)));
    const int right = std::min(kAdvertPictureWidth - 1, static_cast<int>(std::ceil(x1)));
    const int top = std::max(0, static_cast<int>(std::floor(y0)));
    const int bottom = std::min(kAdvertPictureHeight - 1, static_cast<int>(std::ceil(y1)));
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) {
        // Sampled at the pixel's centre: half a pixel inside is full cover, on the outline half,
        // half a pixel outside none. Straight edges on whole coordinates therefore stay sharp: a
        // box from x = 20 fills column 20 (centre 20.5) and leaves column 19 untouched.
        const float cover = std::clamp(inside(x + 0.5f, y + 0.5f) + 0.5f, 0.f, 1.f) * color.a;
        // The target's alpha is 1 whatever `color.a` is; that alpha only weakens the blend, so an
        // opaque background stays opaque.
        if (cover > 0) At(x, y) = Color::Lerp(At(x, y), {color.r, color.g, color.b, 1}, cover);
      }
    }
  }

  std::vector<Color> pixels_;
};

// Goes first in a scene, because its gradient wipes whatever was painted before.
void Corridor(Painting& painting) {
  painting.Gradient({0.08f, 0.12f, 0.17f, 1}, {0.16f, 0.2f, 0.24f, 1});
  painting.Box(0, 150, kAdvertPictureWidth, kAdvertPictureHeight, kFloor);
  for (float x = 20; x < kAdvertPictureWidth; x += 60) {
    painting.Box(x, 150, x + 2, kAdvertPictureHeight, {0.2f, 0.22f, 0.25f, 1});
  }
}

// The creature's head looking right, its snout at (x, y); `open` spreads the jaws (pixels).
void CreatureHead(Painting& painting, float x, float y, float open) {
  // The order matters: the mouth covers the inner parts of both jaws, and the teeth go on top of
  // the mouth. Each jaw moves by half of `open`, so the teeth and the eye carry the same offset as
  // the jaw they belong to.
  painting.Ellipse(x - 150, y + 10, 120, 70, kCreatureDark);
  painting.Ellipse(x - 60, y - 10 - open / 2, 70, 30, kCreature);      // upper jaw
  painting.Ellipse(x - 65, y + 22 + open / 2, 62, 20, kCreatureDark);  // lower jaw
  painting.Ellipse(x - 55, y + 6, 55, open / 2 + 4, kMouth);
  // Five pairs of teeth, at x - 100 to x - 28. The upper and lower tips end `open` - 4 pixels
  // apart in height, 22 for an `open` of 26.
  for (float t = x - 100; t < x - 10; t += 18) {
    painting.Triangle(t, y - 6 - open / 2, t + 12, y - 6 - open / 2, t + 6, y + 8 - open / 2,
                      kTooth);
    painting.Triangle(t + 16, y + 18 + open / 2, t + 4, y + 18 + open / 2, t + 10, y + 4 + open / 2,
                      kTooth);
  }
  painting.Disc(x - 95, y - 38 - open / 2, 11, kEye);
  painting.Ellipse(x - 95, y - 38 - open / 2, 3, 9, Color::Black());
}

// A running staff member, feet at (x, 168).
void StaffMember(Painting& painting, float x, Color clothes, bool armed) {
  // The legs end at different heights to suggest a stride, and the body is painted after them to
  // cover their tops.
  painting.Box(x - 9, 150, x - 3, 170, {0.1f, 0.1f, 0.12f, 1});
  painting.Box(x + 3, 148, x + 9, 168, {0.1f, 0.1f, 0.12f, 1});
  painting.Box(x - 12, 106, x + 12, 152, clothes);
  painting.Disc(x + 2, 94, 12, {0.86f, 0.7f, 0.58f, 1});
  if (armed) painting.Box(x + 10, 118, x + 34, 124, {0.08f, 0.08f, 0.08f, 1});
}

}  // namespace

PictureRef WallBreakPicture() {
  static const PictureRef picture = [] {
    Painting painting;
    Corridor(painting);
    // Bricks of 40 x 15 on a pitch of 44 x 18 leave the joints showing. Odd rows shift by 22, half
    // a pitch, and the last row ends at 136 + 15 = 151, just over the floor's edge at 150.
    for (int row = 0; row < 8; ++row) {
      const float y = 10 + row * 18.f;
      const float shift = (row % 2) * 22.f;
      for (float x = 180 - shift; x < kAdvertPictureWidth; x += 44) {
        painting.Box(x, y, x + 40, y + 15, kBrick);
      }
    }
    painting.Disc(250, 85, 70, {0.05f, 0.05f, 0.06f, 1});  // the hole the creature makes
    const float chunks[][2] = {{330, 30}, {350, 120}, {390, 70}, {300, 160}, {420, 140}};
    for (const auto& chunk : chunks) {
      painting.Box(chunk[0], chunk[1], chunk[0] + 22, chunk[1] + 12, kBrick);
    }
    CreatureHead(painting, 300, 90, 26);
    return painting.Finish();
  }();
  return picture;
}

PictureRef StaffChasePicture() {
  static const PictureRef picture = [] {
    Painting painting;
    Corridor(painting);
    CreatureHead(painting, 200, 100, 44);
    StaffMember(painting, 270, {0.93f, 0.5f, 0.12f, 1}, false);   // D-Class
    StaffMember(painting, 340, {0.92f, 0.93f, 0.95f, 1}, false);  // Scientist
    StaffMember(painting, 410, {0.12f, 0.2f, 0.42f, 1}, true);    // Site Guard
    return painting.Finish();
  }();
  return picture;
}

PictureRef ShopPicture() {
  static const PictureRef picture = [] {
    Painting painting;
    painting.Gradient({0.1f, 0.09f, 0.14f, 1}, {0.18f, 0.14f, 0.2f, 1});
    const Color bars[] = {{0.85f, 0.2f, 0.18f, 1}, {0.3f, 0.8f, 0.35f, 1}, {0.95f, 0.8f, 0.2f, 1}};
    // Each bar is 40 taller than the one before, with tops at 120, 80 and 40. The arrow's tip is
    // 40 above its bar, so the third touches y = 0 and a taller bar would have its arrow cut off.
    for (int i = 0; i < 3; ++i) {
      const float x = 60 + i * 90.f;
      const float top = 120 - i * 40.f;
      painting.Box(x, top, x + 60, 180, bars[i]);
      painting.Triangle(x + 30, top - 40, x + 55, top - 12, x + 5, top - 12, bars[i]);
    }
    painting.Disc(380, 95, 58, {0.78f, 0.58f, 0.12f, 1});
    painting.Disc(380, 95, 44, {0.96f, 0.78f, 0.22f, 1});
    painting.Box(372, 65, 388, 125, {0.78f, 0.58f, 0.12f, 1});
    return painting.Finish();
  }();
  return picture;
}

PictureRef RecordPicture() {
  static const PictureRef picture = [] {
    Painting painting;
    painting.Gradient({0.06f, 0.08f, 0.16f, 1}, {0.12f, 0.16f, 0.26f, 1});
    // Steps 58 wide on a pitch of 60 leave a gap of 2; their tops climb from 170 to 58.
    for (int step = 0; step < 5; ++step) {
      const float x = 40 + step * 60.f;
      painting.Box(x, 170 - step * 28.f, x + 58, 190, {0.3f + step * 0.08f, 0.32f, 0.4f, 1});
    }
    const Color gold{0.96f, 0.78f, 0.22f, 1};
    // Painted over the middle of a gold disc to make it look like a ring, so it has to stay close
    // to the gradient's colour around y = 34.
    const Color sky{0.07f, 0.09f, 0.17f, 1};
    for (float side : {-1.f, 1.f}) {  // the handles: rings beside the bowl
      painting.Disc(380 + side * 34, 34, 15, gold);
      painting.Disc(380 + side * 34, 34, 8, sky);
    }
    // The bowl comes after the handles and hides their inner halves.
    painting.Box(348, 16, 412, 40, gold);
    painting.Ellipse(380, 40, 32, 28, gold);
    painting.Box(373, 62, 387, 80, gold);
    painting.Box(356, 80, 404, 92, gold);
    const float stars[][2] = {{300, 30}, {440, 60}, {330, 90}, {450, 20}};
    for (const auto& star : stars) painting.Disc(star[0], star[1], 4, {1, 1, 0.85f, 1});
    return painting.Finish();
  }();
  return picture;
}

}  // namespace vork
