// The shop between levels: purchases, prices and the labels that show them.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "game_flow_fixture.h"

namespace vork::game_flow_test {
namespace {

// The fixture's starting prices of health, regeneration and speed.
constexpr std::int32_t kHpPrice = 15;
constexpr std::int32_t kRegenPrice = 20;
constexpr std::int32_t kSpeedPrice = 30;

// SetUp can be called again by hand: the purchase table does so after Reload, since a purchase
// raises prices and stats for the rest of the run and each case needs the starting ones.
class GameFlowBuying : public GameFlowTest {
 protected:
  /// Normal chosen, its first level cleared: the break, with the shop's button showing.
  void SetUp() override {
    StartRun();
    KillAll();
  }
  // The list must hold at least three entries, as the indices are not checked. Price and stat
  // labels share one order: health, regeneration, speed.
  std::array<std::string, 3> Labels(const std::vector<ObjectRef>& labels) {
    return {TextOf(labels[0]), TextOf(labels[1]), TextOf(labels[2])};
  }
};

// One attempt to buy: the points held before it and what the shop and the creature must show after
// it. A refused attempt lists the starting values again, so a change to any of them fails.
struct PurchaseCase {
  const char* what;
  void (MainScript::*buy)();
  std::int32_t points;
  bool bought;
  std::int32_t points_after;
  std::array<std::int32_t, 3> prices_after;
  float total_after, regeneration_after, speed_after;
  // Each text is the present value and the one the next purchase would show. Regeneration is
  // worked from the rounded figure: after one purchase the rate is 1.32, the label reads 1.3, and
  // 1.3 × 1.1 gives 1.43, where the exact rate would give 1.452.
  std::array<const char*, 3> stats_after;
};

// Health and regeneration are bought with exactly their price, so equality must be enough, and
// each of the three is refused one point short: 14 points against a price of 15 stay 14.
TEST_F(GameFlowBuying, APurchaseTakesItsPriceRaisesItAndRedrawsTheShop) {
  const PurchaseCase cases[] = {
      {"health with points equal to the price",
       &MainScript::BuyHp,
       kHpPrice,
       true,
       0,
       {kHpPrice + 1, kRegenPrice, kSpeedPrice},
       160,
       1.2f,
       5,
       {"160 >> 170", "1.2 >> 1.32", "5 >> 5.25"}},
      {"health one point short",
       &MainScript::BuyHp,
       kHpPrice - 1,
       false,
       kHpPrice - 1,
       {kHpPrice, kRegenPrice, kSpeedPrice},
       150,
       1.2f,
       5,
       {"150 >> 160", "1.2 >> 1.32", "5 >> 5.25"}},
      {"regeneration with points equal to the price",
       &MainScript::BuyRegen,
       kRegenPrice,
       true,
       0,
       {kHpPrice, kRegenPrice + 2, kSpeedPrice},
       150,
       1.2f * 1.1f,
       5,
       {"150 >> 160", "1.3 >> 1.43", "5 >> 5.25"}},
      {"regeneration one point short",
       &MainScript::BuyRegen,
       kRegenPrice - 1,
       false,
       kRegenPrice - 1,
       {kHpPrice, kRegenPrice, kSpeedPrice},
       150,
       1.2f,
       5,
       {"150 >> 160", "1.2 >> 1.32", "5 >> 5.25"}},
      {"speed with points to spare",
       &MainScript::BuySpeed,
       kSpeedPrice + 7,
       true,
       7,
       {kHpPrice, kRegenPrice, kSpeedPrice + 5},
       150,
       1.2f,
       5.25f,
       {"150 >> 160", "1.2 >> 1.32", "5.25 >> 5.5"}},
      {"speed one point short",
       &MainScript::BuySpeed,
       kSpeedPrice - 1,
       false,
       kSpeedPrice - 1,
       {kHpPrice, kRegenPrice, kSpeedPrice},
       150,
       1.2f,
       5,
       {"150 >> 160", "1.2 >> 1.32", "5 >> 5.25"}},
  };
  for (const PurchaseCase& c : cases) {
    SCOPED_TRACE(c.what);
    Reload();
    SetUp();
    flow().OpenShop();
    flow().points = c.points;
    flow().PointsUpdate();
    // Saved after PointsUpdate, as the points were set directly. A refused purchase must leave
    // this very text, while a successful one writes the points that remain.
    const std::string points_text = TextOf(flow().pointCounter);
    const float health = flow().vorkHp;
    (flow().*c.buy)();

    EXPECT_EQ(flow().points, c.points_after);
    EXPECT_EQ(TextOf(flow().pointCounter),
              c.bought ? std::to_string(flow().points) + " Points" : points_text);
    EXPECT_EQ(flow().buyPrices,
              std::vector<std::int32_t>(c.prices_after.begin(), c.prices_after.end()));
    EXPECT_EQ(Labels(flow().buyPriceCounter),
              (std::array<std::string, 3>{std::to_string(c.prices_after[0]) + " PTS",
                                          std::to_string(c.prices_after[1]) + " PTS",
                                          std::to_string(c.prices_after[2]) + " PTS"}));
    EXPECT_EQ(flow().vorkHpTotal, c.total_after);
    EXPECT_EQ(flow().vorkHp, health) << "a purchase heals nothing";
    // This is an exact comparison: the table multiplies 1.2f by 1.1f in single precision, and a
    // rate grown in another precision could differ in the last bit.
    EXPECT_EQ(flow().hpRegenerationSpeed, c.regeneration_after);
    EXPECT_EQ(flow().speed, c.speed_after);
    EXPECT_EQ(creature().speed, c.speed_after) << "the creature walks at the new speed at once";
    EXPECT_EQ(Labels(flow().buyStatCounter),
              (std::array<std::string, 3>{c.stats_after[0], c.stats_after[1], c.stats_after[2]}));
  }
}

TEST_F(GameFlowBuying, PricesGrowByTheirStepWithEveryPurchase) {
  // Far more than the purchases cost, so none is refused. They are made without opening the shop,
  // which buying does not need.
  flow().points = 1000;
  for (int i = 0; i < 3; ++i) flow().BuyHp();
  // The price rises between purchases: 15 + 16 + 17 = 48, which is three times 15 plus the steps 0
  // + 1 + 2, leaving 952 points.
  EXPECT_EQ(flow().points, 1000 - (3 * kHpPrice + 3));
  EXPECT_EQ(flow().vorkHpTotal, 180);
  EXPECT_EQ(flow().buyPrices[0], kHpPrice + 3);

  flow().points = 1000;
  for (int i = 0; i < 2; ++i) flow().BuySpeed();
  EXPECT_EQ(flow().points, 1000 - (2 * kSpeedPrice + 5));
  EXPECT_EQ(flow().speed, 5.5f);
  EXPECT_EQ(creature().speed, 5.5f);

  // 1.2 × 1.1 × 1.1 in single precision, each purchase on the exact rate.
  flow().points = 1000;
  for (int i = 0; i < 2; ++i) flow().BuyRegen();
  EXPECT_EQ(flow().points, 1000 - (2 * kRegenPrice + 2));
  EXPECT_EQ(flow().hpRegenerationSpeed, 1.2f * 1.1f * 1.1f);
  EXPECT_EQ(TextOf(flow().buyStatCounter[1]), "1.4 >> 1.54");
}

TEST_F(GameFlowBuying, TheCreatureHealsUpToARaisedMaximumByRegenerating) {
  flow().points = kHpPrice;
  flow().BuyHp();
  EXPECT_EQ(TextOf(flow().hpText), "100%") << "the purchase does not redraw the bar";
  // The limit is 3600 frames, a minute of play; the check on the returned count tells reaching 160
  // from running out of frames.
  const int frames = StepUntil([&] { return flow().vorkHp == 160; }, 60 * 60);
  EXPECT_LT(frames, 60 * 60);
  EXPECT_EQ(TextOf(flow().hpText), "100%");
  Step(120);
  EXPECT_EQ(flow().vorkHp, 160);
}

TEST_F(GameFlowBuying, TheShopOpensFromTheBreaksButtonAndClosesBackToIt) {
  ASSERT_TRUE(Shown(flow().evolveButton));
  ASSERT_FALSE(Shown(flow().shopStuff));
  flow().OpenShop();
  EXPECT_FALSE(Shown(flow().evolveButton));
  EXPECT_TRUE(Shown(flow().shopStuff));
  const float left = flow().timerTillNextLevel;
  Step(60);
  EXPECT_LT(flow().timerTillNextLevel, left - 0.9f) << "the break goes on while shopping";
  flow().CloseShop();
  EXPECT_TRUE(Shown(flow().evolveButton));
  EXPECT_FALSE(Shown(flow().shopStuff));

  flow().OpenShop();
  // The shop is left open here, so the end of the break has to hide it without a call to
  // CloseShop.
  StepUntil([&] { return !flow().inTimeOut; }, 60 * 31);
  EXPECT_FALSE(Shown(flow().shopStuff)) << "the break's end closes the shop";
}

// The labels follow the difficulty chosen on the start menu.
TEST_F(GameFlowBuying, TheFirstLookAtTheShopShowsTheChosenDifficulty) {
  const struct {
    void (MainScript::*choose)();
    const char* health;
    const char* regeneration;
    const char* after_one;  // regeneration after one purchase
  } cases[] = {{&MainScript::PlayEasy, "200 >> 210", "2 >> 2.2", "2.2 >> 2.42"},
               {&MainScript::PlayNormal, "150 >> 160", "1.2 >> 1.32", "1.3 >> 1.43"},
               {&MainScript::PlayHard, "100 >> 110", "1 >> 1.1", "1.1 >> 1.21"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.health);
    Reload();
    StartUp();
    (flow().*c.choose)();
    EXPECT_EQ(TextOf(flow().buyStatCounter[0]), c.health);
    EXPECT_EQ(TextOf(flow().buyStatCounter[1]), c.regeneration);
    // Twenty points pay for one regeneration purchase on each of the three difficulties.
    flow().points = kRegenPrice;
    flow().BuyRegen();
    EXPECT_EQ(TextOf(flow().buyStatCounter[1]), c.after_one);
  }
}

}  // namespace
}  // namespace vork::game_flow_test
