// The end of a run through the real binary: damage, death and its panel, the escort, the
// revival and its invulnerability, the record and the reload.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/game_script.h"
#include "e2e/run_vork.h"

namespace vork::testing {
namespace {

// Follows a run from the first damage to the reloaded start menu, by calling the game's own
// operations and pressing its buttons through a GameScript. Each test queues commands with the
// answers they should give, runs them in the built program and compares the two lists; the first
// also counts answers that vary between staff members. Levels are passed by clearing the right
// number of staff and then moving on, so these counts must fit the level reached. Records live in
// the store file of the test's folder, which the record test opens a second time to see what
// lasts.
constexpr int kFirstLevelStaff = 25;
// The staff of a later level.
int StaffOfLevel(int level) {
  // Valid from level 1 on: 41 for level 1, 42 for level 2. The opening level has its own constant
  // and does not follow this sum.
  return level + 40;
}

class GameRunEnd : public ::testing::Test {
 protected:
  VorkRun Run(const GameScript& script, const std::vector<std::string>& more = {}) {
    return RunGameScript(folder_.File("store.db"), script, more);
  }
  // Demands equal lists, so it suits scripts in which each printing command has its expected
  // answer.
  void ExpectOutput(const VorkRun& run, const GameScript& script) {
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(OutputLines(run.out), script.expected());
  }

