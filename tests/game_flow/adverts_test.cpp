// The game flow's adverts on the house service: the units they ask for, watching one that has
// not loaded, the reward words, the offer's bookkeeping, and a run's adverts going with it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_flow_fixture.h"
#include "platform/ads/house_adverts_fixture.h"

namespace vork::game_flow_test {
namespace {

using Strings = std::vector<std::string>;

// The game flow with the house adverts filling the given share of requests (percent).
template <int kFillPercent>
class AdvertFlowsFilled : public GameFlowTest {
 protected:
  void Frames(int count = 1) { adverts_.Frames(engine(), count); }
  Strings Requests() { return adverts_.network().Requests(); }
  std::string Showing() {
    SceneObject* status = scene().Find("Advertising");
    return status ? status->GetComponent<HouseAdverts>()->showing().value : "";
  }
  AdvertScreen* Screen() {
    SceneObject* canvas = scene().Find("advertCanvas");
    return canvas ? canvas->GetComponent<AdvertScreen>() : nullptr;
  }
  /// The advert on screen has played to its end, as a script can make it.
  void PlayOut() {
    ASSERT_NE(Screen(), nullptr);
    ASSERT_TRUE(AdvertScreen::StaticType().FindField("secondsLeft")->set(*Screen(), Value(0.f)));
  }

  ScopedHouseAdverts adverts_{{.fill = kFillPercent / 100.0, .delay = 0, .seed = 1}};
};
using AdvertFlows = AdvertFlowsFilled<100>;
using UnfilledAdvertFlows = AdvertFlowsFilled<0>;

TEST_F(AdvertFlows, EachAdvertAsksForItsPrefixItsSceneTextAndItsSuffix) {
  flow().fef1 = "one";
  flow().fef2 = "two";
  flow().fef3 = "three";
  flow().fef4 = "four";
  Write(store(), keys::kWatchAdNow, 1);
  StartRun();
  Frames();
  EXPECT_EQ(Requests(), (Strings{"vork/leaving/one/interstitial {} asked loaded shown",
                                 "vork/between-levels/two/interstitial {} asked loaded",
                                 "vork/revival/four/rewarded {} asked loaded",
                                 "vork/more-points/three/rewarded {} asked loaded"}));
}

// Without an advert to show, the watch controls change nothing and their panels stay open.
TEST_F(UnfilledAdvertFlows, WatchingAnAdvertThatHasNotLoadedDoesNothing) {
  StartRun();
  flow().WatchAdRespawn();
  flow().WatchAdMorePoints();
  EXPECT_EQ(flow().isAD, 0) << "still loading";
  Frames();
  flow().WatchAdMorePoints();
  EXPECT_EQ(flow().isAD, 0) << "failed to load";
  KillAll();
  ASSERT_TRUE(Shown(flow().morePointWatch));
  flow().DamagePlayer(100000);
  ASSERT_TRUE(Shown(flow().gameOverPrompt));
  flow().WatchAdRespawn();
  Frames(2);
  EXPECT_EQ(flow().isAD, 0);
  EXPECT_EQ(Showing(), "");
  EXPECT_TRUE(Shown(flow().gameOverPrompt));
  EXPECT_TRUE(Shown(flow().morePointWatch));
}

// The service's thread raises only the word; the revival itself comes with the frame step.
TEST_F(AdvertFlows, ARewardRaisesItsWordAndTheFrameStepActsOnIt) {
  StartRun();
  Frames();
  flow().DamagePlayer(100000);
  flow().WatchAdRespawn();
  EXPECT_EQ(flow().isAD, 1);
  Frames();
  PlayOut();
  Frames();
  EXPECT_EQ(flow().ad1, 0) << "paid at the next frame boundary";
  adverts_.service().AtFrameBoundary(engine());
  EXPECT_EQ(flow().ad1, 1);
  EXPECT_TRUE(flow().vorkDead) << "nothing of the game changed on the service's thread";
  engine().Frame(1.0 / 60);
  EXPECT_EQ(flow().ad1, 0);
  EXPECT_EQ(flow().isAD, 0);
  EXPECT_FALSE(flow().vorkDead);
}

TEST_F(AdvertFlows, DecliningAndClaimingMoveTheOfferOn) {
  StartRun();
  Frames();
  KillAll();
  ASSERT_TRUE(Shown(flow().morePointWatch));
  flow().NoWatchAd2();
  EXPECT_FALSE(Shown(flow().morePointWatch));
  EXPECT_EQ(Field("pointAdWatched"), "2");

  flow().points = 40;
  flow().morePointsClaim->SetActive(true);
  flow().ClaimedMorePoints();
  EXPECT_EQ(flow().points, 290);
  EXPECT_EQ(TextOf(flow().pointCounter), "290 Points");
  EXPECT_FALSE(Shown(flow().morePointsClaim));
  const Strings requests = Requests();
  ASSERT_EQ(requests.size(), 5u);
  EXPECT_EQ(requests[2], "vork/more-points//rewarded {} asked loaded destroyed");
  EXPECT_EQ(requests[4], "vork/more-points//rewarded {} asked") << "a new one for the next offer";
}

// A new scene is a new run: the old controller's adverts are destroyed and raise nothing more.
TEST_F(AdvertFlows, TheEndOfARunDestroysItsAdverts) {
  StartRun();
  Reload();
  Frames(3);
  EXPECT_EQ(Requests(), (Strings{"vork/between-levels//interstitial {} asked destroyed",
                                 "vork/revival//rewarded {} asked destroyed",
                                 "vork/more-points//rewarded {} asked destroyed"}));
}

}  // namespace
}  // namespace vork::game_flow_test
