// Cross-fades of images: in game time, in real time, and what the pause does to them.

#include <gtest/gtest.h>

#include "platform/ui/ui_test_scene.h"

namespace vork::ui_test {
namespace {

// Starts cross-fades on one image, steps the engine by whole frames and compares the fade colour
// with the value that the elapsed share of the duration gives. The fade is held apart from the
// image's own colour, and the two are multiplied only for display. Zero-length fades serve to set
// a known starting point, since they act without a frame in between.
class GraphicFadeTest : public UiTest {
 protected:
  UiImage& image_ = MakeImage("Back", {0, 0, 100, 100});
};

void ExpectColor(Color actual, Color expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.r, expected.r, tolerance);
  EXPECT_NEAR(actual.g, expected.g, tolerance);
  EXPECT_NEAR(actual.b, expected.b, tolerance);
  EXPECT_NEAR(actual.a, expected.a, tolerance);
}

TEST_F(GraphicFadeTest, CrossFadeReachesItsColourInGameOrRealTime) {
  struct Case {
    const char* name;
    float time_scale;
    bool ignore_time_scale;
    bool moves;
  };
  const Case cases[] = {
      {"game time", 1, false, true},
      {"real time", 1, true, true},
      {"game time in the pause stands still", 0, false, false},
      {"real time in the pause runs on", 0, true, true},
  };
  const Color target{1, 0, 0, 0.5f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    image_.color = {0.5f, 1, 1, 1};
    // Resets the fade to white at once. Without this a case would begin at the colour the case
    // before it left, or with the paused fade still running.
    image_.CrossFadeColor(Color::White(), 0, true, true);
    engine().time().SetTimeScale(c.time_scale);
    image_.CrossFadeColor(target, 0.5f, c.ignore_time_scale, true);
    Step(15);  // 0.25 s: half way
    if (c.moves) {
      // Halfway from white, green goes from 1 to 0.5 and alpha from 1 to 0.75. One frame moves
      // green by 1/30, more than the tolerance, so a fade that is a frame off fails.
      ExpectColor(image_.fadeColor(), {1, 0.5f, 0.5f, 0.75f}, 0.02f);
    } else {
      ExpectColor(image_.fadeColor(), Color::White());
    }
    // Makes 31 frames in all, one more than the 30 that 0.5 s takes, so rounding in the summed
    // frame times cannot leave the fade unfinished.
    Step(16);
    if (c.moves) {
      EXPECT_FALSE(image_.fading());
      ExpectColor(image_.fadeColor(), target);
      // What is drawn is the colour tinted by the fade.
      ExpectColor(image_.DisplayedColor(), {0.5f, 0, 0, 0.5f});
    } else {
      EXPECT_TRUE(image_.fading());
      ExpectColor(image_.fadeColor(), Color::White());
    }
  }
}

TEST_F(GraphicFadeTest, CrossFadeAlphaKeepsTheOtherChannels) {
  image_.CrossFadeColor({0.2f, 0.4f, 0.6f, 1}, 0, false, true);
  image_.CrossFadeAlpha(0.25f, 0.1f, false);
  Step(10);
  ExpectColor(image_.fadeColor(), {0.2f, 0.4f, 0.6f, 0.25f});
  image_.CrossFadeColor({1, 1, 1, 0}, 0, false, false);  // without alpha: red, green, blue only
  ExpectColor(image_.fadeColor(), {1, 1, 1, 0.25f});
}

TEST_F(GraphicFadeTest, AFadeOnAnInactiveObjectEndsAtOnceAndDeactivatingStopsOne) {
  image_.object().SetActive(false);
  image_.CrossFadeAlpha(0, 5, true);
  EXPECT_EQ(image_.fadeColor().a, 0);
  image_.object().SetActive(true);
  image_.CrossFadeAlpha(1, 0.5f, true);
  Step(15);
  const float halfway = image_.fadeColor().a;
  EXPECT_GT(halfway, 0.3f);
  EXPECT_LT(halfway, 0.7f);
  image_.object().SetActive(false);
  // Long enough to finish the fade if it still ran. The exact comparison below, after one more
  // active frame, shows that it was stopped and not merely paused.
  Step(30);
  image_.object().SetActive(true);
  Step();
  EXPECT_EQ(image_.fadeColor().a, halfway);
}

}  // namespace
}  // namespace vork::ui_test
