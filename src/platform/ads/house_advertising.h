#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/advert_screen.h"
#include "platform/ads/advertising.h"
#include "platform/ads/house_ad_network.h"
#include "platform/scene/component.h"

namespace vork {

/// A value that scripts read and cannot change: writing back what was read changes nothing,
/// anything else is refused.
template <class T>
struct ReadOnly {
  T value;
  bool operator==(const ReadOnly&) const = default;
};

template <class T>
struct ValueTraits<ReadOnly<T>> {
  static ValueKind Kind() { return ValueTraits<T>::Kind(); }
  static Value To(const ReadOnly<T>& read) { return ValueTraits<T>::To(read.value); }
  static bool From(const Value& value, ReadOnly<T>& held) {
    T written{};
    return ValueTraits<T>::From(value, written) && written == held.value;
  }
};

/// What the automation sees of the advertising service, on the scene object "Advertising"
/// that the service puts in every scene: `requests` (every request with its unit, extras and
/// what became of it, oldest first), `showing` (the unit of the advert on screen, empty when
/// none) and `initialized`. The advert on screen is its child "advertCanvas".
class HouseAdverts : public Component {
  VORK_COMPONENT(HouseAdverts)

 public:
  static constexpr const char* kObjectName = "Advertising";

  static void Describe(TypeBuilder<HouseAdverts>& type);

  void Watch(std::shared_ptr<const HouseAdNetwork> network) { network_ = std::move(network); }
  void SetShowing(std::string unit) { showing_ = std::move(unit); }

  ReadOnly<std::vector<std::string>> requests() const;
  ReadOnly<std::string> showing() const { return {showing_}; }
  ReadOnly<bool> initialized() const { return {network_ && network_->initialized()}; }

 private:
  std::shared_ptr<const HouseAdNetwork> network_;
  std::string showing_;
};

/// The advertising service of the desktop and of tests: the house network, with its adverts
/// put on screen over the game at the frame boundaries, one at a time. The game stands still
/// behind an advert, as a phone's game does while a full-screen advert covers it: the time
/// scale is 0 from the boundary at which it goes on screen to the one after it left, and then
/// what it was before (unless the game set another meanwhile).
class HouseAdvertising : public AdvertisingService {
 public:
  struct Settings {
    HouseAdSettings network;
    /// Every frame boundary waits until the events due by then have been raised, so that a
    /// run replays the same way every time (headless and scripted runs).
    bool wait_for_due_events = false;
    AdvertLook look = PlainAdvertLook;
  };

  explicit HouseAdvertising(Settings settings);
  ~HouseAdvertising() override;

  void Initialize(std::function<void()> on_done) override;
  InterstitialAdPtr CreateInterstitial(std::string unit_id) override;
  RewardedAdPtr CreateRewarded(std::string unit_id) override;
  /// Moves the network's clock on to the run's real time, then on the current scene: keeps the
  /// "Advertising" object there, takes off an advert that closed or was destroyed, and puts on
  /// the next one asked to show.
  void AtFrameBoundary(Engine& engine) override;

  HouseAdNetwork& network() { return *network_; }

 private:
  HouseAdverts& StatusIn(Scene& scene);
  void TakeOff(Engine& engine);
  void PutOn(Engine& engine, HouseAdverts& status, const AdToShow& advert);

  Settings settings_;
  std::shared_ptr<HouseAdNetwork> network_;
  std::uint64_t shown_ = 0;  // adverts put on screen so far
  AdSlotRef on_screen_;
  ComponentRef<AdvertScreen> screen_;
  float time_scale_before_ = 1;
  ComponentRef<HouseAdverts> status_;
};

}  // namespace vork
