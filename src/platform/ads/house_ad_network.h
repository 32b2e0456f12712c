#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/ad_worker.h"
#include "platform/ads/advertising.h"

namespace vork {

struct HouseAdSettings {
  /// Share of the requests that get an advert [Limit: 0..1]; the others fail to load.
  double fill = 1;
  /// (s of real time) How long initialising and each load take [Limit: >= 0]. An answer
  /// comes after a frame boundary at the earliest, so 0 answers at the next one.
  double delay = 2;
  /// Picks which requests fill when `fill` lies between 0 and 1.
  std::uint64_t seed = 1;
};

enum class AdFormat { kInterstitial, kRewarded };

/// One advert the network keeps for a game-side advert object; opaque outside the network.
struct AdSlot;
using AdSlotRef = std::shared_ptr<AdSlot>;

/// An advert that was asked to show and is ready to go on screen.
struct AdToShow {
  AdSlotRef slot;
  AdFormat format = AdFormat::kInterstitial;
  std::string unit;
};

/// The game's own advertising network ("house adverts"): the adverts promote the game itself.
/// It answers requests on its worker thread after the set delay, fills the set share of them,
/// and raises the adverts' loaded and reward events there, as a phone's advertising library
/// does. A request made before Initialize waits for it (the game may ask for its leaving
/// advert before its consent question is settled); one made while it starts is answered a
/// delay after it is ready. Putting an advert on screen is the main thread's part
/// (HouseAdvertising): it takes the adverts asked to show from here and reports what the player did
/// with them.
///
/// Every request is kept, as the network saw it, for the automation: its unit, its extras and
/// what became of it, e.g. "vork/revival/1004/rewarded {npa=1} asked loaded shown rewarded
/// closed destroyed". The latest kMaxRequestsKept are kept.
///
/// Made through Open(); the adverts it makes keep it alive. Thread-safe.
class HouseAdNetwork : public std::enable_shared_from_this<HouseAdNetwork> {
 public:
  static constexpr std::size_t kMaxRequestsKept = 100;

  static std::shared_ptr<HouseAdNetwork> Open(const HouseAdSettings& settings);
  ~HouseAdNetwork();

  /// Becomes ready after the delay and then calls `on_done` on the worker thread; asked again,
  /// calls the new `on_done` once it is ready.
  void Initialize(std::function<void()> on_done);
  bool initialized() const;
  InterstitialAdPtr CreateInterstitial(std::string unit_id);
  RewardedAdPtr CreateRewarded(std::string unit_id);

  /// The frame loop's real time (s); with `wait`, returns once every event due by then has
  /// been raised.
  void AdvanceClock(double now, bool wait);

  // The main thread's side of showing.
  /// The next advert asked to show that is still waiting, oldest first.
  std::optional<AdToShow> TakeShow();
  void Shown(const AdSlotRef& slot);
  /// A rewarded advert has been watched to the end: its reward is paid on the worker thread.
  void Watched(const AdSlotRef& slot);
  /// Off the screen; a rewarded advert closed before the end pays nothing.
  void Closed(const AdSlotRef& slot);
  /// Destroyed by the game: an advert on screen must leave it.
  bool IsDestroyed(const AdSlotRef& slot) const;

  /// The requests kept, oldest first, as the automation reads them.
  std::vector<std::string> Requests() const;
  std::thread::id worker_thread() const { return worker_.thread_id(); }

 private:
  friend class HouseInterstitial;
  friend class HouseRewarded;

  struct Request {
    std::uint64_t number = 0;
    AdFormat format = AdFormat::kInterstitial;
    std::string unit;
    AdRequest sent;
    std::vector<std::string> events;
  };

  struct Answer {
    std::uint64_t request = 0;
    bool filled = false;
  };

  explicit HouseAdNetwork(const HouseAdSettings& settings);

  void Load(const AdSlotRef& slot, const AdRequest& request);
  void PostAnswer(const AdSlotRef& slot, Answer answer);  // with mutex_ held
  void Reply(const AdSlotRef& slot, Answer answer);       // on the worker
  void Ready();                                           // on the worker
  void PayReward(const AdSlotRef& slot);                  // on the worker
  bool IsLoaded(const AdSlot& slot) const;
  void Show(const AdSlotRef& slot);
  void Destroy(AdSlot& slot);
  void Note(const AdSlot& slot, const char* event);  // with mutex_ held
  bool Fills();                                      // with mutex_ held

  const HouseAdSettings settings_;
  mutable std::mutex mutex_;  // guards everything below, and every slot's state
  std::mt19937_64 fill_draws_;
  bool initialize_asked_ = false;
  bool ready_ = false;
  double ready_at_ = 0;  // (s) when initialising ends, once asked
  std::function<void()> on_ready_;
  std::vector<std::pair<AdSlotRef, Answer>> waiting_for_ready_;  // asked before Initialize
  std::deque<Request> requests_;
  std::uint64_t next_request_ = 1;
  std::deque<AdSlotRef> to_show_;
  AdWorker worker_;  // last: its thread goes first, before what its jobs use
};

}  // namespace vork
