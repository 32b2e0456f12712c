#include <iostream>

#include "app/game_runs.h"
#include "content/adverts/house_adverts.h"
#include "content/scenes.h"
#include "platform/ads/house_advertising.h"
#include "platform/automation/shown_text.h"
#include "platform/consent/consent_region.h"
#include "platform/consent/dialog_consent.h"
#include "platform/engine/engine.h"
#include "platform/store/settings_store.h"

namespace vork {
namespace {

// The game's own adverts stand in for a phone's advertising network. Scripted runs wait for
// the network's events at each frame boundary, so that they replay the same way every time.
void InstallHouseAdverts(const Options& options) {
  HouseAdvertising::Settings settings;
  settings.network.fill = options.ad_fill;
  settings.network.delay = options.ad_delay;
  settings.network.seed = options.seed;
  settings.wait_for_due_events = options.headless || !options.script.empty();
  settings.look = HouseAdvertLook;
  InstallAdvertising(std::make_unique<HouseAdvertising>(std::move(settings)));
}

// The consent rules follow the player's country: the one given, else the system locale's.
void InstallConsentFor(const Options& options) {
  std::string region = options.region;
  if (region.empty()) region = SystemRegion().value_or("");
  InstallConsent(std::make_unique<DialogConsent>(std::move(region)));
}

}  // namespace

std::unique_ptr<Engine> StartEngine(const Options& options) {
  InstallConsentFor(options);
  std::string store_path = options.store.empty() ? DefaultStorePath() : options.store;
  std::unique_ptr<SettingsStore> store;
  if (store_path.empty()) {
    std::cerr << "vork: no per-user folder for the settings store; settings last this run only\n";
    store = std::make_unique<MemoryStore>();
  } else {
    store = OpenSettingsStore(store_path);
  }
  InstallHouseAdverts(options);
  auto engine = std::make_unique<Engine>(std::move(store), options.seed);
  engine->input().SetScreenSize(options.width, options.height);
  engine->input().SetTouchScreen(options.touch);
  RegisterScenes(engine->scenes());
  const int first = options.scene.empty() ? 0 : engine->scenes().IndexOf(options.scene);
  if (first < 0) {
    std::cerr << "vork: unknown scene " << Quoted(options.scene) << "; the scenes are:";
    for (const std::string& name : engine->scenes().names()) std::cerr << " " << Quoted(name);
    std::cerr << "\n";
    return nullptr;
  }
  engine->scenes().LoadNow(first);
  return engine;
}

}  // namespace vork
