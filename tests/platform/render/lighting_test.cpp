// Lamps light what they reach, wherever the camera is and however many lamps the facility has,
// and a menu over the whole screen leaves the 3D view out.

#include "platform/render/gl_fixture.h"
#include "platform/render/screen_cover.h"

namespace vork::render_test {
namespace {

class LightingTest : public GlSceneTest {
 protected:
  void SetUp() override {
    GlSceneTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    renderer().SetAmbient(Color::Black());
    AddCamera({0, 0, 0});
  }

  SceneObject& AddWhiteBox(const std::string& name, Vector3 position, float size = 1) {
    SceneObject& object = scene().CreateObject(name);
    object.SetPosition(position);
    object.AddComponent<MeshRenderer>(SharedBoxMesh({size, size, size}),
                                      std::vector<MaterialRef>{MakeMaterial(Color::White())});
    return object;
  }

  Light& AddLamp(Vector3 position, float range, Color color = Color::White()) {
    SceneObject& lamp = scene().CreateObject("Lamp");
    lamp.SetPosition(position);
    Light& light = lamp.AddComponent<Light>(LightType::kPoint);
    light.range = range;
    light.color = color;
    return light;
  }

  // Lit pixels (anything clearly above black) in the given columns.
  static int Lit(const Image& image, int x0, int x1) {
    int count = 0;
    for (int y = 0; y < image.height; ++y) {
      for (int x = x0; x < x1; ++x) count += image.GetPixel(x, y).r > 0.1f ? 1 : 0;
    }
    return count;
  }
};

TEST_F(LightingTest, ALampLightsTheBoxInItsReachAndNotTheOneBeyond) {
  AddWhiteBox("Near", {-2, 0, 8});
  AddWhiteBox("Far", {2, 0, 8});
  AddLamp({-2, 0, 6}, 3);
  const Image picture = Draw();
  const int w = picture.width;
  EXPECT_GT(Lit(picture, 0, w / 2), 100);
  EXPECT_EQ(Lit(picture, w / 2, w), 0);
}

TEST_F(LightingTest, ALampFarFromTheCameraStillLightsWhatItReaches) {
  // Twenty lamps right by the camera, lighting nothing, and one down the corridor.
  for (int i = 0; i < 20; ++i) AddLamp({static_cast<float>(i % 5) - 2, 0.5f, 0.5f}, 1);
  AddWhiteBox("Down the corridor", {0, 0, 40}, 4);
  const Image dark = Draw();
  EXPECT_EQ(Lit(dark, 0, dark.width), 0);
  AddLamp({0, 0, 36}, 5);
  EXPECT_GT(Lit(Draw(), 0, dark.width), 100);
}

TEST_F(LightingTest, EachWallTakesItsOwnLampsHoweverManyTheSceneHas) {
  // Four lamps before each of two walls, and eight more by the camera that reach neither.
  AddWhiteBox("Left", {-6, 0, 14}, 4);
  AddWhiteBox("Right", {6, 0, 14}, 4);
  for (int i = 0; i < 8; ++i) AddLamp({static_cast<float>(i) - 3.5f, -1, 0.5f}, 1);
  for (const float side : {-6.0f, 6.0f}) {
    for (const float dx : {-1.0f, 1.0f}) {
      for (const float dy : {-1.0f, 1.0f})
        AddLamp({side + dx, dy, 10.5f}, 5, {0.2f, 0.2f, 0.2f, 1});
    }
  }
  const Image picture = Draw();
  // The walls' middles, where the view sees them (x = ±6 at z = 12: 78 pixels either side of the
  // middle).
  const int w = picture.width, h = picture.height;
  const float left = picture.GetPixel(w / 2 - 78, h / 2).r;
  const float right = picture.GetPixel(w / 2 + 78, h / 2).r;
  EXPECT_GT(left, 0.3f);
  EXPECT_NEAR(left, right, 0.02f);
}

TEST_F(LightingTest, AScreenCoverLeavesOutTheViewButNotTheOverlay) {
  AddGlowingBox("Box", {0, 0, 5}, Color::Red(), 2);
  SceneObject& menu = scene().CreateObject("Menu");
  menu.AddComponent<ScreenCover>();
  renderer().SetOverlayPainter([](Overlay2D& overlay, int, int) {
    overlay.FillRect({0, 0, 20, 20}, {0, 0, 1, 1});
  });
  const Image covered = Draw();
  EXPECT_EQ(CountNear(covered, Color::Red()), 0);
  EXPECT_EQ(CountNear(covered, {0, 0, 1, 1}, 2), 400);
  EXPECT_EQ(renderer().stats().instances, 0u);
  menu.SetActive(false);
  const Image open = Draw();
  EXPECT_GT(CountNear(open, Color::Red()), 100);
  EXPECT_EQ(CountNear(open, {0, 0, 1, 1}, 2), 400);
  menu.SetActive(true);
  menu.GetComponent<ScreenCover>()->SetEnabled(false);
  EXPECT_GT(CountNear(Draw(), Color::Red()), 100);
  renderer().SetOverlayPainter(nullptr);
}

}  // namespace
}  // namespace vork::render_test
