#include "content/game_ui/game_ui_parts.h"
#include "content/game_ui/widgets.h"
#include "game_flow/main_script.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_image.h"

namespace vork {
namespace {

constexpr UiVector kCentre{0.5f, 0.5f};
constexpr UiVector kTopLeft{0, 1};
constexpr UiVector kTop{0.5f, 1};
constexpr float kBarLength = 100;  // the game flow scales and shifts the bar in these units
constexpr float kBarStretch = 3.6f;
constexpr float kBarHeight = 26;
constexpr float kFeedStep = 34;    // (canvas units) from one line of the feed to the next
constexpr float kFeedWidth = 520;  // (canvas units) room for the longest line, unwrapped

void BuildCounters(Scene& scene, SceneObject& canvas, MainScript& flow) {
  SceneObject& panel =
      MakePanel(scene, "counterPanel", canvas, {kTopLeft, kTopLeft, {24, -24}, {300, 190}});
  flow.counterStuff = &panel;
  const LabelStyle line{.size = 22, .alignment = TextAnchor::kMiddleLeft};
  flow.levelCounter =
      &MakeLabel(scene, "levelCounter", panel, {kTopLeft, kTopLeft, {16, -10}, {270, 36}}, "",
                 {.size = 26, .alignment = TextAnchor::kMiddleLeft, .bold = true});
  ObjectRef* counters[] = {&flow.npcCounter1, &flow.npcCounter2, &flow.npcCounter3,
                           &flow.npcCounter4};
  for (std::size_t i = 0; i < std::size(counters); ++i) {
    const float y = -52 - 32 * static_cast<float>(i);
    *counters[i] = &MakeLabel(scene, "npcCounter" + std::to_string(i + 1), panel,
                              {kTopLeft, kTopLeft, {16, y}, {270, 30}}, "", line);
  }
  panel.SetActive(false);
}

// The bar is 100 units long in a track stretched to screen size, so the game flow's scale
// (whole percent / 100) and shift (half the missing length) draw it shrinking to the left.
void BuildHealth(Scene& scene, SceneObject& canvas, MainScript& flow) {
  SceneObject& panel =
      MakePanel(scene, "hpPanel", canvas, {{0.5f, 0}, {0.5f, 0}, {0, 24}, {420, 76}});
  flow.hpPanel = &panel;
  MakePanel(scene, "hpBackground", panel,
            {kCentre, kCentre, {0, -8}, {kBarLength * kBarStretch, kBarHeight}}, palette::kTrack);
  SceneObject& track =
      MakeGroup(scene, "hpTrack", panel, {kCentre, kCentre, {0, -8}, {kBarLength, kBarHeight}});
  track.SetLocalScale({kBarStretch, 1, 1});
  SceneObject& bar =
      MakeGroup(scene, "hpBar", track, {kCentre, kCentre, {0, 0}, {kBarLength, kBarHeight}});
  flow.hpBar = &bar;
  SceneObject& fill = MakeFullGroup(scene, "hpColor", bar);
  UiImage& colour = fill.AddComponent<UiImage>();
  colour.color = {0, 1, 0, 177.0f / 255.0f};
  colour.raycastTarget = false;
  flow.hpColor = &fill;
  flow.hpText = &MakeLabel(scene, "hpText", panel, {kCentre, kCentre, {0, -8}, {380, kBarHeight}},
                           "", {.size = 18, .bold = true});
  MakeLabel(scene, "hpCaption", panel, {kTop, kTop, {0, -4}, {380, 24}}, "Health",
            {.size = 16, .color = palette::kDim});
  panel.SetActive(false);
}

void BuildPoints(Scene& scene, SceneObject& canvas, MainScript& flow) {
  SceneObject& points = MakePanel(scene, "pointPanel", canvas, {kTop, kTop, {0, -24}, {260, 64}});
  flow.pointStuff = &points;
  flow.pointCounter =
      &MakeLabel(scene, "pointCounter", points, {kCentre, kCentre, {0, 0}, {240, 56}}, "",
                 {.size = 30, .bold = true});
  points.SetActive(false);

  // Right under the points counter, where a player looks after a bite: the newest line on
  // top, in the white the fades tint.
  SceneObject& feed = MakeGroup(scene, "recentlyEarned", canvas,
                                {kTop, kTop, {0, -94}, {kFeedWidth, 5 * kFeedStep}});
  flow.recentlyEarnedMain = &feed;
  const LabelStyle line{.size = 26, .bold = true, .color = {1, 1, 1, 1}};
  for (std::size_t i = 0; i < flow.recentlyEarned.size(); ++i) {
    const float y = -kFeedStep * static_cast<float>(i);
    flow.recentlyEarned[i] = &MakeLabel(scene, "recentlyEarned" + std::to_string(i + 1), feed,
                                        {kTop, kTop, {0, y}, {kFeedWidth, kFeedStep}}, "", line);
  }
  feed.SetActive(false);
}

}  // namespace

void BuildHud(Scene& scene, SceneObject& canvas, MainScript& flow) {
  // Behind everything else; the game flow raises its alpha as the creature's health runs low.
  SceneObject& red = MakeBackdrop(scene, "aboutToDiePanel", canvas, {1, 0, 0, 0});
  red.GetComponent<UiImage>()->raycastTarget = false;
  flow.aboutToDiePanel = &red;
  SceneObject& controls = MakeFullGroup(scene, "MobileControls", canvas);
  flow.MobileControls = &controls;
  controls.SetActive(false);
  BuildCounters(scene, canvas, flow);
  BuildHealth(scene, canvas, flow);
  BuildPoints(scene, canvas, flow);
}

}  // namespace vork
