/*
 * Carries adverts from request to destruction and calls the game's handlers on the worker thread.
 * Each advert is a slot, shared by the game's handle, the queues and the posted jobs. Load leads
 * to an answer that Reply delivers; Show queues the slot for TakeShow, and Shown, Watched and
 * Closed then report what became of it on screen. mutex_ is released before a slot's handler_mutex
 * is taken: a running handler may call back into the network, so holding both in the opposite
 * order could deadlock.
 */
#include "platform/ads/house_ad_network.h"

#include <algorithm>

namespace vork {

/// Everything but the handlers is guarded by the network's mutex. The handlers and the game's
/// advert object are guarded by `handler_mutex`, held while a handler runs, so that destroying
/// the advert waits for a handler in progress and no handler starts after it.
struct AdSlot {
  // kLoading leads to kLoaded or kFailed; a loaded advert goes on to kShowAsked, kOnScreen and
  // kDone. A new Load starts again at kLoading unless the advert is on screen or destroyed, and
  // kDestroyed is final.
  enum class State { kNew, kLoading, kLoaded, kFailed, kShowAsked, kOnScreen, kDone, kDestroyed };

  AdSlot(AdFormat format, std::string unit) : format(format), unit(std::move(unit)) {}

  const AdFormat format;
  const std::string unit;
  State state = State::kNew;
  std::uint64_t request = 0;  // the newest request's number; answers to older ones are dropped
  // Kept apart from the state because Destroy overwrites kOnScreen, and Closed must still know
  // that the advert was showing.
  bool on_screen = false;
  bool paid = false;

  std::mutex handler_mutex;
  InterstitialAd* interstitial = nullptr;  // the game's object, until it is destroyed
  RewardedAd* rewarded = nullptr;
  std::vector<InterstitialAd::LoadedHandler> loaded_handlers;
  std::vector<RewardedAd::RewardHandler> reward_handlers;
};

// The game's side of an advert: a handle on its slot. Going away destroys the advert.
class HouseInterstitial final : public InterstitialAd {
 public:
  // The base is initialised first, so slot->unit is read before the slot is moved into slot_.
  HouseInterstitial(std::shared_ptr<HouseAdNetwork> network, AdSlotRef slot)
      : InterstitialAd(slot->unit), network_(std::move(network)), slot_(std::move(slot)) {
    slot_->interstitial = this;
  }
  ~HouseInterstitial() override { Destroy(); }

  void AddLoadedHandler(LoadedHandler handler) override {
    std::lock_guard lock(slot_->handler_mutex);
    if (slot_->interstitial) slot_->loaded_handlers.push_back(std::move(handler));
  }
  void LoadAd(const AdRequest& request) override { network_->Load(slot_, request); }
  bool IsLoaded() const override { return network_->IsLoaded(*slot_); }
  void Show() override { network_->Show(slot_); }
  void Destroy() override { network_->Destroy(*slot_); }

 private:
  std::shared_ptr<HouseAdNetwork> network_;
  AdSlotRef slot_;
};

class HouseRewarded final : public RewardedAd {
 public:
  HouseRewarded(std::shared_ptr<HouseAdNetwork> network, AdSlotRef slot)
      : RewardedAd(slot->unit), network_(std::move(network)), slot_(std::move(slot)) {
    slot_->rewarded = this;
  }
  ~HouseRewarded() override { Destroy(); }

  void AddRewardHandler(RewardHandler handler) override {
    std::lock_guard lock(slot_->handler_mutex);
    if (slot_->rewarded) slot_->reward_handlers.push_back(std::move(handler));
  }
  void LoadAd(const AdRequest& request) override { network_->Load(slot_, request); }
  bool IsLoaded() const override { return network_->IsLoaded(*slot_); }
  void Show() override { network_->Show(slot_); }
  void Destroy() override { network_->Destroy(*slot_); }

