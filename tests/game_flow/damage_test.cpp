// Damage, death, the escort, revival and the end of a run.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game_flow_fixture.h"

namespace vork::game_flow_test {
namespace {

// Helpers for the tests below, which mostly write the game flow's public fields directly and then
// make one call, so that a case doesn't have to be played out frame by frame. The helpers depend
// on state: Die does nothing while the creature is invulnerable, and NextLevel needs the previous
// level's staff to be gone.
class GameFlowDamage : public GameFlowTest {
 protected:
  void Die() { flow().DamagePlayer(100000); }
  /// The break is cut short; then the change log's 5 seconds, until the next level's staff
  /// appear. Returns whether they did.
  bool NextLevel() {
    flow().timerTillNextLevel = 0.001f;
    // At 60 frames a second the 5 seconds take about 300 frames, so 400 leaves a margin, and
    // reaching the limit counts as failure. A list that still held staff would end the wait at
    // once, which is why callers clear the level first.
    return StepUntil([&] { return !flow().npcs.empty(); }, 400) < 400;
  }
  // Counts the members told to gather round the body, checking on the way that each of them has
  // also been told to stay put and not to attack.
  int Gathering() {
    int count = 0;
    for (const ObjectRef& member : flow().npcs) {
      const VorkScript& staff = *member->GetComponent<VorkScript>();
      if (staff.goesAroundVork) {
        EXPECT_TRUE(staff.dontGoAround && staff.dontAttack) << member->name();
        ++count;
      }
    }
    return count;
  }
};

// Death follows the rounded percentage, not the health itself: 11 - 10 leaves 1 of 200, which is
// 0.5%, shows as 0% and kills although vorkHp is still 1. In the invulnerable row the label stays
// at 100% beside a health of 30, because the fields are set behind its back and the ignored hit
// doesn't rewrite it.
TEST_F(GameFlowDamage, TakesTheHealthThatRoundsToZeroPercentAsDeath) {
  struct Case {
    const char* what;
    float total, health;
    std::int32_t by;
    bool immortal;
    float health_after;
    const char* text;  // the health label after
    bool dies;
  };
  const Case cases[] = {
      {"a punch", 150, 150, 15, false, 135, "90%", false},
      {"down to half a percent: a tie that rounds to 0", 200, 11, 10, false, 1, "0%", true},
      {"0.6 percent rounds to 1", 200, 11.2f, 10, false, 1.2f, "1%", false},
      {"more than is left stops at 0", 100, 30, 80, false, 0, "0%", true},
      {"invulnerable", 100, 30, 80, true, 30, "100%", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Some rows kill the creature, so each row needs a fresh scene and run.
    Reload();
    StartRun();
    flow().vorkHpTotal = c.total;
    flow().vorkHp = c.health;
    flow().isImmortal = c.immortal;
    flow().DamagePlayer(c.by);

    // 11.2f - 10 is not exactly 1.2f in floating point, so an exact comparison would fail on that
    // row.
    EXPECT_FLOAT_EQ(flow().vorkHp, c.health_after);
    EXPECT_EQ(TextOf(flow().hpText), c.text);
    EXPECT_EQ(flow().vorkDead, c.dies);
    EXPECT_EQ(creature().isDead, c.dies);
    EXPECT_EQ(Shown(flow().gameOverStuff), c.dies);
  }
}

TEST_F(GameFlowDamage, NegativeDamageIsRefusedAndHealsNothing) {
  // The refusal is logged as an error, so the clean log expected by the fixture has to be waived
  // here.
  expect_clean_log_ = false;
  StartRun();
  flow().vorkHp = 40;
  flow().DamagePlayer(-50);
  EXPECT_EQ(flow().vorkHp, 40);
  ASSERT_EQ(ErrorLogLines().size(), 1u);
  EXPECT_NE(ErrorLogLines()[0].find("-50"), std::string::npos) << ErrorLogLines()[0];
}

TEST_F(GameFlowDamage, TheGameOverPanelShowsTheLastClearedLevelsTimeTheLevelAndTheKills) {
  StartRun();
  flow().timerTotal = 75.4f;
  flow().casualties = 25;
  KillAll();
  Step(600);  // in the break: the run clock goes on, the time shown does not
  Die();
  // 75.4 seconds shows as 1:15. The 600 frames in the break are ten seconds more, so a time read
  // from the running clock would show about 1:25.
  EXPECT_EQ(TextOf(flow().timeTook), "Time: 1:15");
  EXPECT_EQ(TextOf(flow().reachedLevelEnd), "Reached Level 1");
  EXPECT_EQ(TextOf(flow().casualtyEnd), "Total Casualties: 25");
  // In the break no staff member is alive, so there is nobody to escort the body.
  EXPECT_TRUE(flow().npcs.empty());
  EXPECT_TRUE(Shown(flow().gameOverPrompt));
}

TEST_F(GameFlowDamage, AtDeathOneMemberWalksUpAndTheRestGatherUntilTheRevival) {
  StartRun();
  Die();
  // The run starts with 25 staff. The one chosen to walk up is not marked as going around, which
  // leaves 24.
  EXPECT_EQ(Gathering(), 24);

  flow().WatchedAdSuccesfully();
  int still_staying = 0;
  for (const ObjectRef& member : flow().npcs) {
    const VorkScript& staff = *member->GetComponent<VorkScript>();
    EXPECT_FALSE(staff.goesAroundVork || staff.isTheOneTaking || staff.dontAttack)
        << member->name();
    if (staff.dontGoAround) ++still_staying;
  }
  // The one who walked up was told to stay by its walk as well, like the others by theirs.
  EXPECT_EQ(still_staying, 25) << "the revival leaves dontGoAround as it was";
}

TEST_F(GameFlowDamage, ARevivalRestoresFullHealthWhereverTheCreatureWasCarried) {
  StartRun();
  SceneObject& carrier = scene().CreateObject("carrier");
  carrier.SetPosition({3, 0, 4});
  SceneObject& root = creature().object();
  const Vector3 where = root.position();
  // Parenting by hand puts the body in a carrier's hold without running the frames of an escort.
  // The revival must then detach it and keep its world position; losing the carrier's offset would
  // show as a shift of (3, 0, 4).
  root.SetParent(&carrier, true);
  Die();
  ASSERT_TRUE(flow().vorkDead);

  flow().WatchedAdSuccesfully();
  EXPECT_EQ(root.parent(), nullptr);
  EXPECT_EQ(root.position(), where);
  EXPECT_FALSE(flow().vorkDead);
  EXPECT_FALSE(creature().isDead);
  EXPECT_FALSE(Shown(flow().gameOverStuff));
  EXPECT_EQ(flow().vorkHp, flow().vorkHpTotal);
  EXPECT_TRUE(flow().isImmortal);
  EXPECT_EQ(flow().immortalityTimer, 15);
  EXPECT_EQ(TextOf(flow().hpText), "100%");
  EXPECT_EQ(Field("resurrectedAdWatched"), "1");
  EXPECT_EQ(Field("sinceResurrectAd"), "1");
}

TEST_F(GameFlowDamage, DamageDuringTheFifteenSecondsAfterARevivalChangesNothing) {
  StartRun();
  Die();
  flow().WatchedAdSuccesfully();
  // 899 frames, one short of the full 15 seconds, because summed frame times may end the period a
  // frame early or late. The hit after every step would show a gap in the protection at once.
  for (int frame = 0; frame < 15 * 60 - 1; ++frame) {
    Step();
    flow().DamagePlayer(100000);
    ASSERT_EQ(flow().vorkHp, 150) << "frame " << frame;
  }
  EXPECT_TRUE(flow().isImmortal);
  EXPECT_LE(StepUntil([&] { return !flow().isImmortal; }, 10), 2) << "15 s, give or take a frame";
  flow().DamagePlayer(15);
  EXPECT_EQ(flow().vorkHp, 135);
  EXPECT_EQ(TextOf(flow().hpText), "90%");
}

TEST_F(GameFlowDamage, DecliningTheRevivalLeavesTheFinalPanel) {
  StartRun();
  Die();
  ASSERT_TRUE(Shown(flow().gameOverPrompt));
  ASSERT_FALSE(Shown(flow().gameOverFinal));
  flow().NoWatchAd();
  EXPECT_TRUE(Shown(flow().gameOverStuff));
  EXPECT_FALSE(Shown(flow().gameOverPrompt));
  EXPECT_TRUE(Shown(flow().gameOverFinal));
}

// Each revival waits for a further cleared level; after the sixth no death is revived.
TEST_F(GameFlowDamage, TheRevivalIsOfferedAtMostSixTimesARun) {
  StartRun();
  std::vector<bool> offered;
  // The seventh death is the one that must be refused. The order within a round matters: revive,
  // clear the level so that the offer can come again, bring in new staff for the next round to
  // kill, then wait out the invulnerability.
  for (int death = 1; death <= 7; ++death) {
    Die();
    offered.push_back(Shown(flow().gameOverPrompt));
    EXPECT_NE(Shown(flow().gameOverPrompt), Shown(flow().gameOverFinal)) << "death " << death;
    if (!offered.back()) break;
    flow().WatchedAdSuccesfully();
    KillAll();
    ASSERT_TRUE(NextLevel()) << "death " << death;
    // 15 seconds are 900 frames, some already spent in NextLevel. Without this wait the next Die
    // would be ignored and the round would see no new death.
    ASSERT_LT(StepUntil([&] { return !flow().isImmortal; }, 1000), 1000);
  }
  EXPECT_EQ(offered, (std::vector<bool>{true, true, true, true, true, true, false}));
  EXPECT_EQ(Field("resurrectedAdWatched"), "6");
}

struct EndCase {
  const char* what;
  std::int32_t difficulty;
  std::int32_t stored;  // the record before
  std::int32_t level;
  std::int32_t record_after;
  // new_record_after is the gain over the old record, 4 - 2 = 2 and 7 - 0 = 7, or 0 when the
  // record was not beaten.
  std::int32_t new_record_after;
};

TEST_F(GameFlowDamage, EndingTheRunKeepsAHigherLevelAsTheRecordAndReloadsTheScene) {
  const EndCase cases[] = {
      {"Normal, level 4 over 2", 1, 2, 4, 4, 2},
      {"Hard, a first record", 2, 0, 7, 7, 7},
      {"Easy, at the record", 0, 3, 3, 3, 0},
      {"Normal, below the record", 1, 9, 4, 9, 0},
  };
  constexpr std::int32_t kOtherRecords = 50;
  const bool quits[] = {false, true};
  for (const bool quit : quits) {
    for (const EndCase& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (quit ? ", quit" : ", returned to containment"));
      Reload();
      for (std::int32_t i = 0; i < 3; ++i) store().SetInt(keys::TopScoreKeyName(i), kOtherRecords);
      // Must follow the loop, which fills all three records, this one included.
      store().SetInt(keys::TopScoreKeyName(c.difficulty), c.stored);
      // Cleared beforehand so that the 1 read below can only come from this run.
      Write(store(), keys::kWatchAdNow, 0);
      StartUp();
      flow().difficulty = c.difficulty;
      flow().currentLevel = c.level;
      flow().points = 777;  // marks this run's game flow
      quit ? flow().QuitGame() : flow().VorkReturnToContainment();

      for (std::int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(store().GetInt(keys::TopScoreKeyName(i)),
                  i == c.difficulty ? c.record_after : kOtherRecords)
            << "record " << i;
      }
      EXPECT_EQ(Read(store(), keys::kNewRecord), c.new_record_after);
      EXPECT_EQ(Read(store(), keys::kWatchAdNow), 1);
      EXPECT_EQ(flow().points, 777) << "the reload waits for the end of the frame";
      Step();
      EXPECT_EQ(flow().points, 0) << "a fresh game flow";
      EXPECT_FALSE(flow().hasStarted);
    }
  }
}

TEST_F(GameFlowDamage, ARunEndedAtLevelZeroWritesNoRecord) {
  StartRun();
  flow().QuitGame();
  for (std::int32_t i = 0; i < 3; ++i) {
    // The default of -1 tells a record that was never written from a stored 0.
    EXPECT_EQ(store().GetInt(keys::TopScoreKeyName(i), -1), -1) << "record " << i;
  }
  EXPECT_EQ(Read(store(), keys::kWatchAdNow), 1);
}

TEST_F(GameFlowDamage, QuittingFromThePausedRunStartsTheNextAtFullSpeed) {
  StartRun();
  flow().ClickedSettingsIcon();
  flow().OpenPromptQuit();
  flow().QuitGame();
  // The first step carries out the reload and the second runs the new scene's start-up. The
  // pause's time scale of 0 outlives the old scene, so the start-up has to set it back to 1.
  Step();
  EXPECT_EQ(engine().time().timeScale(), 0) << "until the new scene's start-up";
  Step();
  EXPECT_EQ(engine().time().timeScale(), 1);
  EXPECT_TRUE(Shown(flow().menuStuff));
  EXPECT_EQ(Read(store(), keys::kWatchAdNow), 0) << "the leaving advert was asked for";
}

TEST_F(GameFlowDamage, ANewRecordShowsWithItsOldValueOnTheNextStartMenuOnly) {
  store().SetInt(keys::TopScoreKeyName(1), 2);
  StartUp();
  flow().PlayNormal();
  flow().currentLevel = 4;
  Die();
  flow().NoWatchAd();
  flow().VorkReturnToContainment();
  Step(2);
  EXPECT_EQ(TextOf(flow().topScores[1]), "Highest Level Reached On Normal: 2 -> 4");
  EXPECT_TRUE(Shown(flow().topScores[1]));
  EXPECT_FALSE(Shown(flow().topScores[0]));
  // Showing the menu uses up the stored gain, so the next menu prints the plain record of 4
  // without the old value.
  EXPECT_EQ(Read(store(), keys::kNewRecord), 0);

  flow().QuitGame();  // from the start menu: level 0, no record
  Step(2);
  EXPECT_EQ(TextOf(flow().topScores[1]), "Highest Level Reached On Normal: 4");
  EXPECT_EQ(store().GetInt(keys::TopScoreKeyName(1)), 4);
}

}  // namespace
}  // namespace vork::game_flow_test
