#include <cstdint>

#include "creature/third_person_movement.h"
#include "game_flow/int32_math.h"
#include "game_flow/main_script.h"
#include "game_flow/panels.h"
#include "game_flow/store_keys.h"
#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

// Only the creature's health and regeneration and the staff's growth depend on the difficulty.
struct Difficulty {
  std::int32_t previous_diff;  // stored under "previousDiff", counted from 1
  float health;
  float regeneration_speed;  // (ticks / s)
  std::int32_t upgrades;     // growth picks per level
};

// Easy, Normal, Hard.
constexpr Difficulty kDifficulties[] = {{1, 200, 2, 3}, {2, 150, 1.2f, 5}, {3, 100, 1, 8}};

// Left behind by the consent dialog and by the loading screen's helpers.
constexpr const char* kLeftovers[] = {"GDPRConsentCanvas(Clone)", "Variables Saver"};

}  // namespace

void MainScript::StartGame() {
  for (const char* name : kLeftovers) {
    if (SceneObject* leftover = scene().Find(name)) scene().Destroy(*leftover);
  }
  if (!initDone) InitialiseAdvertising();
  SetShown(menuPrimary, false);
  SetShown(menuSecondary, true);
}

void MainScript::PlayEasy() {
  Play(0);
}
void MainScript::PlayNormal() {
  Play(1);
}
void MainScript::PlayHard() {
  Play(2);
}

void MainScript::Play(std::int32_t chosen) {
  const Difficulty& row = kDifficulties[chosen];
  hpRegenerationSpeed = row.regeneration_speed;
  howManyUpgrades = row.upgrades;
  vorkHp = row.health;
  vorkHpTotal = row.health;
  difficulty = chosen;
  Write(engine().store(), keys::kPreviousDiff, row.previous_diff);
  UpdateShop();
  StartReal();
}

void MainScript::StartReal() {
  SetShown(MobileControls, true);
  SetShown(settingsIcon, true);
  SetShown(counterStuff, showEnemies);
  SetShown(hpPanel, showHp);
  // From now on the settings open from the in-game menu, where the panel then belongs.
  if (settingsStuff && menu2Stuff) {
    settingsStuff->SetParent(menu2Stuff.get(), true);
  } else {
    LogError("MainScript: settingsStuff or menu2Stuff is not set; the settings stay put");
  }
  SetShown(pointStuff, showPoints);
  UpdateCounters();
  SetShown(recentlyEarnedMain, showPoints);
  if (ThirdPersonMovement* creature = Creature()) creature->HasStartedGame();
  hasStarted = true;
  SetShown(menuSecondary, false);
  SetShown(menuStuff, false);
  SpawnNpcs();
  PointsUpdate();
  LoadAdMid();
  LoadAdRespawn();
  LoadAdMorePoints();
}

void MainScript::OpenSettings() {
  SetShown(hasStarted ? menu2Main : menuPrimary, false);
  SetShown(settingsStuff, true);
}

void MainScript::OpenCredits() {
  SetShown(menuPrimary, false);
  SetShown(creditsStuff, true);
}

// Leads back from the settings, the credits and the difficulty page alike.
void MainScript::OpenMenu() {
  if (hasStarted) {
    SetShown(menu2Main, true);
    SetShown(settingsStuff, false);
    return;
  }
  SetShown(menuPrimary, true);
  SetShown(menuSecondary, false);
  SetShown(settingsStuff, false);
  SetShown(creditsStuff, false);
}

void MainScript::ClickedSettingsIcon() {
  CloseJoysticks();
  engine().time().SetTimeScale(0);
  SetShown(settingsStuff, false);
  SetShown(promptMenuQuit, false);
  SetShown(menu2Main, true);
  SetShown(menu2Stuff, true);
}

// HUD choices made in the settings during the run take effect here.
void MainScript::ReturnFromSettingsIcon() {
  engine().time().SetTimeScale(1);
  SetShown(settingsStuff, false);
  SetShown(menu2Stuff, false);
  SetShown(recentlyEarnedMain, showPoints);
  SetShown(pointStuff, showPoints);
  SetShown(counterStuff, showEnemies);
  SetShown(hpPanel, showHp);
  OpenJoysticks();
}

void MainScript::OpenPromptQuit() {
  SetShown(promptMenuQuit, true);
}

void MainScript::DisableMenu() {
  SetShown(menuStuff, false);
}

void MainScript::SelectedButton() {
  PlaySound(select, "select");
}

void MainScript::ClickedButton() {
  PlaySound(click, "click");
}

void MainScript::GiveBonus() {
  multiplier = WrapMul(multiplier, 2);
}

}  // namespace vork
