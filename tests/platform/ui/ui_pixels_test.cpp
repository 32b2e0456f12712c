// The user interface as it reaches the screen: the test view's title and badge, drawn by the
// real binary in a window on a private X server.
#include <gtest/gtest.h>

#include <fstream>

#include "e2e/run_vork.h"
#include "platform/picture/picture.h"
#include "platform/render/virtual_display.h"

namespace vork::render_test {
namespace {

using testing::TempFolder;
using testing::VorkRun;

// Pixels in the box [x0, x1) × [y0, y1) (from the bottom-left) that pass `keep`.
template <class Keep>
int Count(const Picture& picture, int x0, int y0, int x1, int y1, Keep keep) {
  int count = 0;
  for (int j = y0; j < y1; ++j) {
    for (int i = x0; i < x1; ++i) count += keep(picture.GetPixel(i, j)) ? 1 : 0;
  }
  return count;
}

bool White(Color c) {
  return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
}
bool Green(Color c) {
  return c.g > 0.9f && c.r < 0.1f && c.b < 0.1f;
}

class UiPixelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!display_.ok()) GTEST_SKIP() << "Xvfb is not installed or did not start";
  }

  std::shared_ptr<const Picture> Shoot(const std::string& lines) {
    const std::string shot = files_.File("shot.png");
    const std::string script = files_.File("script.txt");
    std::ofstream(script) << lines << "screenshot " << shot << "\n";
    VorkRun run = RunVorkOn(
        display_, {"--scene", "TestScene", "--store", files_.File("store.db"), "--script", script});
    EXPECT_EQ(run.status, 0) << run.err;
    auto picture = LoadPicture(shot);
    EXPECT_TRUE(picture) << picture.error();
    return picture ? picture.value() : nullptr;
  }

  VirtualDisplay display_;
  TempFolder files_;
};

TEST_F(UiPixelsTest, TheTitlesGlyphsAreDrawnInsideItsRectangle) {
  auto picture = Shoot("frames 2\n");
  ASSERT_TRUE(picture);
  const int inside = Count(*picture, 40, 560, 460, 680, White);
  EXPECT_GT(inside, 1500) << "the letters of VORK";
  EXPECT_LT(inside, 420 * 120 / 2) << "glyphs, not a filled box";
  // Just outside the rectangle there is no text.
  EXPECT_EQ(Count(*picture, 40, 690, 460, 715, White), 0);
  EXPECT_EQ(Count(*picture, 470, 560, 600, 680, White), 0);
}

TEST_F(UiPixelsTest, AnImageCrossFadeReachesItsColour) {
  auto before = Shoot("frames 2\n");
  ASSERT_TRUE(before);
  EXPECT_GT(Count(*before, 1085, 45, 1235, 195, White), 150 * 150 * 9 / 10);
  auto after = Shoot(
      "frames 1\ncall ViewBadge.UiImage.CrossFadeColor (0,1,0,1) 0.5 false true\nframes 40\n");
  ASSERT_TRUE(after);
  EXPECT_GT(Count(*after, 1085, 45, 1235, 195, Green), 150 * 150 * 9 / 10);
}

}  // namespace
}  // namespace vork::render_test
