#include "content/game_ui/game_ui_parts.h"
#include "content/game_ui/widgets.h"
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

void BuildCounters(Scene& scene, SceneObject& canvas, GameUi& ui) {
  SceneObject& panel =
      MakePanel(scene, "counterPanel", canvas, {kTopLeft, kTopLeft, {24, -24}, {300, 190}});
  ui.counterStuff = &panel;
  const LabelStyle line{.size = 22, .alignment = TextAnchor::kMiddleLeft};
  ui.levelCounter =
      &MakeLabel(scene, "levelCounter", panel, {kTopLeft, kTopLeft, {16, -10}, {270, 36}}, "",
                 {.size = 26, .alignment = TextAnchor::kMiddleLeft, .bold = true});
  for (std::size_t i = 0; i < ui.npcCounters.size(); ++i) {
    const float y = -52 - 32 * static_cast<float>(i);
    ui.npcCounters[i] = &MakeLabel(scene, "npcCounter" + std::to_string(i + 1), panel,
                                   {kTopLeft, kTopLeft, {16, y}, {270, 30}}, "", line);
  }
  panel.SetActive(false);
}

// The bar is 100 units long in a track stretched to screen size, so the game flow's scale
// (whole percent / 100) and shift (half the missing length) draw it shrinking to the left.
void BuildHealth(Scene& scene, SceneObject& canvas, GameUi& ui) {
  SceneObject& panel =
      MakePanel(scene, "hpPanel", canvas, {{0.5f, 0}, {0.5f, 0}, {0, 24}, {420, 76}});
  ui.hpPanel = &panel;
  MakePanel(scene, "hpBackground", panel,
            {kCentre, kCentre, {0, -8}, {kBarLength * kBarStretch, kBarHeight}}, palette::kTrack);
  SceneObject& track =
      MakeGroup(scene, "hpTrack", panel, {kCentre, kCentre, {0, -8}, {kBarLength, kBarHeight}});
  track.SetLocalScale({kBarStretch, 1, 1});
  SceneObject& bar =
      MakeGroup(scene, "hpBar", track, {kCentre, kCentre, {0, 0}, {kBarLength, kBarHeight}});
  ui.hpBar = &bar;
  SceneObject& fill = MakeFullGroup(scene, "hpColor", bar);
  UiImage& colour = fill.AddComponent<UiImage>();
  colour.color = {0, 1, 0, 177.0f / 255.0f};
  colour.raycastTarget = false;
  ui.hpColor = &fill;
  ui.hpText = &MakeLabel(scene, "hpText", panel, {kCentre, kCentre, {0, -8}, {380, kBarHeight}}, "",
                         {.size = 18, .bold = true});
  MakeLabel(scene, "hpCaption", panel, {kTop, kTop, {0, -4}, {380, 24}}, "Health",
            {.size = 16, .color = palette::kDim});
  panel.SetActive(false);
}

void BuildPoints(Scene& scene, SceneObject& canvas, GameUi& ui) {
  SceneObject& points = MakePanel(scene, "pointPanel", canvas, {kTop, kTop, {0, -24}, {260, 64}});
  ui.pointStuff = &points;
  ui.pointCounter = &MakeLabel(scene, "pointCounter", points, {kCentre, kCentre, {0, 0}, {240, 56}},
                               "", {.size = 30, .bold = true});
  points.SetActive(false);

  SceneObject& feed =
      MakeGroup(scene, "recentlyEarned", canvas, {kTop, kTop, {0, -96}, {260, 170}});
  ui.recentlyEarnedMain = &feed;
  for (std::size_t i = 0; i < ui.recentlyEarned.size(); ++i) {
    const float y = -32 * static_cast<float>(i);
    ui.recentlyEarned[i] =
        &MakeLabel(scene, "recentlyEarned" + std::to_string(i + 1), feed,
                   {kTop, kTop, {0, y}, {260, 30}}, "", {.size = 20, .color = palette::kDim});
  }
  feed.SetActive(false);
}

}  // namespace

void BuildHud(Scene& scene, SceneObject& canvas, GameUi& ui) {
  // Behind everything else; the game flow raises its alpha as the creature's health runs low.
  SceneObject& red = MakeBackdrop(scene, "aboutToDiePanel", canvas, {1, 0, 0, 0});
  red.GetComponent<UiImage>()->raycastTarget = false;
  ui.aboutToDiePanel = &red;
  SceneObject& controls = MakeFullGroup(scene, "MobileControls", canvas);
  ui.MobileControls = &controls;
  controls.SetActive(false);
  BuildCounters(scene, canvas, ui);
  BuildHealth(scene, canvas, ui);
  BuildPoints(scene, canvas, ui);
}

}  // namespace vork
