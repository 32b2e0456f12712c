#include "content/game_ui/game_ui.h"

#include "content/game_ui/game_ui_parts.h"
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

void Bind(MainScript& flow, const ControlBinding& binding) {
  SceneObject* control = binding.control.get();
  if (!control || !Has(flow, binding.operation)) return;
  if (auto* button = control->GetComponent<Button>()) {
    // The sound first: the operation may end the run and reload the scene.
    button->onClick.Bind(flow, kClickSound);
    button->onClick.Bind(flow, binding.operation);
  } else if (auto* slider = control->GetComponent<Slider>()) {
    slider->onValueChanged.Bind(flow, binding.operation);
  } else if (auto* check = control->GetComponent<CheckBox>()) {
    check->onValueChanged.Bind(flow, binding.operation);
  }
}

void GiveMenus(MainScript& flow, const GameUi& ui) {
  flow.menuStuff = ui.menuStuff;
  flow.menuPrimary = ui.menuPrimary;
  flow.menuSecondary = ui.menuSecondary;
  flow.creditsStuff = ui.creditsStuff;
  flow.topScores = ui.topScores;
  flow.settingsIcon = ui.settingsIcon;
  flow.menu2Stuff = ui.menu2Stuff;
  flow.menu2Main = ui.menu2Main;
  flow.promptMenuQuit = ui.promptMenuQuit;
  flow.settingsStuff = ui.settingsStuff;
  flow.DespawnSlider = ui.DespawnSlider;
  flow.VolumeSlider = ui.VolumeSlider;
  flow.despawnText = ui.despawnText;
  flow.showHpCheck = ui.showHpCheck;
  flow.showPointsCheck = ui.showPointsCheck;
  flow.showEnemiesCheck = ui.showEnemiesCheck;
}

void GiveHud(MainScript& flow, const GameUi& ui) {
  flow.counterStuff = ui.counterStuff;
  flow.levelCounter = ui.levelCounter;
  flow.npcCounter1 = ui.npcCounters[0];
  flow.npcCounter2 = ui.npcCounters[1];
  flow.npcCounter3 = ui.npcCounters[2];
  flow.npcCounter4 = ui.npcCounters[3];
  flow.hpPanel = ui.hpPanel;
  flow.hpBar = ui.hpBar;
  flow.hpColor = ui.hpColor;
  flow.hpText = ui.hpText;
  flow.aboutToDiePanel = ui.aboutToDiePanel;
  flow.pointStuff = ui.pointStuff;
  flow.pointCounter = ui.pointCounter;
  flow.recentlyEarnedMain = ui.recentlyEarnedMain;
  flow.recentlyEarned = ui.recentlyEarned;
  flow.MobileControls = ui.MobileControls;
}

void GiveRunPanels(MainScript& flow, const GameUi& ui) {
  flow.timeOutStuff = ui.timeOutStuff;
  flow.timeOutTimer = ui.timeOutTimer;
  flow.evolveButton = ui.evolveButton;
  flow.shopStuff = ui.shopStuff;
  flow.buyStuff = ui.buyStuff;
  flow.buyPriceCounter = ui.buyPriceCounter;
  flow.buyStatCounter = ui.buyStatCounter;
  flow.changeLogStuff = ui.changeLogStuff;
  flow.changeLog = ui.changeLog;
  flow.changeLogLevel = ui.changeLogLevel;
  flow.gameOverStuff = ui.gameOverStuff;
  flow.gameOverPrompt = ui.gameOverPrompt;
  flow.gameOverFinal = ui.gameOverFinal;
  flow.timeTook = ui.timeTook;
  flow.reachedLevelEnd = ui.reachedLevelEnd;
  flow.casualtyEnd = ui.casualtyEnd;
  flow.morePointWatch = ui.morePointWatch;
  flow.morePointsClaim = ui.morePointsClaim;
}

}  // namespace

GameUi BuildGameUi(Scene& scene) {
  GameUi ui;
  SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  ui.canvas = &canvas;
  BuildHud(scene, canvas, ui);
  BuildBreakAndShop(scene, canvas, ui);
  BuildSettingsIcon(scene, canvas, ui);
  BuildRunEnd(scene, canvas, ui);
  BuildInGameMenu(scene, canvas, ui);
  BuildStartMenu(scene, canvas, ui);
  BuildSettings(scene, ui);
  return ui;
}

void ConfigureMainScript(MainScript& flow, const GameUi& ui) {
  GiveMenus(flow, ui);
  GiveHud(flow, ui);
  GiveRunPanels(flow, ui);
  for (const ControlBinding& binding : ui.bindings) Bind(flow, binding);
}

}  // namespace vork
