#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/value_traits.h"

namespace vork {

class Engine;

/// One advert request. Extras are key-value texts that the service passes on ("npa" = "1" asks
/// for adverts that are not personalised).
struct AdRequest {
  std::vector<std::pair<std::string, std::string>> extras;
};

class AdRequestBuilder {
 public:
  AdRequestBuilder& AddExtra(std::string key, std::string value) {
    request_.extras.emplace_back(std::move(key), std::move(value));
    return *this;
  }
  AdRequest Build() const { return request_; }

 private:
  AdRequest request_;
};

/// What a rewarded advert grants when it has been watched to the end.
struct AdReward {
  std::string type;
  double amount = 0;
};

/// A full-screen advert between two moments of play.
///
/// Handlers are called on a thread of the service, not the game's main thread, and get the
/// advert that raised the event. Once Destroy() has returned (and so once the advert is gone,
/// which destroys it) none of its handlers runs or is running: a handler may use what lives as
/// long as the advert's owner. A handler must not own its advert.
class InterstitialAd {
 public:
  using LoadedHandler = std::function<void(InterstitialAd& sender)>;

  virtual ~InterstitialAd() = default;
  const std::string& unitId() const { return unit_id_; }
  virtual void AddLoadedHandler(LoadedHandler handler) = 0;
  virtual void LoadAd(const AdRequest& request) = 0;
  /// Loaded and not yet shown.
  virtual bool IsLoaded() const = 0;
  /// Puts the advert on screen if it has loaded; any thread.
  virtual void Show() = 0;
  /// Frees the advert; it never loads or shows after this, and an advert on screen goes.
  virtual void Destroy() = 0;

 protected:
  explicit InterstitialAd(std::string unit_id) : unit_id_(std::move(unit_id)) {}

 private:
  std::string unit_id_;
};

/// An advert that the player chooses to watch for a reward, paid only when it has been watched
/// to the end. Handlers as for InterstitialAd: on a thread of the service, never after Destroy.
class RewardedAd {
 public:
  using RewardHandler = std::function<void(RewardedAd& sender, const AdReward& reward)>;

  virtual ~RewardedAd() = default;
  const std::string& unitId() const { return unit_id_; }
  virtual void AddRewardHandler(RewardHandler handler) = 0;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;

 protected:
  explicit RewardedAd(std::string unit_id) : unit_id_(std::move(unit_id)) {}

 private:
  std::string unit_id_;
};

using InterstitialAdPtr = std::shared_ptr<InterstitialAd>;
using RewardedAdPtr = std::shared_ptr<RewardedAd>;

/// The mobile advertising service.
class AdvertisingService {
 public:
  virtual ~AdvertisingService() = default;
  /// Starts the service; `on_done` is called once it is ready (perhaps on another thread).
  virtual void Initialize(std::function<void()> on_done) = 0;
  virtual InterstitialAdPtr CreateInterstitial(std::string unit_id) = 0;
  virtual RewardedAdPtr CreateRewarded(std::string unit_id) = 0;
  /// The frame loop calls this on the main thread between two frames: what the service does on
  /// the main thread (putting an advert on screen) happens here.
  virtual void AtFrameBoundary(Engine& engine) { (void)engine; }
};

/// The service the game uses: the stand-in until another is installed (the game installs its
/// house adverts, house_advertising.h, at start).
AdvertisingService& Advertising();
/// Installs `service` (null puts the stand-in back) and returns the one it replaces. Install on
/// the main thread, before the game or a test uses the service.
std::unique_ptr<AdvertisingService> InstallAdvertising(std::unique_ptr<AdvertisingService> service);

/// Scripts read an advert as its unit identifier, empty when there is none; they cannot set one.
template <>
struct ValueTraits<InterstitialAdPtr>
    : NamedHandleTraits<InterstitialAdPtr, &InterstitialAd::unitId> {};
template <>
struct ValueTraits<RewardedAdPtr> : NamedHandleTraits<RewardedAdPtr, &RewardedAd::unitId> {};

}  // namespace vork
