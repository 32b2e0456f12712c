// A run through the real binary: the end of a level, the break, the change log and the next,
// larger level; and the record labels of the start menu.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_vork.h"

namespace vork::testing {
namespace {

// Runs text scripts against the built program, starting directly in the game scene, and searches
// the printed output for the lines that matter. One test follows the end of a level through break
// and change log into the next level, one compares values before and after a wait in the pause
// menu, and one seeds the store with records and reads the start menu's labels. The first two
// share the fixture's way of starting the program; the record test starts it itself, with a fresh
// store for each case.
class GameRun : public ::testing::Test {
 protected:
  // No advert fills: the next level starts without the between-levels advert over it.
  VorkRun Script(const std::string& script) {
    // Naming the scene spares these scripts the loading screen and its question, so they can press
    // the play button after two frames.
    return RunVork({"--headless", "--script", "-", "--scene", "GameScene", "--store",
                    folder_.File("store.db"), "--ad-fill", "0"},
                   script);
  }

  TempFolder folder_;
};

// Every staff member of the first level reported dead, as a bite would.
std::string EndFirstLevel() {
  // Entry 0 is named in each call, since it is valid for as long as the list holds anyone. The
  // text ends with a line break, so further commands can be appended directly.
  std::string lines;
  // The count must equal the first level's staff: with fewer deaths the level would not end, and
  // the break would not open.
  for (int i = 0; i < 25; ++i)
    lines += "call GameData.MainScript.NpcDied GameData.MainScript.npcs[0]\n";
  return lines;
}

TEST_F(GameRun, TheLastDeathOpensTheBreakThenTheChangeLogThenFortyOneStaff) {
  // The level is read before any frame passes, so the last death itself has to raise it. One frame
  // into the break the timer reads 0:29. At 60 frames a second, 1810 frames are a little over 30
  // seconds, enough to end the break and show the change log, which is gone again 5.1 seconds
  // later.
  const std::string script =
      "frames 2\nclick playButton\nframes 1\nclick normalButton\nframes 1\n" + EndFirstLevel() +
      "get GameData.MainScript.currentLevel\n"
      "frames 1\n"
      "text GameData.MainScript.timeOutTimer\n"
      "active GameData.MainScript.counterStuff\n"
      "active GameData.MainScript.timeOutStuff\n"
      "frames 1810\n"
      "active GameData.MainScript.changeLogStuff\n"
      "text GameData.MainScript.changeLogLevel\n"
      "text GameData.MainScript.timeOutTimer\n"
      "seconds 5.1\n"
      "active GameData.MainScript.changeLogStuff\n"
      "get GameData.MainScript.npcs[40]\n"
      "get GameData.MainScript.npcs[41]\n";
  // The last line asks past the end of the list: exactly 41 staff, and the run ends there.
  VorkRun run = Script(script);
  // Status 2 is the wanted result here, caused by the request for entry 41. That request must stay
  // last, because the run ends with it.
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("has no entry 41 (it has 41)"), std::string::npos) << run.err;
  // Lines are searched for one by one, as the answer for entry 40 cannot be predicted. The search
  // does not check their order.
  EXPECT_NE(run.out.find("get GameData.MainScript.currentLevel => 1\n"), std::string::npos);
  EXPECT_NE(run.out.find("text GameData.MainScript.timeOutTimer => 0:29\n"), std::string::npos);
  EXPECT_NE(run.out.find("active GameData.MainScript.counterStuff => false\n"), std::string::npos);
  EXPECT_NE(run.out.find("active GameData.MainScript.timeOutStuff => true\n"), std::string::npos);
  EXPECT_NE(run.out.find("active GameData.MainScript.changeLogStuff => true\n"), std::string::npos);
  EXPECT_NE(run.out.find("text GameData.MainScript.changeLogLevel => LEVEL - 1\n"),
            std::string::npos);
  EXPECT_NE(run.out.find("text GameData.MainScript.timeOutTimer => 0:00\n"), std::string::npos);
  EXPECT_NE(run.out.find("active GameData.MainScript.changeLogStuff => false\n"),
            std::string::npos);
  // An answer of any kind shows that entry 40 exists; together with the refused entry 41 this
  // fixes the count at 41.
  EXPECT_NE(run.out.find("get GameData.MainScript.npcs[40] => "), std::string::npos) << run.out;
}

TEST_F(GameRun, ThePauseMenuFreezesTheRunClockAndRegeneration) {
  // Health is set to 50, well under the total of 150, so regeneration would have room to show. The
  // pause is clicked before another frame passes, and both values are read on either side of a 3
  // second wait.
  VorkRun run = Script(
      "frames 2\nclick playButton\nframes 1\nclick normalButton\nframes 10\n"
      "set GameData.MainScript.vorkHp 50\n"
      "click GameData.MainScript.settingsIcon\nframes 1\n"
      "get GameData.MainScript.timerTotal\nget GameData.MainScript.vorkHp\n"
      "seconds 3\n"
      "get GameData.MainScript.timerTotal\nget GameData.MainScript.vorkHp\n");
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines;
  std::istringstream out(run.out);
  for (std::string line; std::getline(out, line);) lines.push_back(line);
  // The comparisons below index four lines, so a different count has to stop the test first.
  ASSERT_EQ(lines.size(), 4u) << run.out;
  EXPECT_EQ(lines[0], lines[2]) << "the run clock went on in the pause";
  EXPECT_EQ(lines[1], lines[3]) << "health regenerated in the pause";
  // Equality alone would also hold if health had risen before the first reading; the exact 50
  // rules that out.
  EXPECT_EQ(lines[1], "get GameData.MainScript.vorkHp => 50");
}

struct RecordCase {
  // Names the case in a failure message.
  const char* what;
  const char* store;  // lines seeding the store before the start-up
  const char* easy;
  // Left empty when the label is expected to be hidden.
  const char* normal;
  const char* hard;
  const char* new_record_after;
};

TEST_F(GameRun, TheRecordLabelsShowEachDifficultysRecordAndANewOneOnce) {
  // In the second case the record of 9 with a gain of 4 gives the old record 5, hence "5 -> 9".
  // The difficulty is stored one higher than its index, so 3 points at TopScore2. TopScore1 is
  // left out, which hides the Normal label.
  const RecordCase cases[] = {
      {"plain records",
       "store set int TopScore0 3\nstore set int TopScore1 5\nstore set int TopScore2 9\n",
       "Highest Level Reached On Easy: 3", "Highest Level Reached On Normal: 5",
       "Highest Level Reached On Hard 9", "0"},
      {"a new record on Hard",
       "store set int TopScore0 3\nstore set int TopScore2 9\nstore set int newRecord 4\n"
       "store set int previousDiff 3\n",
       "Highest Level Reached On Easy: 3", "", "Highest Level Reached On Hard: 5 -> 9", "0"},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A folder for each case keeps the first case's TopScore1 out of the second, where its absence
    // is the point.
    TempFolder store;
    // The seeding lines go in front of the first frame, so that start-up already finds them.
    VorkRun run = RunVork(
        {"--headless", "--script", "-", "--scene", "GameScene", "--store", store.File("store.db")},
        std::string(c.store) +
            "frames 1\n"
            "text GameData.MainScript.topScores[0]\n"
            "active GameData.MainScript.topScores[1]\n"
            "text GameData.MainScript.topScores[2]\n"
            "store int newRecord\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(std::string("topScores[0] => ") + c.easy + "\n"), std::string::npos)
        << run.out;
    // Decides between true and false for the label's active state; the wording itself is not
    // compared.
    const bool normal_shown = std::string(c.normal).size() > 0;
    EXPECT_NE(run.out.find(std::string("active GameData.MainScript.topScores[1] => ") +
                           (normal_shown ? "true" : "false")),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(std::string("topScores[2] => ") + c.hard + "\n"), std::string::npos)
        << run.out;
    // In the second case newRecord goes from 4 to 0, so showing the gain uses it up.
    EXPECT_NE(run.out.find(std::string("store int newRecord => ") + c.new_record_after),
              std::string::npos);
  }
}

}  // namespace
}  // namespace vork::testing
