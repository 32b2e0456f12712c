// The personnel counters and the health bar.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game_flow_fixture.h"

namespace vork::game_flow_test {
namespace {

using GameFlowCounters = GameFlowTest;

// Each kind present takes the next free line, in the order D-Class, Scientist, guard. With no
// Scientist the guards therefore move up to the second line.
TEST_F(GameFlowCounters, OneLinePerKindPresentFilledFromTheTop) {
  struct Case {
    const char* name;
    std::vector<std::string> staff;
    std::array<const char*, 4> labels;
  };
  const Case cases[] = {
      {"no Scientist",
       {"D-Class(Clone)", "vorkGuard(Clone)", "D-Class(Clone)", "vorkGuard(Clone)",
        "D-Class(Clone)"},
       {"D-CLASS: 3", "SITE GUARDS: 2", "", ""}},
      {"one of each",
       {"vorkGuard(Clone)", "scientist(Clone)", "D-Class(Clone)"},
       {"D-CLASS: 1", "SCIENTISTS: 1", "SITE GUARDS: 1", ""}},
      {"Scientists only", {"scientist(Clone)", "scientist(Clone)"}, {"SCIENTISTS: 2", "", "", ""}},
      {"strangers are not counted", {"visitor", "scientist(Clone)"}, {"SCIENTISTS: 1", "", "", ""}},
  };
  StartRun();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    flow().npcs.clear();
    // Bare objects without a VorkScript are enough, since the count goes by object name. Filling
    // the list by hand reports no death, and no case leaves it empty, so the level number stays 0.
    for (const std::string& name : c.staff) flow().npcs.push_back(&scene().CreateObject(name));
    flow().UpdateCounters();
    EXPECT_EQ(TextOf(flow().npcCounter1), c.labels[0]);
    EXPECT_EQ(TextOf(flow().npcCounter2), c.labels[1]);
    EXPECT_EQ(TextOf(flow().npcCounter3), c.labels[2]);
    EXPECT_EQ(TextOf(flow().npcCounter4), c.labels[3]);
    EXPECT_EQ(TextOf(flow().levelCounter), "LEVEL - 0");
  }
}

// The run's start refreshes the counters before it spawns, so they stay empty until a death.
TEST_F(GameFlowCounters, TheFirstLevelShowsNoCountsUntilTheFirstDeath) {
  StartRun();
  EXPECT_EQ(flow().npcs.size(), 25u);
  EXPECT_EQ(TextOf(flow().npcCounter1), "");
  flow().NpcDied(flow().npcs.front().get());
  // The mix of kinds is left open, so only the sum is fixed: 25 spawned less the one reported
  // dead.
  EXPECT_EQ(flow().dClass + flow().scientists + flow().guards, 24);
  EXPECT_NE(TextOf(flow().npcCounter1), "");
}

using GameFlowHpBar = GameFlowTest;

TEST_F(GameFlowHpBar, PercentColourTextAndTint) {
  struct Case {
    float total, hp;
    float percent;
    const char* text;
    float red, green;
    float tint;  // alpha of the red screen
    bool dies;
  };
  // Colours, tint and bar follow the percentage after rounding. Below 50 the green part is percent
  // / 50 and the tint (50 - percent) / 100: 12.5 of 100 rounds to 12, which gives 0.24 and 0.38.
  const Case cases[] = {
      {100, 100, 100, "100%", 0, 1, 0, false},
      {150, 75, 50, "50%", 1, 1, 0, false},
      {150, 37.5f, 25, "25%", 1, 0.5f, 0.25f, false},
      {100, 12.5f, 12, "12%", 1, 0.24f, 0.38f, false},  // a tie goes to the even neighbour
      {100, 13.5f, 14, "14%", 1, 0.28f, 0.36f, false},
      {200, 1.2f, 1, "1%", 1, 0.02f, 0.49f, false},
      {200, 1, 0, "0%", 1, 0, 0.5f, true},  // half a percent is a death
      {150, 0.75f, 0, "0%", 1, 0, 0.5f, true},
      {150, 0, 0, "0%", 1, 0, 0.5f, true},
  };
  StartUp();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hp << " of " << c.total);
    // The cases share one game flow, so a death would carry over. Clearing both marks makes each
    // dying case prove its own death.
    flow().vorkDead = false;
    flow().gameOverStuff->SetActive(false);
    flow().vorkHpTotal = c.total;
    flow().vorkHp = c.hp;
    flow().UpdateHpBar();

