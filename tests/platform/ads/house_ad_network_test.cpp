// The house advertising network on its own, without a game: its worker thread, the delay, the
// fill, the events and their thread, the reward, and destroying an advert while its events
// come. These tests also run in the ThreadSanitizer build (scripts/test).

#include "platform/ads/house_ad_network.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace vork {
namespace {

// A loaded handler's or reward handler's doings, as the test thread reads them.
struct Heard {
  std::atomic<int> count{0};
  std::atomic<bool> off_main_thread{true};
  std::atomic<bool> on_worker{true};

  void Note(const HouseAdNetwork& network, std::thread::id main) {
    ++count;
    if (std::this_thread::get_id() == main) off_main_thread = false;
    if (std::this_thread::get_id() != network.worker_thread()) on_worker = false;
  }
};

AdRequest NonPersonalised() {
  return AdRequestBuilder().AddExtra("npa", "1").Build();
}

class HouseAdNetworkTest : public ::testing::Test {
 protected:
  std::shared_ptr<HouseAdNetwork> Open(double fill, double delay, std::uint64_t seed = 1) {
    return HouseAdNetwork::Open({.fill = fill, .delay = delay, .seed = seed});
  }
  InterstitialAdPtr ListenedInterstitial(HouseAdNetwork& network, const std::string& unit,
                                         Heard& heard) {
    InterstitialAdPtr advert = network.CreateInterstitial(unit);
    advert->AddLoadedHandler(
        [&heard, &network, main = main_](InterstitialAd&) { heard.Note(network, main); });
    return advert;
  }
  // An advert asked to show goes on screen, as the main thread's side does.
  static AdSlotRef PutOnScreen(HouseAdNetwork& network) {
    std::optional<AdToShow> next = network.TakeShow();
    if (!next) return nullptr;
    network.Shown(next->slot);
    return next->slot;
  }

