/*
 * Assembles the privacy panel inside the settings and binds its buttons to operations by name. The
 * UIManager is created first, because the button that opens the panel and two of the buttons
 * inside it call it, and it receives the finished panel through Author at the end. The consent
 * button goes to the game flow instead, since the flow owns that dialog's operation.
 */
#include "content/loading/privacy_menu.h"

#include "content/game_ui/game_ui_parts.h"
#include "content/game_ui/widgets.h"
#include "game_flow/main_script.h"
#include "loading/ui_manager.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"

namespace vork {
namespace {

constexpr UiVector kCentre{0.5f, 0.5f};

// A button of the privacy panel that runs `operation` of the panel's manager, after the game
// flow's click sound as every menu button has.
void WireToManager(MainScript& flow, UIManager& manager, SceneObject& control,
                   const char* operation) {
  // The result is used unchecked, so `control` has to carry a Button, as whatever MakeButton
  // returns does.
  Button* button = control.GetComponent<Button>();
  button->onClick.Bind(flow, "ClickedButton");
  // The operation is looked up by its name, so renaming one in UIManager has to be matched at the
  // callers of this function.
  button->onClick.Bind(manager, operation);
}

SceneObject& BuildPanel(Scene& scene, SceneObject& settings, MainScript& flow, UIManager& manager) {
  // Over the whole settings panel, taking its presses while it is open.
  SceneObject& panel = MakeBackdrop(scene, "privacyMenu", settings, palette::kSolidPanel);
  MakeLabel(scene, "privacyTitle", panel, {kCentre, kCentre, {0, 225}, {600, 60}}, "Privacy",
            {.size = 44, .bold = true});
  // Shared by both notes, which sit close under the button they explain: the first button ends at
  // 120 - 30 = 90 and its note begins at 64 + 22 = 86.
  const LabelStyle note{.size = 19, .color = palette::kDim};
  // Wire binds to the game flow alone, which is enough here because ShowConsentPanel is an
  // operation of the flow and not of the manager.
  Wire(flow,
       MakeButton(scene, "consentPanelButton", panel, {kCentre, kCentre, {0, 120}, {360, 60}},
                  "Privacy choices", palette::kQuiet),
       "ShowConsentPanel");
  MakeLabel(scene, "consentPanelNote", panel, {kCentre, kCentre, {0, 64}, {580, 44}},
            "Whether adverts may be personalised for you, with the privacy policies.", note);
  WireToManager(
      flow, manager,
      MakeButton(scene, "adsSettingsButton", panel, {kCentre, kCentre, {0, -20}, {360, 60}},
                 "Advert settings", palette::kQuiet),
      "OnUserClickAdsSettings");
  MakeLabel(scene, "adsSettingsNote", panel, {kCentre, kCentre, {0, -84}, {580, 60}},
            "Answer the advert question again on the loading screen. A run in progress ends "
            "without its record.",
            note);
  WireToManager(flow, manager,
                MakeButton(scene, "privacyBackButton", panel,
                           {kCentre, kCentre, {0, -215}, {240, 56}}, "Back", palette::kQuiet),
                "HideMenu");
  return panel;
}

}  // namespace

void BuildPrivacyMenu(Scene& scene, SceneObject& settings, MainScript& flow) {
  UIManager& manager = scene.CreateObject("UIManager").AddComponent<UIManager>();
  // Added to `settings` before the panel that has to cover it while open.
  WireToManager(flow, manager,
                MakeButton(scene, "settingsPrivacyButton", settings,
                           {kCentre, kCentre, {130, -215}, {240, 56}}, "Privacy", palette::kQuiet),
                "ShowMenu");
  manager.Author(&BuildPanel(scene, settings, flow, manager));
}

}  // namespace vork
