/*
 * Draws a red box whose parent carries an OutlineHighlight and judges the green rim by the pixels
 * that reach the picture. The fixture builds the same scene for each test; the test then changes a
 * setting through outline_, draws again and compares the counts.
 */
#include "platform/render/outline_highlight.h"

#include "platform/render/gl_fixture.h"

namespace vork::render_test {
namespace {

class OutlineHighlightTest : public GlSceneTest {
 protected:
  static constexpr Color kRim{0, 1, 0, 1};

  void SetUp() override {
    GlSceneTest::SetUp();
    // A skip or a fatal failure in the base SetUp only returns from that function, so without this
    // check the scene would be built on a fixture that is not ready.
    if (IsSkipped() || HasFatalFailure()) return;
    AddCamera({0, 0, -6});
    // A staff member: the outline sits on the root, the model is a child.
    SceneObject& member = scene().CreateObject("member");
    AddGlowingBox("model", {0, 0, 0}, Color::Red(), 1.5f).SetParent(&member, false);
    outline_ = &member.AddComponent<OutlineHighlight>();
    outline_->color = kRim;
    outline_->width = 4;
  }

  OutlineHighlight* outline_ = nullptr;
};

TEST_F(OutlineHighlightTest, TheRimSurroundsTheModelOnlyWhileEnabled) {
  const Image lit = Draw();
  const int model_pixels = CountNear(lit, Color::Red());
  const int rim_pixels = CountNear(lit, kRim);
  EXPECT_GT(model_pixels, 300);
  EXPECT_GT(rim_pixels, 100);
  // The rim goes round the model and does not cover it.
  const int w = lit.width, h = lit.height;
  // Each half is counted by itself, so a rim along one side alone does not pass.
  EXPECT_GT(CountNear(lit, kRim, 40, 0, 0, w / 2, h), 20);
  EXPECT_GT(CountNear(lit, kRim, 40, w / 2, 0, w, h), 20);
  EXPECT_EQ(CountNear(lit, kRim, 40, w / 2 - 5, h / 2 - 5, w / 2 + 5, h / 2 + 5), 0);

  outline_->SetEnabled(false);
  const Image plain = Draw();
  EXPECT_EQ(CountNear(plain, kRim), 0);
  EXPECT_EQ(CountNear(plain, Color::Red()), model_pixels);

  outline_->SetEnabled(true);
  EXPECT_EQ(CountNear(Draw(), kRim), rim_pixels);
}

TEST_F(OutlineHighlightTest, TheRimShowsThroughAWallUnlessToldNotTo) {
  // The camera stands at z = -6 and the model at 0, so a wall at z = -3 comes between them.
  SceneObject& wall = AddGlowingBox("wall", {0, 0, -3}, {0, 0, 1, 1}, 1);
  wall.SetLocalScale({8, 8, 0.2f});
  EXPECT_EQ(CountNear(Draw(), Color::Red()), 0) << "the wall hides the model";
  EXPECT_GT(CountNear(Draw(), kRim), 100);
  outline_->throughWalls = false;
  EXPECT_EQ(CountNear(Draw(), kRim), 0);
}

}  // namespace
}  // namespace vork::render_test