    EXPECT_EQ(flow().vorkHpPercentage, c.percent);
    EXPECT_EQ(TextOf(flow().hpText), c.text);
    const Color bar = ColorOf(flow().hpColor);
    EXPECT_NEAR(bar.r, c.red, 1e-6);
    EXPECT_NEAR(bar.g, c.green, 1e-6);
    EXPECT_EQ(bar.b, 0);
    EXPECT_FLOAT_EQ(bar.a, 177.0f / 255.0f);
    const Color tint = ColorOf(flow().aboutToDiePanel);
    EXPECT_EQ(tint.r, 1);
    EXPECT_EQ(tint.g, 0);
    EXPECT_NEAR(tint.a, c.tint, 1e-6);
    // The bar shrinks towards its left end.
    EXPECT_FLOAT_EQ(flow().hpBar->localScale().x, c.percent / 100);
    // Scaling works about the centre, so the bar also moves by half of what it lost. At 25% a bar
    // 100 wide has its centre at -37.5 and a half width of 12.5, which keeps the left end at -50.
    EXPECT_FLOAT_EQ(flow().hpBar->localPosition().x, (c.percent - 100) / 2);
    EXPECT_EQ(flow().vorkDead, c.dies);
    EXPECT_EQ(Shown(flow().gameOverStuff), c.dies);
  }
}

using GameFlowDeath = GameFlowTest;

TEST_F(GameFlowDeath, ADeathInTheFirstLevelShowsTheRunAndOffersARevival) {
  StartRun();
  Step(90);
  flow().vorkHp = 0;
  flow().UpdateHpBar();

  EXPECT_TRUE(creature().isDead);
  EXPECT_TRUE(Shown(flow().gameOverStuff));
  EXPECT_TRUE(Shown(flow().gameOverPrompt));
  EXPECT_FALSE(Shown(flow().gameOverFinal));
  // The 90 frames are 1.5 s of play, yet the time reads 0:0: latestTime takes over the running
  // clock when a level ends, and none has ended.
  EXPECT_EQ(TextOf(flow().timeTook), "Time: 0:0");
  EXPECT_EQ(TextOf(flow().reachedLevelEnd), "Reached Level 0");
  EXPECT_EQ(TextOf(flow().casualtyEnd), "Total Casualties: 0");
  int gathering = 0;
  for (const ObjectRef& member : flow().npcs) {
    if (member->GetComponent<VorkScript>()->goesAroundVork) ++gathering;
  }
  EXPECT_EQ(gathering, 24);  // all but the one that walks up to the creature
}

TEST_F(GameFlowDeath, AfterARevivalTheNextOfferWaitsForALevelEnd) {
  StartRun();
  flow().vorkHp = 0;
  // The death happens inside this call, so no frame has to pass before the revival.
  flow().UpdateHpBar();
  flow().ResurrectVork();
  EXPECT_FALSE(creature().isDead);
  EXPECT_FALSE(Shown(flow().gameOverStuff));
  for (const ObjectRef& member : flow().npcs) {
    EXPECT_FALSE(member->GetComponent<VorkScript>()->goesAroundVork);
  }

  flow().vorkHp = 0;
  flow().UpdateHpBar();
  EXPECT_FALSE(Shown(flow().gameOverPrompt));
  EXPECT_TRUE(Shown(flow().gameOverFinal));

  // Called directly although the final screen offers no revival, so that a third death can follow
  // in the same run. One finished level is then enough to bring the offer back.
  flow().ResurrectVork();
  KillAll();
  flow().vorkHp = 0;
  flow().UpdateHpBar();
  EXPECT_TRUE(Shown(flow().gameOverPrompt));
  EXPECT_EQ(TextOf(flow().reachedLevelEnd), "Reached Level 1");
}

}  // namespace
}  // namespace vork::game_flow_test
