/*
 * Records drawing calls in an Overlay2D and reads back the batches and vertices they leave. A call
 * joins the last batch as long as its image and clip match, and otherwise starts a new one.
 */
#include "platform/render/overlay.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/error_log.h"

namespace vork {
namespace {

// The UI records its canvases here; what the GPU would draw can be read without one.
TEST(Overlay2DTest, NeighbouringCallsWithTheSameImageAndClipShareABatch) {
  Overlay2D overlay;
  auto atlas = std::make_shared<Image>(Image{1, 1, {255, 255, 255, 255}});
  overlay.FillRect({0, 0, 10, 10}, Color::Red());
  overlay.FillRoundedRect({20, 0, 10, 10}, 3, Color::White());
  overlay.DrawImage({40, 0, 8, 12}, atlas);
  overlay.DrawImage({50, 0, 8, 12}, atlas);
  overlay.PushClip({0, 0, 100, 100});
  overlay.DrawImage({60, 0, 8, 12}, atlas);
  overlay.PopClip();
  overlay.FillRect({0, 0, 1, 1}, Color::Red());
  // The last fill has the same image and clip as the first batch but starts a fourth: joined to
  // the first, it would be drawn below the images recorded in between.
  ASSERT_EQ(overlay.batches().size(), 4u);
  EXPECT_EQ(overlay.batches()[0].vertex_count, 12u);
  EXPECT_EQ(overlay.batches()[1].vertex_count, 12u);
  EXPECT_TRUE(overlay.batches()[2].clipped);
  EXPECT_FALSE(overlay.batches()[3].clipped);
  // Six quads of six vertices each.
  EXPECT_EQ(overlay.vertices().size(), 36u);
  overlay.Clear();
  EXPECT_TRUE(overlay.empty());
}

TEST(Overlay2DTest, ClipsNestAndQuadsSpanTheirRectangle) {
  Overlay2D overlay;
  overlay.PushClip({0, 0, 100, 50});
  overlay.PushClip({80, 40, 100, 100});
  overlay.FillRoundedRect({10, 20, 30, 40}, 99, Color::Red());
  const Overlay2D::Batch& batch = overlay.batches().back();
  // The inner clip starts at (80, 40) and the outer one ends at (100, 50), so 20 by 10 pixels are
  // left.
  EXPECT_FLOAT_EQ(batch.clip.x, 80);
  EXPECT_FLOAT_EQ(batch.clip.width, 20);
  EXPECT_FLOAT_EQ(batch.clip.height, 10);
  float min_x = 1e9f, max_y = -1e9f;
  for (const Overlay2D::Vertex& v : overlay.vertices()) {
    min_x = std::fmin(min_x, v.x);
    max_y = std::fmax(max_y, v.y);
    EXPECT_FLOAT_EQ(v.radius, 15);  // no more than half the shorter side
  }
  // The rectangle spans x from 10 to 40, outside the clip, yet its vertices are kept uncut: the
  // clip travels with the batch.
  EXPECT_FLOAT_EQ(min_x, 10);
  EXPECT_FLOAT_EQ(max_y, 60);
}

TEST(Overlay2DTest, BadCallsDrawNothingAndSaySo) {
  ClearErrorLog();
  Overlay2D overlay;
  overlay.FillRect({0, 0, -5, 10}, Color::Red());
  overlay.FillRect({NAN, 0, 5, 10}, Color::Red());
  // A 4 by 4 image needs 64 bytes of RGBA; this one has three.
  overlay.DrawImage({0, 0, 5, 5}, std::make_shared<Image>(Image{4, 4, {1, 2, 3}}));
  overlay.PopClip();
  EXPECT_TRUE(overlay.empty());
  EXPECT_EQ(ErrorLogLines().size(), 2u);
}

}  // namespace
}  // namespace vork