  const std::thread::id main_ = std::this_thread::get_id();
};

TEST_F(HouseAdNetworkTest, StartsAndAnswersAfterTheDelayOnItsOwnThread) {
  auto network = Open(1, 1.5);
  Heard ready;
  network->Initialize([&] { ready.Note(*network, main_); });
  Heard loaded;
  InterstitialAdPtr advert = ListenedInterstitial(*network, "unit-a", loaded);
  advert->LoadAd(AdRequest{});

  network->AdvanceClock(1.49, true);
  EXPECT_FALSE(network->initialized());
  EXPECT_EQ(ready.count, 0);
  network->AdvanceClock(1.5, true);
  EXPECT_TRUE(network->initialized());
  EXPECT_EQ(ready.count, 1);
  // A request made before the network was ready is answered a delay after it became ready.
  network->AdvanceClock(2.99, true);
  EXPECT_FALSE(advert->IsLoaded());
  EXPECT_EQ(loaded.count, 0);
  network->AdvanceClock(3.0, true);
  EXPECT_TRUE(advert->IsLoaded());
  EXPECT_EQ(loaded.count, 1);
  for (const Heard* heard : {&ready, &loaded}) {
    EXPECT_TRUE(heard->off_main_thread);
    EXPECT_TRUE(heard->on_worker);
  }
}

TEST_F(HouseAdNetworkTest, RequestsBeforeInitialisingWaitForIt) {
  auto network = Open(1, 2);
  Heard loaded;
  InterstitialAdPtr advert = ListenedInterstitial(*network, "unit-a", loaded);
  advert->LoadAd(AdRequest{});
  network->AdvanceClock(60, true);
  EXPECT_FALSE(advert->IsLoaded()) << "nothing is answered before the network is started";
  network->Initialize(nullptr);  // ready at 62, the answer at 64
  network->AdvanceClock(63.9, true);
  EXPECT_FALSE(advert->IsLoaded());
  network->AdvanceClock(64, true);
  EXPECT_TRUE(advert->IsLoaded());
  EXPECT_EQ(loaded.count, 1);
}

struct FillCase {
  double fill;
  int loaded;  // of kRequests
};

TEST_F(HouseAdNetworkTest, FillsItsShareOfRequestsTheSameWayForTheSameSeed) {
  constexpr int kRequests = 40;
  const FillCase cases[] = {{0, 0}, {1, kRequests}};
  for (const FillCase& c : cases) {
    SCOPED_TRACE("fill " + std::to_string(c.fill));
    auto network = Open(c.fill, 0);
    network->Initialize(nullptr);
    Heard heard;
    std::vector<InterstitialAdPtr> adverts;
    for (int i = 0; i < kRequests; ++i) {
      adverts.push_back(ListenedInterstitial(*network, "unit", heard));
      adverts.back()->LoadAd(AdRequest{});
    }
    network->AdvanceClock(0.001, true);
    int loaded = 0;
    for (const InterstitialAdPtr& advert : adverts) loaded += advert->IsLoaded() ? 1 : 0;
    EXPECT_EQ(loaded, c.loaded);
    EXPECT_EQ(heard.count, c.loaded) << "a failed load raises no event";
    const std::string last = network->Requests().back();
    EXPECT_EQ(last, c.loaded ? "unit {} asked loaded" : "unit {} asked failed");
  }

  // A share in between: some of each, and the same ones again with the same seed.
  auto pattern = [&](std::uint64_t seed) {
    auto network = Open(0.5, 0, seed);
    network->Initialize(nullptr);
    std::vector<RewardedAdPtr> adverts;
    for (int i = 0; i < kRequests; ++i) {
      adverts.push_back(network->CreateRewarded("unit"));
      adverts.back()->LoadAd(AdRequest{});
    }
    network->AdvanceClock(1, true);
    std::string filled;
    for (const RewardedAdPtr& advert : adverts) filled += advert->IsLoaded() ? 'x' : '.';
    return filled;
  };
  const std::string first = pattern(7);
  EXPECT_EQ(pattern(7), first);
  EXPECT_NE(first.find('x'), std::string::npos) << first;
  EXPECT_NE(first.find('.'), std::string::npos) << first;
}

// The list the automation reads: unit, extras and what became of each request, in order.
TEST_F(HouseAdNetworkTest, KeepsEveryRequestWithItsExtrasAndWhatBecameOfIt) {
  auto network = Open(1, 1);
  network->Initialize(nullptr);
  network->AdvanceClock(1, true);
  InterstitialAdPtr between = network->CreateInterstitial("vork/between");
  between->LoadAd(NonPersonalised());
  RewardedAdPtr revival = network->CreateRewarded("vork/revival");
  revival->LoadAd(AdRequest{});
  network->AdvanceClock(1.5, true);
  between->Destroy();  // still loading: its answer is dropped
  between = network->CreateInterstitial("vork/between");
  between->LoadAd(NonPersonalised());
  network->AdvanceClock(2, true);
  revival->Show();
  PutOnScreen(*network);
  EXPECT_EQ(network->Requests(), (std::vector<std::string>{
                                     "vork/between {npa=1} asked destroyed",
                                     "vork/revival {} asked loaded shown",
                                     "vork/between {npa=1} asked",
                                 }));
  network->AdvanceClock(2.49, true);
  EXPECT_FALSE(between->IsLoaded());
  network->AdvanceClock(2.5, true);
  EXPECT_TRUE(between->IsLoaded());
  EXPECT_EQ(network->Requests().back(), "vork/between {npa=1} asked loaded");
}

TEST_F(HouseAdNetworkTest, PaysARewardOnceAndOnlyWhenWatchedToTheEnd) {
  auto network = Open(1, 0);
  network->Initialize(nullptr);
  Heard paid;
  auto rewarded = [&] {
    RewardedAdPtr advert = network->CreateRewarded("unit-r");
    advert->AddRewardHandler([&](RewardedAd& sender, const AdReward& reward) {
      EXPECT_EQ(sender.unitId(), "unit-r");
      EXPECT_EQ(reward.amount, 1);
      paid.Note(*network, main_);
    });
    advert->LoadAd(AdRequest{});
    return advert;
  };
  RewardedAdPtr early = rewarded();
  RewardedAdPtr watched = rewarded();
  network->AdvanceClock(0.1, true);

  early->Show();
  AdSlotRef on_screen = PutOnScreen(*network);
  ASSERT_NE(on_screen, nullptr);
  network->Closed(on_screen);
  network->Watched(on_screen);  // too late: it is off the screen
  network->AdvanceClock(0.2, true);
  EXPECT_EQ(paid.count, 0);

  watched->Show();
  on_screen = PutOnScreen(*network);
  network->Watched(on_screen);
  network->Watched(on_screen);
  EXPECT_EQ(paid.count, 0) << "paid on the worker, at the next frame boundary";
  network->AdvanceClock(0.3, true);
  network->Closed(on_screen);
  EXPECT_EQ(paid.count, 1);
  EXPECT_TRUE(paid.on_worker);
  EXPECT_EQ(network->Requests(), (std::vector<std::string>{
                                     "unit-r {} asked loaded shown closed",
                                     "unit-r {} asked loaded shown rewarded closed",
                                 }));
}

TEST_F(HouseAdNetworkTest, ShowsOnlyALoadedAdvertAndEachOnce) {
  auto network = Open(1, 1);
  network->Initialize(nullptr);
  InterstitialAdPtr advert = network->CreateInterstitial("unit");
  advert->Show();  // not loaded
  advert->LoadAd(AdRequest{});
  advert->Show();  // still loading
  EXPECT_FALSE(network->TakeShow().has_value());
  network->AdvanceClock(2, true);
  advert->Show();
  advert->Show();
  EXPECT_FALSE(advert->IsLoaded()) << "an advert asked to show is used up";
  EXPECT_NE(PutOnScreen(*network), nullptr);
  EXPECT_FALSE(network->TakeShow().has_value());
}

// The leaving advert shows itself from its own loaded event, on the worker thread.
TEST_F(HouseAdNetworkTest, AnAdvertCanShowItselfFromItsLoadedEvent) {
  auto network = Open(1, 0);
  network->Initialize(nullptr);
  InterstitialAdPtr advert = network->CreateInterstitial("unit-leave");
  advert->AddLoadedHandler([](InterstitialAd& sender) { sender.Show(); });
  advert->LoadAd(AdRequest{});
  network->AdvanceClock(0.1, true);
  std::optional<AdToShow> next = network->TakeShow();
  ASSERT_TRUE(next.has_value());
  EXPECT_EQ(next->unit, "unit-leave");
  EXPECT_EQ(next->format, AdFormat::kInterstitial);
}

TEST_F(HouseAdNetworkTest, NoEventComesAfterAnAdvertIsDestroyedOrGone) {
  auto network = Open(1, 1);
  network->Initialize(nullptr);
  Heard heard;
  InterstitialAdPtr destroyed = ListenedInterstitial(*network, "unit-a", heard);
  destroyed->LoadAd(AdRequest{});
  InterstitialAdPtr dropped = ListenedInterstitial(*network, "unit-b", heard);
  dropped->LoadAd(AdRequest{});
  destroyed->Destroy();
  dropped.reset();  // the last holder going destroys it
  destroyed->LoadAd(AdRequest{});
  network->AdvanceClock(5, true);
  EXPECT_EQ(heard.count, 0);
  EXPECT_FALSE(destroyed->IsLoaded());
  EXPECT_EQ(network->Requests(),
            (std::vector<std::string>{"unit-a {} asked destroyed", "unit-b {} asked destroyed"}));
}

// The game destroys an advert on the main thread while the worker may be inside one of its
// handlers: Destroy waits for that handler to end.
TEST_F(HouseAdNetworkTest, DestroyingWaitsForAHandlerThatIsRunning) {
  auto network = Open(1, 0);
  network->Initialize(nullptr);
  std::atomic<bool> entered{false};
  std::atomic<bool> release{false};
  std::atomic<bool> destroy_returned{false};
  std::atomic<bool> returned_while_running{false};
  InterstitialAdPtr advert = network->CreateInterstitial("unit");
  advert->AddLoadedHandler([&](InterstitialAd&) {
    entered = true;
    while (!release) std::this_thread::yield();
    if (destroy_returned) returned_while_running = true;
  });
  advert->LoadAd(AdRequest{});
  network->AdvanceClock(0.1, false);  // the worker runs the handler while this thread goes on
  while (!entered) std::this_thread::yield();
  std::thread destroyer([&] {
    advert->Destroy();
    destroy_returned = true;
  });
  // Destroy marks the advert before it waits; only then is the handler let go.
  while (network->Requests().back().find("destroyed") == std::string::npos) {
    std::this_thread::yield();
  }
  release = true;
  destroyer.join();
  EXPECT_FALSE(returned_while_running);
  EXPECT_TRUE(destroy_returned);
}

// Many adverts made, loaded, shown and dropped from several threads while the clock runs:
// nothing is lost or raised twice (and the ThreadSanitizer build sees no race).
TEST_F(HouseAdNetworkTest, ManyThreadsUseItAtOnce) {
  constexpr int kThreads = 4;
  constexpr int kAdverts = 50;
  auto network = Open(1, 0.01);
  network->Initialize(nullptr);
  std::atomic<int> loaded{0};
  std::atomic<bool> done{false};
  std::thread clock([&] {
    for (double now = 0; !done; now += 0.005) {
      network->AdvanceClock(now, false);
      std::this_thread::yield();
    }
  });
  std::vector<std::thread> players;
  for (int t = 0; t < kThreads; ++t) {
    players.emplace_back([&] {
      for (int i = 0; i < kAdverts; ++i) {
        InterstitialAdPtr advert = network->CreateInterstitial("unit");
        std::atomic<bool> heard{false};
        advert->AddLoadedHandler([&](InterstitialAd& sender) {
          EXPECT_FALSE(heard.exchange(true)) << "one loaded event per request";
          ++loaded;
          sender.Show();
        });
        advert->LoadAd(AdRequest{});
        // Asking while the worker answers, as the game's frame step does.
        while (i % 2 == 0 && !heard) (void)advert->IsLoaded();
        if (i % 10 == 0) {
          EXPECT_FALSE(network->Requests().empty());
        }
        advert->Destroy();  // every other one while it may still be loading
      }
    });
  }
  for (std::thread& player : players) player.join();
  done = true;
  clock.join();
  EXPECT_GE(loaded, kThreads * kAdverts / 2);
  EXPECT_LE(loaded, kThreads * kAdverts);
  EXPECT_FALSE(network->TakeShow().has_value()) << "destroyed adverts do not go on screen";
}

}  // namespace
}  // namespace vork
