// The game flow's start-up and its frame step: the settings it restores, the break countdown,
// regeneration, invulnerability, the reward hand-off and the pause.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game_flow_fixture.h"

namespace vork::game_flow_test {
namespace {

using GameFlowStartUp = GameFlowTest;

TEST_F(GameFlowStartUp, AFreshInstallationStoresTheDefaultsAndShowsEverything) {
  StartUp();

  EXPECT_EQ(Read(store(), keys::kDespawnT), 2);
  EXPECT_EQ(Read(store(), keys::kVolumeT), 1.0f);
  EXPECT_EQ(flow().timeToDespawn, 2);
  EXPECT_EQ(SliderValue(flow().DespawnSlider), 2);
  EXPECT_EQ(SliderValue(flow().VolumeSlider), 1);
  EXPECT_EQ(TextOf(flow().despawnText), "*2min*");
  // The store keeps these flags inverted, so a key that was never written leaves its part of the
  // display shown.
  EXPECT_TRUE(flow().showHp);
  EXPECT_TRUE(flow().showPoints);
  EXPECT_TRUE(flow().showEnemies);
  EXPECT_TRUE(IsToggleOn(flow().showHpCheck));
  EXPECT_TRUE(IsToggleOn(flow().showPointsCheck));
  EXPECT_TRUE(IsToggleOn(flow().showEnemiesCheck));
  // The consent rules do not apply on this machine, so the adverts start at once.
  EXPECT_EQ(Read(store(), keys::kConsentIsSet), 1);
  EXPECT_TRUE(flow().initDone);
}

TEST_F(GameFlowStartUp, TheRunStartsFromItsOwnValuesAndTheMapsVeryList) {
  // Every value set here differs from the one expected below, so a start-up that left one alone
  // would fail its check.
  flow().vorkHp = 3;
  flow().currentLevel = 9;
  flow().multiplier = 8;
  creature().speed = 1;
  engine().time().SetTimeScale(0.5f);
  StartUp();

  EXPECT_EQ(flow().vorkHp, 100);
  EXPECT_EQ(flow().vorkHpTotal, 100);
  EXPECT_EQ(flow().currentLevel, 0);
  EXPECT_EQ(flow().multiplier, 1);
  EXPECT_EQ(creature().speed, 5);
  EXPECT_EQ(engine().time().timeScale(), 1);
  EXPECT_EQ(engine().time().targetFrameRate(), 60);
  EXPECT_EQ(TextOf(flow().hpText), "100%");
  EXPECT_EQ(TextOf(flow().levelCounter), "LEVEL - 0");
  EXPECT_EQ(TextOf(flow().npcCounter1), "");
  EXPECT_EQ(flow().spawnPositions, map().spawnablePos);
}

TEST_F(GameFlowStartUp, StoredSettingsComeBack) {
  Write(store(), keys::kDespawnT, 5);
  Write(store(), keys::kVolumeT, 0.25f);
  // A stored 1 means hidden. The key for the points is left unwritten, which is why only
  // showPoints comes back true.
  Write(store(), keys::kShowHpT, 1);
  Write(store(), keys::kShowEnemiesT, 1);
  StartUp();

  EXPECT_EQ(flow().timeToDespawn, 5);
  EXPECT_EQ(TextOf(flow().despawnText), "*5min*");
  EXPECT_EQ(SliderValue(flow().DespawnSlider), 5);
  EXPECT_EQ(SliderValue(flow().VolumeSlider), 0.25f);
  EXPECT_EQ(Read(store(), keys::kVolumeT), 0.25f);
  EXPECT_FALSE(flow().showHp);
  EXPECT_TRUE(flow().showPoints);
  EXPECT_FALSE(flow().showEnemies);
  EXPECT_FALSE(IsToggleOn(flow().showHpCheck));
  EXPECT_TRUE(IsToggleOn(flow().showPointsCheck));
  EXPECT_FALSE(IsToggleOn(flow().showEnemiesCheck));
}

TEST_F(GameFlowStartUp, AFinishedRunAsksForTheLeavingAdvertOnce) {
  flow().fef1 = "leave";
  // Start-up clears this request as it acts on it, so a later start-up does not ask again.
  Write(store(), keys::kWatchAdNow, 1);
  StartUp();

  EXPECT_EQ(Read(store(), keys::kWatchAdNow), 0);
  EXPECT_NE(Field("interstitial").find("leave"), std::string::npos) << Field("interstitial");
}

using GameFlowBreak = GameFlowTest;

// The 30-second break, counted from the frame after the level ends, then the change log for
// 5 seconds, then the next level.
TEST_F(GameFlowBreak, CountsDownThenShowsTheChangeLogThenTheNextLevel) {
  StartRun();
  ASSERT_EQ(flow().npcs.size(), 25u);
  KillAll();
  ASSERT_TRUE(flow().inTimeOut);

  std::vector<std::string> countdown;
  // At 60 frames per second 2000 frames are about 33 seconds, longer than the break, so a break
  // that never ends fails the check below instead of looping forever.
  for (int frame = 0; frame < 2000 && flow().inTimeOut; ++frame) {
    Step();
    countdown.push_back(TextOf(flow().timeOutTimer));
  }
  ASSERT_FALSE(flow().inTimeOut);
  // One frame has already gone by, and the part of a second that is left is dropped: 29.98 shows
  // as 0:29.
  EXPECT_EQ(countdown.front(), "0:29");
  EXPECT_EQ(countdown.back(), "0:00");
  // The break ends on the very frame that shows 0:00. A label that stayed at zero through a last
  // second would be counted about sixty times.
  EXPECT_EQ(std::count(countdown.begin(), countdown.end(), "0:00"), 1);
  // Seconds below ten carry no leading zero, unlike the final 0:00.
  EXPECT_NE(std::find(countdown.begin(), countdown.end(), "0:9"), countdown.end());
  // The frame that shows 0:00 opens the change log.
  EXPECT_TRUE(Shown(flow().changeLogStuff));
  EXPECT_FALSE(Shown(flow().timeOutStuff));
  EXPECT_EQ(TextOf(flow().changeLogLevel), "LEVEL - 1");
  // The personnel line, then Normal's five growth picks.
  const std::string log = TextOf(flow().changeLog);
  EXPECT_TRUE(log.starts_with("Personnel Count 25 >> 41\n")) << log;
  // Each line ends with a line break: one for the personnel count and five for the picks make six.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 6) << log;
  // The next level's staff appear only when the change log closes, so an empty list is what the
  // wait below starts from.
  EXPECT_TRUE(flow().npcs.empty());

  // Five seconds are 300 frames; the bounds allow one frame either way for rounding in the summed
  // frame times.
  const int waited = StepUntil([&] { return !flow().npcs.empty(); }, 400);
  EXPECT_GE(waited, 299);
  EXPECT_LE(waited, 301);
  EXPECT_EQ(flow().npcs.size(), 41u);
  EXPECT_FALSE(Shown(flow().changeLogStuff));
  EXPECT_TRUE(Shown(flow().counterStuff));
  EXPECT_NE(TextOf(flow().npcCounter1), "");
  EXPECT_EQ(TextOf(flow().levelCounter), "LEVEL - 1");
}

TEST_F(GameFlowBreak, TimeScaleZeroFreezesTheBreakTheRunClockAndRegeneration) {
  StartRun();
  Step(30);
  KillAll();
  flow().vorkHp = 50;
  flow().hpRegenerationPerSecond = 10;
  Step(20);
  const std::string label = TextOf(flow().timeOutTimer);
  const float left = flow().timerTillNextLevel;
  const float clock = flow().timerTotal;
  const float regeneration = flow().regenerationTimer;
  // The timer must already be running, or finding it unchanged after the pause would prove
  // nothing.
  ASSERT_GT(regeneration, 0);

  flow().ClickedSettingsIcon();
  // Ten seconds' worth of frames still run while the menu is open; only the game time they add up
  // stands still.
  Step(600);
  EXPECT_EQ(TextOf(flow().timeOutTimer), label);
  EXPECT_EQ(flow().timerTillNextLevel, left);
  EXPECT_EQ(flow().timerTotal, clock);
  EXPECT_EQ(flow().regenerationTimer, regeneration);
  EXPECT_EQ(flow().vorkHp, 50);

  flow().ReturnFromSettingsIcon();
  // A single frame is enough to move both clocks once time runs again.
  Step();
  EXPECT_LT(flow().timerTillNextLevel, left);
  EXPECT_GT(flow().timerTotal, clock);
}

using GameFlowRegeneration = GameFlowTest;

// The speed is the number of ticks per second, and each tick adds the whole
// hpRegenerationPerSecond. At speed 2 a tick comes every 0.5 s, or 30 frames, so 50 becomes 60
// after 30 frames and 70 after 60. The sum is capped at vorkHpTotal, so 95 ends at 100 and not at
// 105.
TEST_F(GameFlowRegeneration, TicksEveryThirtyFramesAtSpeedTwoUpToTheMaximum) {
  struct Case {
    const char* name;
    float hp;
    bool dead;
    int frames;
    float expected_hp;
  };
  const Case cases[] = {
      {"one frame short of a tick", 50, false, 29, 50},
      {"the first tick", 50, false, 30, 60},
      {"the second tick", 50, false, 60, 70},
      {"a tick past the maximum stops at it", 95, false, 30, 100},
      {"at full health nothing happens", 100, false, 60, 100},
      {"dead: no regeneration", 50, true, 90, 50},
  };
  // The cases share one start-up, so each must set every field that regeneration reads.
  StartUp();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    flow().vorkHp = c.hp;
    flow().vorkHpTotal = 100;
    flow().vorkDead = c.dead;
    flow().hpRegenerationSpeed = 2;
    flow().hpRegenerationPerSecond = 10;
    // Time left over from one case would bring the next tick forward: after the 29 frames of the
    // first case, the second would tick on its first frame.
    flow().regenerationTimer = 0;
    Step(c.frames);
    EXPECT_EQ(flow().vorkHp, c.expected_hp);
    // At full health or when dead the timer does not run at all, so no part of a tick is saved up
    // for later.
    if (c.hp == 100 || c.dead) {
      EXPECT_EQ(flow().regenerationTimer, 0);
    }
  }
}

TEST_F(GameFlowRegeneration, ATickRedrawsTheHealthBar) {
  StartUp();
  flow().vorkHp = 50;
  // Draws the bar at 50 first, so the 60% below can only come from the tick's own redraw.
  flow().UpdateHpBar();
  flow().hpRegenerationSpeed = 2;
  flow().hpRegenerationPerSecond = 10;
  Step(30);
  EXPECT_EQ(TextOf(flow().hpText), "60%");
}

using GameFlowInvulnerability = GameFlowTest;

TEST_F(GameFlowInvulnerability, TheHealthLabelCountsDownThenShowsThePercentageAgain) {
  StartUp();
  flow().ResurrectVork();
  ASSERT_TRUE(flow().isImmortal);

  Step();
  EXPECT_EQ(TextOf(flow().hpText), "Invulnerable 0:14");
  Step(329);  // 5.5 s in
  // 330 frames are 5.5 s. Out of 15 s that leaves 9.5, shown as 9 with the fraction dropped.
  EXPECT_EQ(TextOf(flow().hpText), "Invulnerable 0:9");
  const int frames = StepUntil([&] { return !flow().isImmortal; }, 1000);
  EXPECT_LT(frames, 1000);
  // The timer is set to exactly zero at the end, with no small remainder from the last frame.
  EXPECT_EQ(flow().immortalityTimer, 0);
  EXPECT_EQ(TextOf(flow().hpText), "100%");
}

using GameFlowRewards = GameFlowTest;

TEST_F(GameFlowRewards, TheRevivalGoesFirstAndThePointsWaitForTheNextAdvert) {
  StartUp();
  flow().vorkHp = 0;
  flow().vorkDead = true;
  // isAD stands for one started advert and pays for one reward; ad1 is the waiting revival and ad2
  // the waiting points. With both waiting, the revival takes the advert.
  flow().isAD = 1;
  flow().ad1 = 1;
  flow().ad2 = 1;
  Step();

  EXPECT_FALSE(flow().vorkDead);
  EXPECT_EQ(flow().vorkHp, flow().vorkHpTotal);
  EXPECT_TRUE(flow().isImmortal);
  EXPECT_EQ(Field("resurrectedAdWatched"), "1");
  EXPECT_EQ(flow().isAD, 0);
  EXPECT_EQ(flow().ad1, 0);
  EXPECT_EQ(flow().ad2, 1);
  // With isAD used up, ad2 stays pending however many frames pass.
  Step(10);
  EXPECT_EQ(flow().ad2, 1);
  EXPECT_FALSE(Shown(flow().morePointsClaim));

  // The watch button is shown first, so finding it hidden afterwards means the reward hid it.
  flow().morePointWatch->SetActive(true);
  flow().isAD = 1;
  Step();
  EXPECT_EQ(flow().ad2, 0);
  EXPECT_EQ(flow().isAD, 0);
  EXPECT_TRUE(Shown(flow().morePointsClaim));
  EXPECT_FALSE(Shown(flow().morePointWatch));
  EXPECT_EQ(Field("pointAdWatched"), "5");
  // Still 1: the second advert paid for the points and did not count as another revival.
  EXPECT_EQ(Field("resurrectedAdWatched"), "1");
}

TEST_F(GameFlowRewards, ARewardWithoutAStartedAdvertWaits) {
  StartUp();
  // Only the reward is set and isAD is not, so the frame step must neither pay it nor drop it.
  flow().ad1 = 1;
  Step(10);
  EXPECT_EQ(flow().ad1, 1);
  EXPECT_EQ(Field("resurrectedAdWatched"), "0");
}

}  // namespace
}  // namespace vork::game_flow_test
