/*
 * Switches one panel on and off through a shared helper, hidden from creation on, and brings the
 * advert question back by resetting its stored answer and loading the loading screen.
 */
#include "loading/ui_manager.h"

#include "game_flow/store_keys.h"
#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/scene/scene_object.h"

namespace vork {
namespace {

constexpr int kLoadingScreen = 0;

}  // namespace

void UIManager::Describe(TypeBuilder<UIManager>& type) {
  type.Field("panelMenu", &UIManager::panelMenu)
      .Operation("ShowMenu", &UIManager::ShowMenu)
      .Operation("HideMenu", &UIManager::HideMenu)
      .Operation("OnUserClickAdsSettings", &UIManager::OnUserClickAdsSettings);
}

void UIManager::Created() {
  SetMenuShown(false);
}

void UIManager::ShowMenu() {
  SetMenuShown(true);
}

void UIManager::HideMenu() {
  SetMenuShown(false);
}

void UIManager::SetMenuShown(bool shown) {
  // Created comes through here too, so an unset panel is logged at creation.
  if (!panelMenu) {
    LogError("UIManager: panelMenu is not set; there is no panel to show or hide");
    return;
  }
  panelMenu->SetActive(shown);
}

// "ConsentIsSet" stays as it is, so the game scene's consent dialog does not come back.
void UIManager::OnUserClickAdsSettings() {
  // Loading::CheckForGDPR asks only when it reads -1, so the reset precedes the load.
  Write(engine().store(), keys::kNpa, -1);
  engine().scenes().Load(kLoadingScreen);
}

}  // namespace vork
