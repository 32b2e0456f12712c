#include <iostream>

#include "app/game_runs.h"
#include "content/adverts/house_adverts.h"
#include "content/scenes.h"
#include "platform/ads/house_advertising.h"
#include "platform/core/engine.h"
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

}  // namespace

std::unique_ptr<Engine> StartEngine(const Options& options) {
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
  RegisterScenes(engine->scenes());
  const int first = options.scene.empty() ? 0 : engine->scenes().IndexOf(options.scene);
  if (first < 0) {
    std::cerr << "vork: unknown scene \"" << options.scene << "\"; the scenes are:";
    for (const std::string& name : engine->scenes().names()) std::cerr << " \"" << name << "\"";
    std::cerr << "\n";
    return nullptr;
  }
  engine->scenes().LoadNow(first);
  return engine;
}

}  // namespace vork
