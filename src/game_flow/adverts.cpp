#include <string>

#include "game_flow/int32_math.h"
#include "game_flow/main_script.h"
#include "game_flow/panels.h"
#include "game_flow/reward_flags.h"
#include "game_flow/store_keys.h"
#include "platform/engine/engine.h"

namespace vork {
namespace {

// The advertising account's fixed parts of each unit identifier, around the scene's `fef` text.
struct UnitName {
  const char* prefix;
  const char* suffix;
};
constexpr UnitName kLeavingUnit{"vork/leaving/", "/interstitial"};
constexpr UnitName kBetweenLevelsUnit{"vork/between-levels/", "/interstitial"};
constexpr UnitName kMorePointsUnit{"vork/more-points/", "/rewarded"};
constexpr UnitName kRevivalUnit{"vork/revival/", "/rewarded"};

constexpr std::int32_t kOfferPauseAfterWatching = 5;  // levels

std::string UnitId(const UnitName& unit, const std::string& middle) {
  return unit.prefix + middle + unit.suffix;
}

// Built afresh for every load, so a changed consent answer counts from the next advert on.
AdRequest MakeRequest(SettingsStore& store) {
  AdRequestBuilder builder;
  if (Read(store, keys::kNpa) == 1) builder.AddExtra("npa", "1");
  return builder.Build();
}

}  // namespace

// Nothing waits for the service to be ready.
void MainScript::InitialiseAdvertising() {
  Advertising().Initialize([] {});
  initDone = true;
}

void MainScript::AdLeave() {
  interstitial = Advertising().CreateInterstitial(UnitId(kLeavingUnit, fef1));
  interstitial->AddLoadedHandler([self = ComponentRef<MainScript>(this)] {
    if (MainScript* flow = self.get()) flow->Interstitial_OnAdLoaded();
  });
  interstitial->LoadAd(MakeRequest(engine().store()));
}

// The leaving advert shows itself as soon as it has loaded, once.
void MainScript::Interstitial_OnAdLoaded() {
  if (interstitial) interstitial->Show();
}

void MainScript::LoadAdMid() {
  interstitial2 = Advertising().CreateInterstitial(UnitId(kBetweenLevelsUnit, fef2));
  interstitial2->LoadAd(MakeRequest(engine().store()));
}

// An advert that has not loaded by the end of the break is skipped, not waited for.
void MainScript::AdMid() {
  if (interstitial2 && interstitial2->IsLoaded()) interstitial2->Show();
}

void MainScript::LoadAdMorePoints() {
  rewarded = Advertising().CreateRewarded(UnitId(kMorePointsUnit, fef3));
  rewarded->AddRewardHandler([self = ComponentRef<MainScript>(this)](const AdReward& reward) {
    if (MainScript* flow = self.get()) flow->HandleUserEarnedReward(reward);
  });
  rewarded->LoadAd(MakeRequest(engine().store()));
}

// May run on the service's thread: it only raises the flag that the frame step acts on.
void MainScript::HandleUserEarnedReward(const AdReward&) {
  StoreFlag(ad2, 1);
}

void MainScript::MorePointsWatched() {
  SetShown(morePointsClaim, true);
  pointAdWatched = WrapAdd(pointAdWatched, kOfferPauseAfterWatching);
  SetShown(morePointWatch, false);
}

void MainScript::LoadAdRespawn() {
  rewarded2 = Advertising().CreateRewarded(UnitId(kRevivalUnit, fef4));
  rewarded2->AddRewardHandler([self = ComponentRef<MainScript>(this)](const AdReward& reward) {
    if (MainScript* flow = self.get()) flow->HandleUserEarnedReward2(reward);
  });
  rewarded2->LoadAd(MakeRequest(engine().store()));
}

// May run on the service's thread: it only raises the flag that the frame step acts on.
void MainScript::HandleUserEarnedReward2(const AdReward&) {
  StoreFlag(ad1, 1);
}

// Declining the revival leaves the final panel, from which the run ends.
void MainScript::NoWatchAd() {
  SetShown(gameOverPrompt, false);
  SetShown(gameOverFinal, true);
}

// The revival without an advert.
void MainScript::WatchedAdSuccesfully() {
  ResurrectVork();
}

}  // namespace vork
