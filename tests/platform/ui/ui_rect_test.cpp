// Rectangles: anchors and pivots against the screen, re-parenting, code that moves objects.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/ui_test_scene.h"

namespace vork::ui_test {
namespace {

/// Stands in for the renderer's camera: the canvas reads its field of view by name.
class TestCamera : public Component {
  VORK_COMPONENT(TestCamera)

 public:
  static void Describe(TypeBuilder<TestCamera>& t) { t.Field("fieldOfView", &TestCamera::fov); }
  // At 90° the tangent of the half angle is 1, so the view reaches as far above its centre as the
  // plane is away.
  float fov = 90;
};

// Keeps one canvas unit equal to one pixel at every screen size, so the expected boxes can be
// worked out in pixels after a resize. The scaling test switches the mode back for itself.
class UiRectTest : public UiTest {
 protected:
  UiRectTest() {
    canvas().scaleMode = CanvasScaleMode::kConstantPixelSize;
    Step();
  }

  // The frame after the change lets the canvas and its rectangles take up the new size before
  // anything is read.
  void Resize(int width, int height) {
    input().SetScreenSize(width, height);
    Step();
  }
};

// A missing box ends only this helper, not the calling test, which goes on with its next check.
void ExpectBox(const std::optional<UiBox>& box, UiBox expected) {
  ASSERT_TRUE(box);
  EXPECT_NEAR(box->x, expected.x, 1e-3) << "x";
  EXPECT_NEAR(box->y, expected.y, 1e-3) << "y";
  EXPECT_NEAR(box->width, expected.width, 1e-3) << "width";
  EXPECT_NEAR(box->height, expected.height, 1e-3) << "height";
}

TEST_F(UiRectTest, AnchorsAndPivotFollowTheScreenSize) {
  struct Case {
    const char* name;
    UiVector anchor_min, anchor_max, pivot, position, size_delta;
    UiBox at_720p;  // on 1280×720
    UiBox at_900p;  // on 1600×900
  };
  // Position is the distance from the anchor to the pivot, and the size delta is added to the span
  // between the anchors. Pinned top right on 1280×720: the right edge is 1280 - 10 = 1270 and the
  // left 1270 - 100 = 1170. The bar along the bottom: 1280 - 100 = 1180 wide, centred on 640, so
  // it starts at 50.
  const Case cases[] = {
      {"pinned to the top-right corner",
       {1, 1},
       {1, 1},
       {1, 1},
       {-10, -10},
       {100, 50},
       {1170, 660, 100, 50},
       {1490, 840, 100, 50}},
      {"centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {200, 100},
       {540, 310, 200, 100},
       {700, 400, 200, 100}},
      {"stretched with a margin",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-40, -40},
       {20, 20, 1240, 680},
       {20, 20, 1560, 860}},
      {"a bar along the bottom",
       {0, 0},
       {1, 0},
       {0.5f, 0},
       {0, 10},
       {-100, 40},
       {50, 10, 1180, 40},
       {50, 10, 1500, 40}},
      {"pivot on the right, anchored left",
       {0, 0.5f},
       {0, 0.5f},
       {1, 0.5f},
       {300, 0},
       {100, 60},
       {200, 330, 100, 60},
       {200, 420, 100, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Resize(1280, 720);
    UiRect& rect = RectOf(scene().CreateObject(c.name, &canvas().object()));
    rect.SetAnchors(c.anchor_min, c.anchor_max);
    rect.SetPivot(c.pivot);
    rect.SetSizeDelta(c.size_delta);
    rect.SetAnchoredPosition(c.position);
    ExpectBox(rect.ScreenBox(), c.at_720p);
    Resize(1600, 900);
    ExpectBox(rect.ScreenBox(), c.at_900p);
    // A resize moves the box on the screen but must leave the stored layout values alone.
    EXPECT_EQ(rect.anchoredPosition(), c.position);
    // On an overlay canvas the object's world position is its pivot's place on the screen.
    const Vector3 pivot = rect.object().position();
    // For the corner case this is 1490 + 1 * 100 = 1590, which is 10 left of the 1600-wide
    // screen's edge.
    EXPECT_NEAR(pivot.x, c.at_900p.x + c.pivot.x * c.at_900p.width, 1e-3);
    EXPECT_NEAR(pivot.y, c.at_900p.y + c.pivot.y * c.at_900p.height, 1e-3);
    scene().DestroyNow(rect.object());
  }
}

TEST_F(UiRectTest, ScalingWithTheScreenBlendsWidthAndHeight) {
  struct Case {
    const char* name;
    int width, height;
    float match;
    float factor;
  };
  // The factor blends the ratios to the 1280×720 reference as powers of two. At 2560×720 the width
  // ratio is 2 and the height ratio 1, with logarithms 1 and 0; a match of 0.5 gives 2 to the
  // power 0.5, about 1.414.
  const Case cases[] = {
      {"reference size", 1280, 720, 0.5f, 1},
      {"twice the reference", 2560, 1440, 0.5f, 2},
      {"wider, matched to the width", 2560, 720, 0, 2},
      {"wider, matched to the height", 2560, 720, 1, 1},
      {"wider, halfway in log space", 2560, 720, 0.5f, std::sqrt(2.0f)},
  };
  canvas().scaleMode = CanvasScaleMode::kScaleWithScreenSize;
  UiRect& full = RectOf(scene().CreateObject("Full", &canvas().object()));
  // Stretched over the canvas, so its screen box must equal the screen whatever the factor is: the
  // canvas measures screen size divided by factor, and drawing multiplies it back.
  full.Stretch();
  SceneObject& box = MakeBox("Box", {10, 20, 100, 50});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    canvas().matchWidthOrHeight = c.match;
    Resize(c.width, c.height);
    EXPECT_NEAR(canvas().EffectiveScaleFactor(), c.factor, 1e-4);
    ExpectBox(full.ScreenBox(), {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)});
    const float f = c.factor;
    // Grows with the factor, as an error in canvas units is enlarged by the same amount on the
    // screen.
    const float tolerance = 1e-3f * f;
    const std::optional<UiBox> screen = RectOf(box).ScreenBox();
    ASSERT_TRUE(screen);
    EXPECT_NEAR(screen->x, 10 * f, tolerance);
    EXPECT_NEAR(screen->width, 100 * f, tolerance);
    EXPECT_NEAR(screen->height, 50 * f, tolerance);
  }
}

TEST_F(UiRectTest, ReParentingKeepsThePlaceOnScreen) {
  SceneObject& first = MakeBox("First", {100, 100, 400, 300});
  SceneObject& second = MakeBox("Second", {700, 200, 300, 300});
  // Its bottom-left corner at (700, 200), but kept at that distance from the top-right corner.
  RectOf(second).Place({1, 1}, {0, 0}, {700 - 1280, 200 - 720}, {300, 300});
  // The doubled scale makes the move harder: the panel's local values must change for its size on
  // screen to stay the same.
  second.SetLocalScale({2, 2, 1});
  SceneObject& panel = MakeBox("Panel", {50, 50, 100, 100}, &first);
  RectOf(panel).SetAnchors({0, 0}, {1, 0});  // stretched along its parent's width
  // The anchors span the parent's 400, so the width is 400 - 300 = 100. The left edge is 100 + 50
  // = 150.
  RectOf(panel).SetSizeDelta({-300, 100});
  ExpectBox(RectOf(panel).ScreenBox(), {150, 150, 100, 100});

  panel.SetParent(&second);  // the scene's own re-parenting keeps the world place
  ExpectBox(RectOf(panel).ScreenBox(), {150, 150, 100, 100});
  // Checked again after a frame, because a layout pass working from stale values would move the
  // panel only then.
  Step();
  ExpectBox(RectOf(panel).ScreenBox(), {150, 150, 100, 100});

  // The second panel hangs from the top-right corner, so 200 more in width and 100 more in height
  // take the box from (150, 150) to (350, 250).
  Resize(1480, 820);  // the second panel moves by (200, 100), and the panel with it
  ExpectBox(RectOf(panel).ScreenBox(), {350, 250, 100, 100});

  RectOf(panel).SetParent(&first, false);  // keeping its layout values instead
  EXPECT_EQ(RectOf(panel).anchorMin(), (UiVector{0, 0}));
  EXPECT_EQ(panel.parent(), &first);
}

TEST_F(UiRectTest, CodeThatMovesAnObjectMovesItsRectangle) {
  SceneObject& panel = scene().CreateObject("Panel", &canvas().object());
  // Centred on (200, 110), kept at that distance from the screen's centre.
  RectOf(panel).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {200 - 640, 110 - 360}, {200, 20});
  SceneObject& bar = scene().CreateObject("Bar", &panel);
  RectOf(bar).SetSizeDelta({100, 20});
  // As the health bar does: shrink towards the left end, which stays in place.
  bar.SetLocalScale({0.5f, 1, 1});
  // The panel spans x from 100 to 300, so the unscaled bar covers 150 to 250. At half scale it is
  // 50 wide, and moving its centre from 200 to 175 puts the left end back at 150.
  bar.SetLocalPosition({-25, 0, 0});
  Step();
  ExpectBox(RectOf(bar).ScreenBox(), {150, 100, 50, 20});
  // The move was made on the object, not the rectangle, yet the rectangle's own position has taken
  // it over. This is what lets the bar survive the resize below.
  EXPECT_EQ(RectOf(bar).anchoredPosition(), (UiVector{-25, 0}));
  // The centre moves by half of the added 200 in each direction, so the bar goes from (150, 100)
  // to (250, 200).
  Resize(1480, 920);  // the panel keeps to the centre; the bar keeps its place in the panel
  ExpectBox(RectOf(bar).ScreenBox(), {250, 200, 50, 20});
}

