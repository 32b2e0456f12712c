#include "platform/ads/stand_in_advertising.h"

namespace vork {
namespace {

class NeverLoadedInterstitial : public InterstitialAd {
 public:
  explicit NeverLoadedInterstitial(std::string unit_id) : InterstitialAd(std::move(unit_id)) {}
  void AddLoadedHandler(LoadedHandler) override {}
  void LoadAd(const AdRequest&) override {}
  bool IsLoaded() const override { return false; }
  void Show() override {}
  void Destroy() override {}
};

class NeverLoadedRewarded : public RewardedAd {
 public:
  explicit NeverLoadedRewarded(std::string unit_id) : RewardedAd(std::move(unit_id)) {}
  void AddRewardHandler(RewardHandler) override {}
  void LoadAd(const AdRequest&) override {}
  bool IsLoaded() const override { return false; }
  void Show() override {}
  void Destroy() override {}
};

std::unique_ptr<AdvertisingService>& Installed() {
  static std::unique_ptr<AdvertisingService> service = std::make_unique<StandInAdvertising>();
  return service;
}

}  // namespace

void StandInAdvertising::Initialize(std::function<void()> on_done) {
  if (on_done) on_done();
}

InterstitialAdPtr StandInAdvertising::CreateInterstitial(std::string unit_id) {
  return std::make_shared<NeverLoadedInterstitial>(std::move(unit_id));
}

RewardedAdPtr StandInAdvertising::CreateRewarded(std::string unit_id) {
  return std::make_shared<NeverLoadedRewarded>(std::move(unit_id));
}

AdvertisingService& Advertising() {
  return *Installed();
}

std::unique_ptr<AdvertisingService> InstallAdvertising(
    std::unique_ptr<AdvertisingService> service) {
  if (!service) service = std::make_unique<StandInAdvertising>();
  std::swap(service, Installed());
  return service;
}

}  // namespace vork
