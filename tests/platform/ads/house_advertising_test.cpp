// The house advertising service in a scene: an advert asked to show goes on screen at the next
// frame boundary on a canvas over the game's, holds the game still and takes its pointers,
// counts real time, and leaves when closed, destroyed or replaced with its scene.

#include "platform/ads/house_advertising.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/house_adverts_fixture.h"
#include "platform/ui/ui_test_scene.h"

namespace vork {
namespace {

using Strings = std::vector<std::string>;

// Puts a counting game button under the place where adverts appear and starts the network, so each
// test can tell whether a tap reached the game or was taken by the advert. The helpers look the
// advert up by object name every time, because its canvas exists only while it is on screen.
class HouseAdvertisingTest : public ui_test::UiTest {
 protected:
  HouseAdvertisingTest() {
    // Covers x 540 to 740 and y 260 to 460, so a tap at (640, 360) lands in its middle.
    game_button_ = &MakeButton("gameButton", {540, 260, 200, 200}, &game_presses_);
    // Requests wait until the network is started; without this no advert would ever load.
    adverts_.network().Initialize(nullptr);
  }

  void Frames(int count = 1) { adverts_.Frames(engine(), count); }
  // Sixty frames to the second. Adding a half rounds to the nearest frame, so a product just under
  // a whole number does not lose one: 9.5 s gives 570 frames.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }

  /// Loaded by the next frame boundary (the network answers at once).
  InterstitialAdPtr LoadedInterstitial(const std::string& unit) {
    InterstitialAdPtr advert = Advertising().CreateInterstitial(unit);
    advert->LoadAd(AdRequest{});
    Frames();
    EXPECT_TRUE(advert->IsLoaded());
    return advert;
  }
  RewardedAdPtr LoadedRewarded(const std::string& unit) {
    RewardedAdPtr advert = Advertising().CreateRewarded(unit);
    // Runs on the network's worker thread, so it touches only atomics. The off-worker flag is set
    // but never cleared, and one check at the end of a test covers all its rewards.
    advert->AddRewardHandler([this](RewardedAd&, const AdReward&) {
      ++rewards_;
      if (std::this_thread::get_id() != adverts_.network().worker_thread()) off_worker_ = true;
    });
    advert->LoadAd(AdRequest{});
    Frames();
    EXPECT_TRUE(advert->IsLoaded());
    return advert;
  }

  SceneObject* AdvertCanvas() { return scene().Find("advertCanvas"); }
  // Null when no advert is on screen, which is how tests check that one has appeared.
  AdvertScreen* Screen() {
    SceneObject* canvas = AdvertCanvas();
    return canvas ? canvas->GetComponent<AdvertScreen>() : nullptr;
  }
  // Only for use while an advert shows, since the lookup is not checked for null.
  std::string Countdown() { return scene().Find("advertCountdown")->GetComponent<Label>()->text; }
  std::string Showing() {
    HouseAdverts* status = scene().Find(HouseAdverts::kObjectName)->GetComponent<HouseAdverts>();
    return status->showing().value;
  }
  // A failed assertion here leaves only this helper; the calling test runs on.
  void TapClose() {
    std::optional<UiBox> box = RectOf(*scene().Find("advertCloseButton")).ScreenBox();
    ASSERT_TRUE(box.has_value());
    TapAt(box->x + box->width / 2, box->y + box->height / 2);
  }

