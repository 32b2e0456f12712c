/*
 * Puts together the game's screens in one pass and binds their controls to the game flow. The
 * build order carries both layering and dependencies, since some builders read game flow fields
 * that earlier ones filled. A press or a changed value then reaches the game flow through the
 * bindings Wire makes.
 */
#include "content/game_ui/game_ui.h"

#include "content/game_ui/game_ui_parts.h"
#include "content/game_ui/mobile_controls.h"
#include "game_flow/main_script.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/check_box.h"
#include "platform/ui/slider.h"

namespace vork {
namespace {

constexpr const char* kClickSound = "ClickedButton";

bool Has(const MainScript& flow, const std::string& operation) {
  return flow.Type().FindOperation(operation) != nullptr;
}

}  // namespace

// The first component found, in the order button, slider, check box, decides the event; a control
// with none of them stays unbound.
void Wire(MainScript& flow, SceneObject& control, const std::string& operation) {
  if (!Has(flow, operation)) return;
  if (auto* button = control.GetComponent<Button>()) {
    // The sound first: the operation may end the run and reload the scene.
    button->onClick.Bind(flow, kClickSound);
    button->onClick.Bind(flow, operation);
  } else if (auto* slider = control.GetComponent<Slider>()) {
    slider->onValueChanged.Bind(flow, operation);
  } else if (auto* check = control.GetComponent<CheckBox>()) {
    check->onValueChanged.Bind(flow, operation);
  }
}

void BuildGameUi(Scene& scene, MainScript& flow) {
  SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  BuildHud(scene, canvas, flow);
  // Needs the MobileControls field that BuildHud fills, and returns without building anything if
  // it is empty.
  BuildMobileControls(scene, flow);
  BuildBreakAndShop(scene, canvas, flow);
  BuildSettingsIcon(scene, canvas, flow);
  BuildRunEnd(scene, canvas, flow);
  BuildInGameMenu(scene, canvas, flow);
  BuildStartMenu(scene, canvas, flow);
  // Dereferences menuStuff, so it must come after BuildStartMenu.
  BuildSettings(scene, flow);
}

}  // namespace vork
