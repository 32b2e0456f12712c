#pragma once

// The house advertising service installed for one test, with the game's loops' frame: the
// service's frame boundary, then the engine's frame.

#include <memory>
#include <utility>

#include "platform/ads/house_advertising.h"
#include "platform/engine/engine.h"

namespace vork {

class ScopedHouseAdverts {
 public:
  /// Answers at the next frame boundary, fills every request, and every boundary waits for
  /// the events due, as headless runs do.
  explicit ScopedHouseAdverts(HouseAdSettings network = {.fill = 1, .delay = 0, .seed = 1}) {
    HouseAdvertising::Settings settings;
    settings.network = network;
    settings.wait_for_due_events = true;
    auto service = std::make_unique<HouseAdvertising>(std::move(settings));
    service_ = service.get();
    before_ = InstallAdvertising(std::move(service));
  }
  ~ScopedHouseAdverts() { InstallAdvertising(std::move(before_)); }
  ScopedHouseAdverts(const ScopedHouseAdverts&) = delete;
  ScopedHouseAdverts& operator=(const ScopedHouseAdverts&) = delete;

  HouseAdvertising& service() { return *service_; }
  HouseAdNetwork& network() { return service_->network(); }

  void Frame(Engine& engine, double dt = 1.0 / 60) {
    service_->AtFrameBoundary(engine);
    engine.Frame(dt);
  }
  void Frames(Engine& engine, int count) {
    for (int i = 0; i < count; ++i) Frame(engine);
  }

 private:
  HouseAdvertising* service_ = nullptr;
  std::unique_ptr<AdvertisingService> before_;
};

}  // namespace vork
