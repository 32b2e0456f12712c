// The overlay's clip on the GPU: a clip anywhere, however far off the screen, cuts what it holds
// to the screen's pixels.

#include <cfloat>

#include "platform/render/gl_fixture.h"
#include "platform/render/overlay.h"

namespace vork::render_test {
namespace {

using OverlayClipTest = GlSceneTest;

TEST_F(OverlayClipTest, ClipsFarOffTheScreenCutToItsPixels) {
  struct Clip {
    const char* what;
    ScreenRect rect;
    Color color;
  };
  // Finite all, but past anything a whole pixel number holds.
  const Clip clips[] = {
      {"over the whole screen", {-3e38f, -3e38f, FLT_MAX, FLT_MAX}, Color::Red()},
      {"right edge past the largest float", {3e38f, 0, FLT_MAX, 10}, Color{0, 1, 0, 1}},
      {"far above", {0, 1e30f, 100, 1e30f}, Color{0, 0, 1, 1}},
      {"the screen's left half, far below to far above",
       {0, -1e30f, kWidth / 2, 2e30f},
       Color::White()},
  };
  renderer().SetOverlayPainter([&](Overlay2D& overlay, int, int) {
    for (const Clip& clip : clips) {
      overlay.PushClip(clip.rect);
      overlay.FillRect({0, 0, kWidth, kHeight}, clip.color);
      overlay.PopClip();
    }
  });
  renderer().SetClearColor(Color::Black());
  const Image picture = Draw();
  const int half = kWidth / 2;
  EXPECT_EQ(CountNear(picture, Color::White(), 40, 0, 0, half, kHeight), half * kHeight);
  EXPECT_EQ(CountNear(picture, Color::Red(), 40, half, 0, kWidth, kHeight),
            (kWidth - half) * kHeight);
  EXPECT_EQ(CountNear(picture, Color{0, 1, 0, 1}), 0);
  EXPECT_EQ(CountNear(picture, Color{0, 0, 1, 1}), 0);
  EXPECT_EQ(renderer().stats().draw_calls, 4u);  // one batch per clip, drawn or cut to nothing
}

}  // namespace
}  // namespace vork::render_test