TEST_F(UiRectTest, NonFiniteValuesAreRefused) {
  UiRect& rect = RectOf(MakeBox("Box", {10, 10, 50, 50}));
  rect.SetAnchoredPosition({NAN, 0});
  rect.SetSizeDelta({INFINITY, 1});
  // One bad component refuses the whole vector: the finite 0 and 1 are not taken over either.
  EXPECT_EQ(rect.anchoredPosition(), (UiVector{10, 10}));
  EXPECT_EQ(rect.sizeDelta(), (UiVector{50, 50}));
  EXPECT_EQ(ErrorLogLines(), (std::vector<std::string>{
                                 "UiRect on \"Box\": non-finite position refused",
                                 "UiRect on \"Box\": non-finite size refused",
                             }));
}

TEST_F(UiRectTest, ScreenPointsMapToTheCanvasPlane) {
  const std::optional<Vector3> world = canvas().ScreenToWorld({300, 200});
  ASSERT_TRUE(world);
  EXPECT_NEAR(world->x, 300, 1e-3);
  EXPECT_NEAR(world->y, 200, 1e-3);
  canvas().renderMode = CanvasRenderMode::kWorldSpace;
  // A world-space canvas is not tied to the screen, so there is no point to return.
  EXPECT_FALSE(canvas().ScreenToWorld({300, 200}));
}

