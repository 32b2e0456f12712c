/*
 * Builds the loading screen's objects and connects them to one Loading component. That component
 * is created first, because the progress bar reads from it and the popup's buttons call it. The
 * canvas is then filled from the backdrop up, with the popup last, as it has to cover everything
 * else. At the end Loading is handed the popup through Author, which closes the circle between the
 * two.
 */
#include "content/loading/loading_scene.h"

#include "content/game_ui/widgets.h"
#include "content/loading/loading_widgets.h"
#include "loading/loading.h"
#include "platform/browser/browser_log.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_image.h"

namespace vork {
namespace {

constexpr UiVector kCentre{0.5f, 0.5f};
constexpr UiVector kLeft{0, 0.5f};
constexpr float kBarLength = 640;  // (canvas units)
constexpr float kBarHeight = 14;   // (canvas units)

// HintLine goes through these in order and starts over after the last. The first is also the
// label's text until the first update, so the list must not be empty.
const char* const kHints[] = {
    "Press Q to bite: one bite can take several staff members at once.",
    "Several staff of one kind in a single bite pay far more points than one by one.",
    "Site Guards shoot from afar. Close in behind walls and doors.",
    "Knock down walls and doors to make your own way through the facility.",
    "Between levels, spend your points on health, regeneration and speed.",
    "Your health grows back by itself while you live.",
};

void BuildProgress(Scene& scene, SceneObject& canvas, Loading& loading) {
  MakeLabel(scene, "loadingCaption", canvas, {kCentre, kCentre, {0, -92}, {kBarLength, 30}},
            "Loading the facility", {.size = 20, .color = palette::kDim});
  SceneObject& track =
      MakePanel(scene, "loadingBar", canvas,
                {kCentre, kCentre, {0, -124}, {kBarLength, kBarHeight}}, palette::kTrack);
  // Anchor and pivot both lie on the track's left edge, so a growing width extends to the right
  // only. The size is zero until LoadingBar sets it: at a progress of 0.25 it becomes 640 * 0.25 =
  // 160 by 14.
  SceneObject& fill = MakeGroup(scene, "loadingBarFill", track, {kLeft, kLeft, {0, 0}, {0, 0}});
  UiImage& colour = fill.AddComponent<UiImage>();
  colour.color = palette::kButton;
  // Half the height, 7 units, makes the ends of the bar full half circles.
  colour.cornerRadius = kBarHeight / 2;
  // The component sits on the track and reaches the fill by reference, so the track keeps its size
  // while the fill changes.
  LoadingBar& bar = track.AddComponent<LoadingBar>();
  bar.loading = &loading;
  bar.fill = &fill;
  bar.length = kBarLength;
  bar.height = kBarHeight;
}

// Anchored to the bottom edge, unlike the rest of the screen, so the line stays 60 units above it
// whatever the canvas height.
void BuildHint(Scene& scene, SceneObject& canvas) {
  SceneObject& line =
      MakeLabel(scene, "loadingHint", canvas, {{0.5f, 0}, {0.5f, 0}, {0, 60}, {1000, 34}},
                kHints[0], {.size = 22, .color = palette::kDim});
  line.AddComponent<HintLine>().hints.assign(std::begin(kHints), std::end(kHints));
}

// Over the whole screen, so nothing under it takes a press while it asks.
SceneObject& BuildPopup(Scene& scene, SceneObject& canvas, Loading& loading) {
  SceneObject& popup = MakeBackdrop(scene, "gdprPopup", canvas, {0, 0, 0, 0.65f});
  SceneObject& box = MakePanel(scene, "gdprPopupBox", popup, {kCentre, kCentre, {0, 0}, {680, 380}},
                               palette::kSolidPanel);
  MakeLabel(scene, "gdprPopupTitle", box, {kCentre, kCentre, {0, 140}, {600, 50}},
            "Adverts in Vork", {.size = 32, .bold = true});
  MakeLabel(scene, "gdprPopupText", box, {kCentre, kCentre, {0, 50}, {600, 120}},
            "Vork is free to play because it shows adverts. May our advertising partner use "
            "your data to show you adverts that suit you? You will see as many adverts "
            "either way.",
            {.size = 21});
  // One row for each button. The operation is a plain string that the compiler can't check against
  // Loading, so renaming an operation there means changing it here too. With buttons 240 wide,
  // Accept spans -250 to -10 and Decline 10 to 250, which leaves a gap of 20 between them.
  const struct {
    const char* name;
    const char* caption;
    Color color;
    UiVector at;
    const char* operation;
  } controls[] = {
      {"acceptButton", "Accept", palette::kButton, {-130, -60}, "OnUserClickAccept"},
      {"cancelButton", "Decline", palette::kQuiet, {130, -60}, "OnUserClickCancel"},
      {"privacyButton", "Privacy policy", palette::kPanel, {0, -140}, "OnUserClickPrivacyPolicy"},
  };
  for (const auto& control : controls) {
    SceneObject& button =
        MakeButton(scene, control.name, box, {kCentre, kCentre, control.at, {240, 58}},
                   control.caption, control.color);
    button.GetComponent<Button>()->onClick.Bind(loading, control.operation);
  }
  // Hidden only once it is complete, so the screen opens without the question on it.
  popup.SetActive(false);
  return popup;
}

}  // namespace

// Shared with the game scene, which adds the same object at the end of its own construction.
void AddBrowserLog(Scene& scene) {
  scene.CreateObject("Browser").AddComponent<BrowserLog>();
}

void BuildLoadingScene(Scene& scene) {
  Loading& loading = scene.CreateObject("Loading").AddComponent<Loading>();
  SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  MakeBackdrop(scene, "loadingBackdrop", canvas, {0.03f, 0.04f, 0.06f, 1});
  MakeLabel(scene, "loadingTitle", canvas, {kCentre, kCentre, {0, 130}, {900, 150}}, "VORK",
            {.size = 132, .bold = true});
  MakeLabel(scene, "loadingTagline", canvas, {kCentre, kCentre, {0, 36}, {900, 40}},
            "Break out. Clear the facility.", {.size = 28, .color = palette::kDim});
  BuildProgress(scene, canvas, loading);
  BuildHint(scene, canvas);
  loading.Author(&BuildPopup(scene, canvas, loading));
  AddBrowserLog(scene);
}

}  // namespace vork
