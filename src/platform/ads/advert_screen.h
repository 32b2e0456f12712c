#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/ads/house_ad_network.h"
#include "platform/scene/component.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace vork {

class Scene;

/// What the service tells a look about the advert it dresses.
struct AdvertCard {
  AdFormat format = AdFormat::kInterstitial;
  std::string unit;
  std::uint64_t number = 1;  // adverts put on screen so far in this run of the game, from 1
};

/// What a look built, for the screen to drive: the screen writes the time left into
/// `countdown` and closes the advert when `close` is pressed.
struct AdvertFace {
  ComponentRef<Label> countdown;
  ComponentRef<Button> close;
};

/// Dresses an advert: builds its picture, texts and controls under `canvas`, a screen-space
/// canvas over the whole screen that is drawn over the game's and takes its pointers first.
using AdvertLook = std::function<AdvertFace(Scene& scene, SceneObject& canvas, const AdvertCard&)>;

/// The look without the game's pictures: a dark screen, the countdown and a close control.
AdvertFace PlainAdvertLook(Scene& scene, SceneObject& canvas, const AdvertCard& card);

/// A full-screen advert on its own canvas over the game; its clock is real time, since the
/// service holds the game still behind it (HouseAdvertising).
///
/// An interstitial advert can be closed once kInterstitialLockout seconds have passed. A
/// rewarded one can be closed at any moment, but pays its reward only when it has played for
/// kRewardedLength seconds; then it waits for the player to close it.
class AdvertScreen : public Component {
  VORK_COMPONENT(AdvertScreen)

 public:
  static constexpr float kInterstitialLockout = 5;  // (s of real time)
  static constexpr float kRewardedLength = 10;      // (s of real time)
  static constexpr int kSortingOrder = 1000;        // over every canvas of the game

  static void Describe(TypeBuilder<AdvertScreen>& type);

  /// Goes on screen with the face that the look built; `on_watched` is called once, when a
  /// rewarded advert has played to the end.
  void Begin(AdFormat format, std::string unit, AdvertFace face, std::function<void()> on_watched);
  /// Takes the advert off the screen (its canvas goes at the end of the frame). An
  /// interstitial advert refuses before its lockout is over.
  void Close();
  /// Off the screen at once, whatever the countdown says: the game destroyed the advert.
  void Remove();

  const std::string& unit() const { return unit_; }
  bool rewarded() const { return format_ == AdFormat::kRewarded; }
  /// (s of real time) Until it can close (interstitial) or pays (rewarded); 0 after that.
  float secondsLeft() const { return seconds_left_; }
  bool closed() const { return closed_; }

 protected:
  void Update() override;

 private:
  void ShowTimeLeft();
  void Finish();

  AdFormat format_ = AdFormat::kInterstitial;
  std::string unit_;
  AdvertFace face_;
  std::function<void()> on_watched_;
  float seconds_left_ = 0;  // scripts may cut it short
  bool closed_ = false;
};

}  // namespace vork
