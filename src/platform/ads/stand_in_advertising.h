#pragma once

#include "platform/ads/advertising.h"

namespace vork {

/// Stands in for an advertising service where none is installed (tests of the game on their
/// own): it starts at once, and its adverts take every request but never load, so they never
/// show or reward.
class StandInAdvertising : public AdvertisingService {
 public:
  void Initialize(std::function<void()> on_done) override;
  InterstitialAdPtr CreateInterstitial(std::string unit_id) override;
  RewardedAdPtr CreateRewarded(std::string unit_id) override;
};

}  // namespace vork