TEST_F(UiRectTest, ACameraCanvasLiesOnAPlaneBeforeItsCamera) {
  SceneObject& camera = scene().CreateObject("Camera");
  camera.AddComponent<TestCamera>();
  camera.SetPosition({0, 0, -10});
  canvas().renderMode = CanvasRenderMode::kScreenSpaceCamera;
  canvas().worldCamera = &camera;
  canvas().planeDistance = 100;
  SceneObject& box = MakeBox("Box", {100, 100, 200, 50});
  // Lets the canvas take its place before the camera; the conversions below depend on it.
  Step();
  // The plane 100 ahead; 90° of view over 720 pixels: 200 / 720 world units a pixel.
  const std::optional<Vector3> centre = canvas().ScreenToWorld({640, 360});
  ASSERT_TRUE(centre);
  // The camera stands at z = -10 and the plane is 100 ahead, hence 90.
  EXPECT_NEAR(centre->z, 90, 1e-3);
  EXPECT_NEAR(centre->x, 0, 1e-3);
  const std::optional<Vector3> corner = canvas().ScreenToWorld({1280, 720});
  // The view is 200 units high at that distance, so its top edge lies 100 above the centre.
  EXPECT_NEAR(corner->y, 100, 1e-2);
  // In world units the box is only about 55.6 wide (200 * 200 / 720), but its screen box is still
  // given in pixels.
  ExpectBox(RectOf(box).ScreenBox(), {100, 100, 200, 50});
}

}  // namespace
}  // namespace vork::ui_test
