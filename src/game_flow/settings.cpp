#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "game_flow/main_script.h"
#include "game_flow/store_keys.h"
#include "game_flow/ui_access.h"
#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/core/format.h"

namespace vork {
namespace {

constexpr std::int32_t kDefaultDespawnMinutes = 2;
constexpr float kFullVolume = 1;

std::string DespawnText(float minutes) {
  return "*" + FormatFloat(minutes) + "min*";
}

// The store keeps whole minutes: 2.5 is kept as 2.
std::int32_t WholeMinutes(float minutes) {
  const double whole = std::floor(static_cast<double>(minutes));
  if (std::isnan(whole)) return 0;
  return static_cast<std::int32_t>(std::clamp(whole, double{INT32_MIN}, double{INT32_MAX}));
}

// The HUD keys are stored inverted, so that an empty store shows everything.
std::int32_t HiddenValue(bool shown) {
  return shown ? 0 : 1;
}

}  // namespace

// Putting a value into a control that held another runs the control's change operation,
// which stores the value again; nothing else is written here but the defaults.
void MainScript::RestoreSettings() {
  SettingsStore& store = engine().store();
  // A stored 0 minutes counts as never set.
  if (Read(store, keys::kDespawnT) == 0) Write(store, keys::kDespawnT, kDefaultDespawnMinutes);
  timeToDespawn = static_cast<float>(Read(store, keys::kDespawnT));
  SetSliderValue(DespawnSlider, timeToDespawn);

  // Only a volume never stored is unset: a stored 0 is the player's choice to play muted.
  if (!ReadIfSet(store, keys::kVolumeT)) Write(store, keys::kVolumeT, kFullVolume);
  SetSliderValue(VolumeSlider, Read(store, keys::kVolumeT));
  ApplyStoredVolume();

  showHp = Read(store, keys::kShowHpT) == 0;
  showPoints = Read(store, keys::kShowPointsT) == 0;
  showEnemies = Read(store, keys::kShowEnemiesT) == 0;
  SetToggle(showHpCheck, showHp);
  SetToggle(showPointsCheck, showPoints);
  SetToggle(showEnemiesCheck, showEnemies);
  SetText(despawnText, DespawnText(timeToDespawn));
}

// The master volume is always the stored one, so what plays is what the next start restores.
void MainScript::ApplyStoredVolume() {
  Audio* audio = Audio::Of(engine());
  if (audio) audio->SetMasterVolume(Read(engine().store(), keys::kVolumeT));
}

// Bodies of staff that are created or die from now on stay this long; the slider's value is
// used as it is for the rest of the run.
void MainScript::DespawnTimeChanged() {
  timeToDespawn = SliderValue(DespawnSlider);
  Write(engine().store(), keys::kDespawnT, WholeMinutes(timeToDespawn));
  SetText(despawnText, DespawnText(timeToDespawn));
}

void MainScript::VolumeChanged() {
  Write(engine().store(), keys::kVolumeT, SliderValue(VolumeSlider));
  ApplyStoredVolume();
}

// A HUD choice shows or hides nothing by itself: the run's start, the in-game menu's closing
// and the next level apply it.
void MainScript::ShowHp() {
  showHp = IsToggleOn(showHpCheck);
  Write(engine().store(), keys::kShowHpT, HiddenValue(showHp));
}

void MainScript::ShowPoints() {
  showPoints = IsToggleOn(showPointsCheck);
  Write(engine().store(), keys::kShowPointsT, HiddenValue(showPoints));
}

void MainScript::ShowEnemies() {
  showEnemies = IsToggleOn(showEnemiesCheck);
  Write(engine().store(), keys::kShowEnemiesT, HiddenValue(showEnemies));
}

}  // namespace vork
