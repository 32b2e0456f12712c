/*
 * Runs the program on a virtual display and checks its exit status, its text output and the PNG it
 * leaves. GoogleTest makes a new fixture for each test, so each has its own display and its own
 * folder for the store, scripts and pictures. Where no display starts, the tests are skipped and
 * do not fail.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/picture/picture.h"
#include "platform/render/virtual_display.h"

namespace vork::render_test {
namespace {

using testing::TempFolder;
using testing::VorkRun;

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!display_.ok()) GTEST_SKIP() << "Xvfb is not installed or did not start";
  }

  // Reddish pixels of the test view's red box, counted in one half of the picture.
  static int RedPixels(const Picture& picture, bool right_half) {
    int count = 0;
    const int from = right_half ? picture.width() / 2 : 0;
    const int to = right_half ? picture.width() : picture.width() / 2;
    for (int j = 0; j < picture.height(); ++j) {
      for (int i = from; i < to; ++i) {
        const Color c = picture.GetPixel(i, j);
        // Red is judged by its share, so shaded sides count too: (0.6, 0.2, 0.2) passes because
        // 0.2 is below 0.3. White fails on green, and (0.3, 0, 0) is too dark.
        if (c.r > 0.35f && c.g < 0.5f * c.r && c.b < 0.5f * c.r) ++count;
      }
    }
    return count;
  }

  VirtualDisplay display_;
  TempFolder files_;
};

TEST_F(ScreenshotTest, TheTestViewsRedBoxIsOnTheRight) {
  const std::string shot = files_.File("view.png");
  VorkRun run = RunVorkOn(display_, {"--scene", "TestScene", "--store", files_.File("store.db"),
                                     "--screenshot", shot, "--frames", "3"});
  ASSERT_EQ(run.status, 0) << run.err;
  auto picture = LoadPicture(shot);
  ASSERT_TRUE(picture) << picture.error();
  EXPECT_EQ(picture.value()->width(), 1280);
  EXPECT_EQ(picture.value()->height(), 720);
  EXPECT_GT(RedPixels(*picture.value(), true), 2000);
  EXPECT_EQ(RedPixels(*picture.value(), false), 0);
}

TEST_F(ScreenshotTest, AScriptInTheWindowTakesScreenshots) {
  const std::string shot = files_.File("scripted.png");
  const std::string script = files_.File("script.txt");
  // The unnamed stream is destroyed at the end of this statement, which writes out and closes the
  // file before the program reads it.
  std::ofstream(script) << "frames 2\nscreenshot " << shot << "\nget Probe.Probe.ticks\n";
  VorkRun run = RunVorkOn(display_, {"--scene", "TestScene", "--store", files_.File("store.db"),
                                     "--script", script, "--size", "320x200"});
  ASSERT_EQ(run.status, 0) << run.err;
  // Two frames ran before the probe is read, so taking the screenshot adds no tick.
  EXPECT_EQ(run.out, "get Probe.Probe.ticks => 2\n");
  auto picture = LoadPicture(shot);
  ASSERT_TRUE(picture) << picture.error();
  EXPECT_EQ(picture.value()->width(), 320);
}

TEST_F(ScreenshotTest, AScreenshotThatCannotBeWrittenIsNamed) {
  const std::string shot = files_.File("missing-folder/view.png");
  VorkRun run = RunVorkOn(
      display_, {"--scene", "TestScene", "--store", files_.File("store.db"), "--screenshot", shot});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find(shot), std::string::npos) << run.err;
}

TEST_F(ScreenshotTest, ADriverWithoutOpenGl33IsRefusedInOneLine) {
  // The variables make Mesa report OpenGL 3.0 and GLSL 1.30 whatever it supports, so the refusal
  // can be tested on a machine with a newer driver.
  VorkRun run = RunVorkOn(display_, {"--scene", "TestScene", "--frames", "1"},
                          {"MESA_GL_VERSION_OVERRIDE=3.0", "MESA_GLSL_VERSION_OVERRIDE=130"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("OpenGL 3.3"), std::string::npos) << run.err;
  // The first line break is also the last character, so there is one line. Empty text would pass
  // as well, since npos equals size_t's 0 - 1, but the search above rules that out.
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
}

}  // namespace
}  // namespace vork::render_test