 private:
  std::shared_ptr<HouseAdNetwork> network_;
  AdSlotRef slot_;
};

namespace {

std::string Describe(const AdRequest& sent) {
  std::string text = "{";
  for (const auto& [key, value] : sent.extras) {
    // The opening brace is one character, so no space comes before the first pair: two extras read
    // {npa=1 lang=en}, none reads {}.
    if (text.size() > 1) text += " ";
    text += key + "=" + value;
  }
  return text + "}";
}

}  // namespace

std::shared_ptr<HouseAdNetwork> HouseAdNetwork::Open(const HouseAdSettings& settings) {
  // CreateInterstitial and CreateRewarded call shared_from_this, so a shared_ptr has to own the
  // network from the start.
  return std::shared_ptr<HouseAdNetwork>(new HouseAdNetwork(settings));
}

HouseAdNetwork::HouseAdNetwork(const HouseAdSettings& settings)
    : settings_(settings), fill_draws_(settings.seed) {}

HouseAdNetwork::~HouseAdNetwork() = default;

void HouseAdNetwork::Initialize(std::function<void()> on_done) {
  std::lock_guard lock(mutex_);
  if (initialize_asked_) {
    // Asked again: the new handler hears when the network is ready, or at once if it is.
    worker_.Post(std::max(worker_.now(), ready_at_), [done = std::move(on_done)] {
      if (done) done();
    });
    return;
  }
  initialize_asked_ = true;
  // Set before the waiting answers are posted, since PostAnswer reads it. With the clock at 2 and
  // a delay of 0.5, the network is ready at 2.5 and those answers fall due at 3.
  ready_at_ = worker_.now() + settings_.delay;
  on_ready_ = std::move(on_done);
  // Posted ahead of the answers: with a delay of 0 they all fall due together, and the order of
  // posting still runs Ready first.
  worker_.Post(ready_at_, [this] { Ready(); });
  for (const auto& [slot, answer] : waiting_for_ready_) PostAnswer(slot, answer);
  waiting_for_ready_.clear();
}

bool HouseAdNetwork::initialized() const {
  std::lock_guard lock(mutex_);
  return ready_;
}

void HouseAdNetwork::Ready() {
  std::function<void()> on_ready;
  {
    std::lock_guard lock(mutex_);
    ready_ = true;
    // Moved out so that it runs without mutex_ held and may itself call the network.
    on_ready = std::move(on_ready_);
  }
  if (on_ready) on_ready();
}

InterstitialAdPtr HouseAdNetwork::CreateInterstitial(std::string unit_id) {
  return std::make_shared<HouseInterstitial>(
      shared_from_this(), std::make_shared<AdSlot>(AdFormat::kInterstitial, std::move(unit_id)));
}

RewardedAdPtr HouseAdNetwork::CreateRewarded(std::string unit_id) {
  return std::make_shared<HouseRewarded>(
      shared_from_this(), std::make_shared<AdSlot>(AdFormat::kRewarded, std::move(unit_id)));
}

// Called with mutex_ held. A fill of 0.25 accepts a draw of 0.1 and refuses 0.6; at 0 or below, or
// 1 or above, nothing is drawn and the generator does not move.
bool HouseAdNetwork::Fills() {
  if (settings_.fill >= 1) return true;
  if (settings_.fill <= 0) return false;
  return std::uniform_real_distribution<double>(0, 1)(fill_draws_) < settings_.fill;
}

void HouseAdNetwork::Load(const AdSlotRef& slot, const AdRequest& request) {
  std::lock_guard lock(mutex_);
  if (slot->state == AdSlot::State::kDestroyed || slot->on_screen) return;
  const std::uint64_t number = next_request_++;
  // Numbers rise by one with each record and the oldest leaves first, which lets Note find a
  // record by subtraction.
  requests_.push_back(Request{number, slot->format, slot->unit, request, {"asked"}});
  if (requests_.size() > kMaxRequestsKept) requests_.pop_front();
  slot->request = number;
  slot->state = AdSlot::State::kLoading;
  slot->paid = false;
  // Drawn here, in the order of the requests, so that which ones fill does not hang on when
  // their answers come.
  const Answer answer{number, Fills()};
  // Before Initialize there is no ready time to count from, so the answer waits with its draw
  // already made.
  if (!initialize_asked_) {
    waiting_for_ready_.emplace_back(slot, answer);
    return;
  }
  PostAnswer(slot, answer);
}

void HouseAdNetwork::PostAnswer(const AdSlotRef& slot, Answer answer) {
  const double due = std::max(worker_.now(), ready_at_) + settings_.delay;
  // The job shares ownership of the slot, which therefore outlives the game's object if that goes
  // first.
  worker_.Post(due, [this, slot, answer] { Reply(slot, answer); });
}

void HouseAdNetwork::Reply(const AdSlotRef& slot, Answer answer) {
  const bool filled = answer.filled;
  {
    std::lock_guard lock(mutex_);
    // When request 8 replaces request 7 before its answer comes, the answer to 7 stops here. So
    // does one for an advert destroyed meanwhile.
    if (slot->request != answer.request || slot->state != AdSlot::State::kLoading) return;
    slot->state = filled ? AdSlot::State::kLoaded : AdSlot::State::kFailed;
    Note(*slot, filled ? "loaded" : "failed");
    if (!filled) return;
  }
  std::lock_guard handlers(slot->handler_mutex);
  // Null for a rewarded advert, which has no loaded handlers, and for an advert destroyed since
  // mutex_ was released.
  if (!slot->interstitial) return;
  for (const InterstitialAd::LoadedHandler& handler : slot->loaded_handlers) {
    if (handler) handler(*slot->interstitial);
  }
}

bool HouseAdNetwork::IsLoaded(const AdSlot& slot) const {
  std::lock_guard lock(mutex_);
  return slot.state == AdSlot::State::kLoaded;
}

void HouseAdNetwork::Show(const AdSlotRef& slot) {
  std::lock_guard lock(mutex_);
  if (slot->state != AdSlot::State::kLoaded) return;
  // Leaving kLoaded makes a second Show do nothing, so one load is queued at most once.
  slot->state = AdSlot::State::kShowAsked;
  to_show_.push_back(slot);
}

std::optional<AdToShow> HouseAdNetwork::TakeShow() {
  std::lock_guard lock(mutex_);
  while (!to_show_.empty()) {
    AdSlotRef slot = std::move(to_show_.front());
    to_show_.pop_front();
    // An advert destroyed or loaded anew since it was queued is passed over. The state stays
    // kShowAsked until Shown confirms it.
    if (slot->state == AdSlot::State::kShowAsked) return AdToShow{slot, slot->format, slot->unit};
  }
  return std::nullopt;
}

void HouseAdNetwork::Shown(const AdSlotRef& slot) {
  std::lock_guard lock(mutex_);
  // Destroy or a new Load may have come between TakeShow and this call.
  if (slot->state != AdSlot::State::kShowAsked) return;
  slot->state = AdSlot::State::kOnScreen;
  slot->on_screen = true;
  Note(*slot, "shown");
}

void HouseAdNetwork::Watched(const AdSlotRef& slot) {
  std::lock_guard lock(mutex_);
  if (slot->format != AdFormat::kRewarded || slot->state != AdSlot::State::kOnScreen ||
      slot->paid) {
    return;
  }
  slot->paid = true;
  // Paid through the worker, so the handlers run on its thread after the clock next moves, not
  // inside this call. Setting paid first limits each load to one reward.
  worker_.Post(worker_.now(), [this, slot] { PayReward(slot); });
}

void HouseAdNetwork::PayReward(const AdSlotRef& slot) {
  {
    std::lock_guard lock(mutex_);
    // Only destruction cancels the reward: an advert closed before this job runs still pays.
    if (slot->state == AdSlot::State::kDestroyed) return;
    Note(*slot, "rewarded");
  }
  const AdReward reward{"reward", 1};
  std::lock_guard handlers(slot->handler_mutex);
  if (!slot->rewarded) return;
  for (const RewardedAd::RewardHandler& handler : slot->reward_handlers) {
    if (handler) handler(*slot->rewarded, reward);
  }
}

void HouseAdNetwork::Closed(const AdSlotRef& slot) {
  std::lock_guard lock(mutex_);
  if (!slot->on_screen) return;
  slot->on_screen = false;
  // A destroyed advert keeps kDestroyed; only its on_screen mark is taken away.
  if (slot->state == AdSlot::State::kOnScreen) slot->state = AdSlot::State::kDone;
  Note(*slot, "closed");
}

bool HouseAdNetwork::IsDestroyed(const AdSlotRef& slot) const {
  std::lock_guard lock(mutex_);
  return slot->state == AdSlot::State::kDestroyed;
}

void HouseAdNetwork::Destroy(AdSlot& slot) {
  {
    // The state changes first and mutex_ is let go before the wait below, because a handler in
    // progress may need mutex_ to finish.
    std::lock_guard lock(mutex_);
    if (slot.state == AdSlot::State::kDestroyed) return;
    slot.state = AdSlot::State::kDestroyed;
    Note(slot, "destroyed");
  }
  // Waits for a handler that is running; none starts after this.
  std::lock_guard handlers(slot.handler_mutex);
  slot.interstitial = nullptr;
  slot.rewarded = nullptr;
  slot.loaded_handlers.clear();
  slot.reward_handlers.clear();
}

void HouseAdNetwork::Note(const AdSlot& slot, const char* event) {
  if (slot.request == 0 || requests_.empty()) return;
  const std::uint64_t first = requests_.front().number;
  // With record 41 in front, request 43 is at index 2. The first test also keeps the unsigned
  // subtraction from wrapping when the record has already been dropped.
  if (slot.request < first || slot.request - first >= requests_.size()) return;
  requests_[slot.request - first].events.emplace_back(event);
}

std::vector<std::string> HouseAdNetwork::Requests() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> described;
  for (const Request& request : requests_) {
    std::string text = request.unit + " " + Describe(request.sent);
    for (const std::string& event : request.events) text += " " + event;
    described.push_back(std::move(text));
  }
  return described;
}

void HouseAdNetwork::AdvanceClock(double now, bool wait) {
  // mutex_ must not be held here, since the jobs that Drain waits for take it. The worker's own
  // jobs must not ask to wait.
  worker_.AdvanceClock(now);
  if (wait) worker_.Drain();
}

}  // namespace vork