  ScopedHouseAdverts adverts_;
  Button* game_button_ = nullptr;
  int game_presses_ = 0;
  std::atomic<int> rewards_{0};
  std::atomic<bool> off_worker_{false};
};

TEST_F(HouseAdvertisingTest, AnInterstitialCoversTheGameHoldsItStillAndClosesAfterItsLockout) {
  // Half speed, so that restoring the earlier scale can be told apart from resetting it to 1.
  engine().time().SetTimeScale(0.5f);
  InterstitialAdPtr advert = LoadedInterstitial("unit-mid");
  advert->Show();
  EXPECT_EQ(AdvertCanvas(), nullptr) << "it goes on screen at the next frame boundary";
  Frames();
  ASSERT_NE(Screen(), nullptr);
  EXPECT_EQ(Showing(), "unit-mid");
  EXPECT_EQ(engine().time().timeScale(), 0);
  EXPECT_EQ(Countdown(), "Advert \u00b7 5");
  const double game_time = engine().time().time();

  TapAt(640, 360);  // on the game's button, under the advert
  EXPECT_EQ(game_presses_, 0);
  TapClose();  // too early: the control is not yet live
  // Calling the screen directly meets the same lockout as the control. The tap and this call leave
  // a single log line between them.
  Screen()->Close();
  EXPECT_EQ(ErrorLogLines(),
            Strings{"AdvertScreen: the advert \"unit-mid\" cannot be closed for another 5 s"});
  // The countdown runs on real time although the game's scale is 0: 5 becomes 4 after one second,
  // and the number is gone after four more.
  Seconds(1);
  EXPECT_EQ(Countdown(), "Advert \u00b7 4");
  Seconds(4);
  EXPECT_EQ(Countdown(), "Advert");
  EXPECT_EQ(engine().time().time(), game_time) << "the game stood still behind it";

  TapClose();
  Frames();
  EXPECT_EQ(AdvertCanvas(), nullptr);
  EXPECT_EQ(Showing(), "");
  EXPECT_EQ(engine().time().timeScale(), 0.5f) << "the game runs as it did before";
  TapAt(640, 360);
  EXPECT_EQ(game_presses_, 1);
  EXPECT_EQ(adverts_.network().Requests(), Strings{"unit-mid {} asked loaded shown closed"});
}

struct RewardCase {
  const char* what;
  float watched;  // (s of real time) before the close control is pressed
  int rewards;
  // The seconds left are rounded up: 9.5 s watched of 10 leaves 0.5, shown as 1.
  const char* countdown;  // just before the close
  const char* story;
};

TEST_F(HouseAdvertisingTest, ARewardedAdvertPaysOnTheWorkerOnlyWhenPlayedToTheEnd) {
  const RewardCase cases[] = {
      {"closed at once", 0, 0, "Reward in 10", "unit-r {} asked loaded shown closed"},
      {"closed a moment early", 9.5f, 0, "Reward in 1", "unit-r {} asked loaded shown closed"},
      {"played to the end", 10.1f, 1, "Reward earned",
       "unit-r {} asked loaded shown rewarded closed"},
  };
  for (const RewardCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case makes its own advert but shares the counter, so it starts again from zero.
    rewards_ = 0;
    RewardedAdPtr advert = LoadedRewarded("unit-r");
    advert->Show();
    Frames();
    ASSERT_NE(Screen(), nullptr);
    Seconds(c.watched);
    EXPECT_EQ(Countdown(), c.countdown);
    // A rewarded advert has no lockout: it closes even at 0 s, at the cost of the reward.
    TapClose();
    // The reward is raised on the worker at a frame boundary, so frames must pass before the count
    // is read.
    Frames(2);
    EXPECT_EQ(AdvertCanvas(), nullptr);
    EXPECT_EQ(rewards_, c.rewards);
    // The network keeps the requests of earlier cases too, so this case's story is the last one.
    EXPECT_EQ(adverts_.network().Requests().back(), c.story);
  }
  EXPECT_FALSE(off_worker_);
}

TEST_F(HouseAdvertisingTest, AnAdvertLeavesTheScreenWhenDestroyedOrWithItsScene) {
  RewardedAdPtr advert = LoadedRewarded("unit-r");
  advert->Show();
  Frames();
  ASSERT_NE(Screen(), nullptr);
  advert->Destroy();
  Frames();
  EXPECT_EQ(AdvertCanvas(), nullptr);
  EXPECT_EQ(engine().time().timeScale(), 1);

  // Assigning drops the first advert, which is already destroyed, so its story gains nothing more.
  advert = LoadedRewarded("unit-r");
  advert->Show();
  Frames();
  ASSERT_NE(Screen(), nullptr);
  engine().scenes().Load(0);
  // Eleven seconds is past the ten a reward needs, so an advert that outlived its scene would have
  // paid by now.
  Seconds(11);  // the scene goes at the end of the first frame, before the advert can pay
  EXPECT_EQ(AdvertCanvas(), nullptr);
  EXPECT_EQ(Showing(), "") << "the new scene has the service's object too";
  EXPECT_EQ(engine().time().timeScale(), 1);
  EXPECT_EQ(rewards_, 0);
  // Only the first story says destroyed: the second advert lost its screen with the scene while
  // the test still held it.
  EXPECT_EQ(adverts_.network().Requests(), (Strings{"unit-r {} asked loaded shown destroyed closed",
                                                    "unit-r {} asked loaded shown closed"}));
}

TEST_F(HouseAdvertisingTest, AnAdvertAskedWhileAnotherShowsWaitsForIt) {
  // Both are loaded before either is shown, because loading steps a frame and would put a waiting
  // advert on screen.
  RewardedAdPtr first = LoadedRewarded("unit-first");
  InterstitialAdPtr second = LoadedInterstitial("unit-second");
  first->Show();
  second->Show();
  Frames(3);
  EXPECT_EQ(Showing(), "unit-first");
  TapClose();
  Frames();
  EXPECT_EQ(Showing(), "unit-second");
  // The hold passes from one advert to the next, so the game does not run between them.
  EXPECT_EQ(engine().time().timeScale(), 0) << "still held by the second advert";
}

TEST_F(HouseAdvertisingTest, ScriptsReadTheRequestsAndCannotChangeThem) {
  InterstitialAdPtr advert = Advertising().CreateInterstitial("unit-a");
  advert->LoadAd(AdRequestBuilder().AddExtra("npa", "1").Build());
  Frames();
  HouseAdverts& status = *scene().Find(HouseAdverts::kObjectName)->GetComponent<HouseAdverts>();
  for (const char* name : {"requests", "showing", "initialized"}) {
    const FieldInfo* field = HouseAdverts::StaticType().FindField(name);
    ASSERT_NE(field, nullptr) << name;
    const Value read = field->get(status);
    // Writing back the value just read is accepted; the writes below, which would change
    // something, are refused and leave the list as it was.
    EXPECT_TRUE(field->set(status, read)) << name << ": what was read is taken back";
  }
  const FieldInfo& requests = *HouseAdverts::StaticType().FindField("requests");
  EXPECT_EQ(FormatValue(requests.get(status)), "[unit-a {npa=1} asked loaded]");
  EXPECT_FALSE(requests.set(status, Value(ValueList{})));
  // The request has been answered, so the network is initialized and false would be a change.
  EXPECT_FALSE(HouseAdverts::StaticType().FindField("initialized")->set(status, Value(false)));
  EXPECT_EQ(FormatValue(requests.get(status)), "[unit-a {npa=1} asked loaded]");
}

}  // namespace
}  // namespace vork