  TempFolder folder_;
};

TEST_F(GameRunEnd, ADeathShowsTheRunAndTheOfferWhileOneMemberWalksUpAndTheRestGather) {
  GameScript script;
  // Of 150 health, 100 damage leaves 50, shown as 33% with the fraction dropped. The second 100 is
  // more than what is left, and health stops at 0 instead of going negative. No level was cleared,
  // hence level 0 and no casualties.
  script.StartRun("normalButton")
      .Call("DamagePlayer 100")
      .Get("vorkHp", "50")
      .Text("hpText", "33%")
      .Get("vorkDead", "false")
      .Call("DamagePlayer 100")
      .Get("vorkHp", "0")
      .Get("vorkDead", "true")
      .Expect("get Vork.ThirdPersonMovement.isDead", "true")
      .Shown("gameOverStuff", true)
      .Shown("gameOverPrompt", true)
      .Shown("gameOverFinal", false)
      .Text("timeTook", "Time: 0:0")
      .Text("reachedLevelEnd", "Reached Level 0")
      .Text("casualtyEnd", "Total Casualties: 0");
  // Which member walks up is not known beforehand, so these questions go in with Do and add no
  // expected answer. Queued last, they form the tail of the output.
  for (int i = 0; i < kFirstLevelStaff; ++i) {
    script.Do("get GameData.MainScript.npcs[" + std::to_string(i) + "].VorkScript.goesAroundVork");
  }
  VorkRun run = Run(script);
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines = OutputLines(run.out);
  // Guards the slicing below, which needs the expected lines followed by exactly one answer for
  // each member.
  ASSERT_EQ(lines.size(), script.expected().size() + kFirstLevelStaff) << run.out;
  // The tail has to be copied before the resize cuts it off; what remains is then compared as
  // usual.
  const std::vector<std::string> gathering(lines.begin() + script.expected().size(), lines.end());
  lines.resize(script.expected().size());
  EXPECT_EQ(lines, script.expected());
  int gathered = 0;
  for (const std::string& line : gathering) {
    if (line.ends_with(" => true")) ++gathered;
  }
  // Of 25 members, 24 must answer true.
  EXPECT_EQ(gathered, kFirstLevelStaff - 1) << "all but the one that walks up to the creature";
}

// The revival itself, without its advert (the advert tests watch one to the end).
TEST_F(GameRunEnd, ARevivalGivesFullHealthAndFifteenSecondsInWhichDamageChangesNothing) {
  GameScript script;
  // One frame into the 15 seconds the label has already dropped to 0:14, as it shows whole
  // seconds. After 14.5 more about half a second is left: the label reads 0:0, yet damage still
  // does nothing. Another 0.6 seconds ends it, and 15 damage then leaves 135 of 150, which is 90%.
  script.StartRun("normalButton")
      .Call("DamagePlayer 1000")
      .Do("frames 1")
      .Call("WatchedAdSuccesfully")
      .Do("frames 1")
      .Shown("gameOverStuff", false)
      .Get("vorkDead", "false")
      .Expect("get Vork.ThirdPersonMovement.isDead", "false")
      .Get("vorkHp", "150")
      .Text("hpText", "Invulnerable 0:14")
      .Call("DamagePlayer 1000")
      .Get("vorkHp", "150")
      .Get("vorkDead", "false")
      .Do("seconds 14.5")
      .Call("DamagePlayer 1000")
      .Get("vorkHp", "150")
      .Text("hpText", "Invulnerable 0:0")
      .Get("isImmortal", "true")
      .Do("seconds 0.6")
      .Get("isImmortal", "false")
      .Text("hpText", "100%")
      .Call("DamagePlayer 15")
      .Get("vorkHp", "135")
      .Text("hpText", "90%");
  ExpectOutput(Run(script), script);
}

// Declining leaves the final panel; a second death in the level of a revival offers nothing.
TEST_F(GameRunEnd, ASecondDeathInTheSameLevelShowsOnlyTheFinalPanel) {
  GameScript script;
  // The wait of 15.1 seconds outlasts the invulnerability; a sooner second hit would change
  // nothing and no panel would open. No level is cleared between the deaths, which is what
  // withholds the second offer. The return button then reloads the scene, so the run's state is
  // back at its start.
  script.StartRun("easyButton")
      .Call("DamagePlayer 1000")
      .Do("frames 1")
      .Do("click revivalNoButton")
      .Do("frames 1")
      .Shown("gameOverPrompt", false)
      .Shown("gameOverFinal", true)
      .Call("WatchedAdSuccesfully")
      .Do("seconds 15.1")
      .Call("DamagePlayer 1000")
      .Do("frames 1")
      .Shown("gameOverStuff", true)
      .Shown("gameOverPrompt", false)
      .Shown("gameOverFinal", true)
      .Do("click returnButton")
      .Do("frames 2")
      .Expect("scene", "GameScene")
      .Get("hasStarted", "false")
      .Shown("menuStuff", true)
      .Shown("gameOverStuff", false)
      .Expect("store int WatchAdNow", "0");
  ExpectOutput(Run(script), script);
}

// Each revival waits for a further cleared level, and six is the most a run gets.
TEST_F(GameRunEnd, NoRevivalIsOfferedAfterTheSixth) {
  GameScript script;
  script.StartRun("easyButton");
  // Holds the staff of the level being played, which the next ClearLevel has to match.
  int staff = kFirstLevelStaff;
  for (int death = 1; death <= 7; ++death) {
    // Deaths 1 to 6 expect the offer, and the seventh expects none.
    script.Call("DamagePlayer 1000").Do("frames 1").Shown("gameOverPrompt", death <= 6);
    // Leaves the creature dead, so that the final panel can be checked after the loop.
    if (death == 7) break;
    // Clearing a level between deaths is needed for the next offer, so a missing prompt at the
    // seventh death can be put down to the limit and not to the level.
    script.Call("WatchedAdSuccesfully").Do("frames 1").ClearLevel(staff).NextLevel();
    // The first round clears 25, the second 41 and the sixth 45. After six rounds the level is 6,
    // as checked at the end.
    staff = StaffOfLevel(death);
    // The invulnerability, which has a test of its own, is cut short too.
    script.Do("set GameData.MainScript.immortalityTimer 0.01").Do("frames 2");
  }
  script.Shown("gameOverFinal", true).Get("currentLevel", "6");
  ExpectOutput(Run(script), script);
}

// Ending a Normal run at level 4 over a record of 2 stores 4; the next start menu shows the
// gain once, the one after that the plain record.
TEST_F(GameRunEnd, ARecordIsStoredAndItsGainShownOnceOnTheNextStartMenu) {
  GameScript script;
  // The Hard record is seeded as a bystander: a Normal run must leave its 6 untouched.
  script.Do("store set int TopScore1 2").Do("store set int TopScore2 6").StartRun("normalButton");
  script.ClearLevel(kFirstLevelStaff);
  // The first clear brings level 1, and the three rounds with 41, 42 and 43 staff bring level 4.
  // NextLevel comes first in each round, so the run ends during the break after the last clear.
  for (int level = 1; level < 4; ++level) script.NextLevel().ClearLevel(StaffOfLevel(level));
  // The gain stored is 4 - 2 = 2, read right after the click with no frame between. The reloaded
  // menu shows "2 -> 4" and sets the gain back to 0, so the next reload, after quitting at level
  // 0, shows the plain 4. Easy has no record, and its label stays hidden.
  script.Get("currentLevel", "4")
      .Call("DamagePlayer 1000")
      .Do("frames 1")
      .Do("click revivalNoButton")
      .Do("frames 1")
      .Do("click returnButton")
      .Expect("store int TopScore1", "4")
      .Expect("store int newRecord", "2")
      .Expect("store int WatchAdNow", "1")
      .Do("frames 2")
      .Expect("text GameData.MainScript.topScores[1]", "Highest Level Reached On Normal: 2 -> 4")
      .Expect("text GameData.MainScript.topScores[2]", "Highest Level Reached On Hard 6")
      .Expect("active GameData.MainScript.topScores[0]", "false")
      .Expect("store int newRecord", "0")
      .Expect("store int WatchAdNow", "0")
      // Straight from the start menu: level 0 is no record.
      .Call("QuitGame")
      .Do("frames 2")
      .Expect("text GameData.MainScript.topScores[1]", "Highest Level Reached On Normal: 4")
      .Expect("store int TopScore1", "4")
      .Expect("store int TopScore2", "6");
  ExpectOutput(Run(script), script);

  // A fresh process on the same store: the record must come from disk, and the gain must not show
  // again.
  GameScript restarted;
  restarted.Do("frames 1")
      .Expect("text GameData.MainScript.topScores[1]", "Highest Level Reached On Normal: 4");
  ExpectOutput(Run(restarted), restarted);
}

TEST_F(GameRunEnd, YesOnTheQuitPromptEndsTheRunFromThePause) {
  GameScript script;
  script.Do("store set int TopScore0 3").StartRun("easyButton");
  // Four cleared levels of 25, 41, 42 and 43 staff reach level 4, one above the seeded record of
  // 3, so the gain is 1. The run is left from the pause menu without a death, and still has to
  // store its record before the scene reloads.
  script.ClearLevel(kFirstLevelStaff)
      .NextLevel()
      .ClearLevel(StaffOfLevel(1))
      .NextLevel()
      .ClearLevel(StaffOfLevel(2))
      .NextLevel()
      .ClearLevel(StaffOfLevel(3))
      .Do("click settingsIcon")
      .Do("frames 1")
      .Do("click quitButton")
      .Do("frames 1")
      .Shown("promptMenuQuit", true)
      .Do("click quitYesButton")
      .Do("frames 1")
      .Expect("store int TopScore0", "4")
      .Expect("store int newRecord", "1")
      .Do("frames 1")
      .Expect("text GameData.MainScript.topScores[0]", "Highest Level Reached On Easy: 3 -> 4")
      .Shown("menuStuff", true)
      .Shown("promptMenuQuit", false)
      .Get("currentLevel", "0");
  ExpectOutput(Run(script), script);
}

}  // namespace
}  // namespace vork::testing
