#include <string>

#include "game_flow/int32_math.h"
#include "game_flow/main_script.h"
#include "game_flow/panels.h"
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

constexpr std::int32_t kMorePointsReward = 250;        // (points)
constexpr std::int32_t kOfferPauseAfterDeclining = 2;  // levels
constexpr std::int32_t kOfferPauseAfterWatching = 5;   // levels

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

// The service may be about to raise an event of one of the adverts on its own thread.
// Destroying an advert waits for a handler that is running and keeps any later one from
// starting, so no handler outlives the reward words it writes.
MainScript::~MainScript() {
  if (interstitial) interstitial->Destroy();
  if (interstitial2) interstitial2->Destroy();
  if (rewarded) rewarded->Destroy();
  if (rewarded2) rewarded2->Destroy();
}

// Nothing waits for the service to be ready.
void MainScript::InitialiseAdvertising() {
  Advertising().Initialize([] {});
  initDone = true;
}

void MainScript::AdLeave() {
  interstitial = Advertising().CreateInterstitial(UnitId(kLeavingUnit, fef1));
  interstitial->AddLoadedHandler(
      [this](InterstitialAd& sender) { Interstitial_OnAdLoaded(sender); });
  interstitial->LoadAd(MakeRequest(engine().store()));
}

// On the service's thread: shows the advert that has just loaded, `interstitial`, through the
// event's own sender, so that no state of the game is touched off the main thread. Nothing
// shows it a second time.
void MainScript::Interstitial_OnAdLoaded(InterstitialAd& sender) {
  sender.Show();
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
  rewarded->AddRewardHandler([this](RewardedAd& sender, const AdReward& reward) {
    HandleUserEarnedReward(sender, reward);
  });
  rewarded->LoadAd(MakeRequest(engine().store()));
}

// An advert that has not loaded leaves the offer open, without a word.
void MainScript::WatchAdMorePoints() {
  if (!rewarded || !rewarded->IsLoaded()) return;
  isAD = 1;
  rewarded->Show();
}

// On the service's thread: it only raises the word that the frame step acts on.
void MainScript::HandleUserEarnedReward(RewardedAd&, const AdReward&) {
  ad2.store(1);
}

void MainScript::MorePointsWatched() {
  SetShown(morePointsClaim, true);
  pointAdWatched = WrapAdd(pointAdWatched, kOfferPauseAfterWatching);
  SetShown(morePointWatch, false);
}

void MainScript::NoWatchAd2() {
  SetShown(morePointWatch, false);
  pointAdWatched = WrapAdd(pointAdWatched, kOfferPauseAfterDeclining);
}

// The used advert is replaced by a new one, which the next offer shows.
void MainScript::ClaimedMorePoints() {
  points = WrapAdd(points, kMorePointsReward);
  PointsUpdate();
  SetShown(morePointsClaim, false);
  LoadAdMorePoints();
}

void MainScript::LoadAdRespawn() {
  rewarded2 = Advertising().CreateRewarded(UnitId(kRevivalUnit, fef4));
  rewarded2->AddRewardHandler([this](RewardedAd& sender, const AdReward& reward) {
    HandleUserEarnedReward2(sender, reward);
  });
  rewarded2->LoadAd(MakeRequest(engine().store()));
}

// An advert that has not loaded leaves the offer open, without a word.
void MainScript::WatchAdRespawn() {
  if (!rewarded2 || !rewarded2->IsLoaded()) return;
  isAD = 1;
  rewarded2->Show();
}

// On the service's thread: it only raises the word that the frame step acts on.
void MainScript::HandleUserEarnedReward2(RewardedAd&, const AdReward&) {
  ad1.store(1);
}

// Declining the revival leaves the final panel, from which the run ends.
void MainScript::NoWatchAd() {
  SetShown(gameOverPrompt, false);
  SetShown(gameOverFinal, true);
}

// The revival without an advert; no control of the game calls it.
void MainScript::WatchedAdSuccesfully() {
  ResurrectVork();
}

}  // namespace vork
