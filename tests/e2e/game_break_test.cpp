// The break between levels and the settings through the real binary: the staff's growth in
// the change log, the shop, and settings that outlive the run.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "e2e/game_script.h"
#include "e2e/run_vork.h"

namespace vork::testing {
namespace {

// Plays the break between levels and the settings menu through the built program and checks what
// it prints. A test queues commands on a GameScript, which also gathers the answers it expects,
// then hands it to the fixture, which runs it on a store file in the test's own folder. The shop
// and settings tests compare the whole output with the script's expected lines. The change log
// test cannot know its numbers beforehand, so it reads the fields before and after the level and
// builds the expected log from them. The staff count has to match the first level, since
// ClearLevel is told how many deaths to cause.
constexpr int kFirstLevelStaff = 25;

class GameBreak : public ::testing::Test {
 protected:
  // The store path is the same for each call within a test, so a second run starts from what the
  // first one left behind.
  VorkRun Run(const GameScript& script) { return RunGameScript(folder_.File("store.db"), script); }
  // The lists must be equal in length and order, so a printing command queued with Do, which adds
  // no expected line, makes this check fail. A bad exit status does not stop the comparison.
  void ExpectOutput(const VorkRun& run, const GameScript& script) {
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(OutputLines(run.out), script.expected());
  }

  // Belongs to one test's fixture object, so settings stored by one test do not reach the next.
  TempFolder folder_;
};

// Ties the wording of a change log line to the script field that holds its number.
struct Growth {
  // The trailing space matters: the text is both the prefix that identifies a line and the start
  // of the expected line, directly followed by the old value.
  const char* line_name;
  const char* field;
  bool accuracy;  // shown as 100 - the field
};

// The order is free, because log lines and field values are looked up by name. The count is not:
// the offsets 8, 18 and 26 in the test rest on eight entries. No name may be the beginning of
// another, or a line could match two entries.
constexpr Growth kGrowths[] = {
    {"D-Class Damage ", "dClassDmg", false},          {"Scientist Damage ", "scientistDmg", false},
    {"Bullet Damage ", "bulletDmg", false},           {"D-Class Speed ", "dClassSpeed", false},
    {"Scientist Speed ", "scientistSpeed", false},    {"Site Guard Speed ", "guardSpeed", false},
    {"Site Guard Shoot Range ", "guardRange", false}, {"Site Guard Accuracy ", "guardAim", true},
};

// "get GameData.MainScript.field => value" read back as the value, by field.
std::map<std::string, std::string> Values(const std::vector<std::string>& lines) {
  std::map<std::string, std::string> values;
  const std::string prefix = "get GameData.MainScript.";
  for (const std::string& line : lines) {
    const std::size_t arrow = line.find(" => ");
    // Other output is skipped without complaint; a field that is missing for this reason surfaces
    // later, when at() throws.
    if (!line.starts_with(prefix) || arrow == std::string::npos) continue;
    // For "get GameData.MainScript.bulletDmg => 12" the prefix takes 24 characters and the arrow
    // stands at 33, so the key is the 9 characters "bulletDmg" and the value starts 4 further on,
    // at "12". A field read twice keeps its last value.
    values[line.substr(prefix.size(), arrow - prefix.size())] = line.substr(arrow + 4);
  }
  return values;
}

std::string Accuracy(const std::string& aim) {
  // An aim of 30 reads as an accuracy of 70, so a falling field appears as growth in the log. stoi
  // drops any fraction and throws on text that does not start with a number.
  const int value = 100 - std::stoi(aim);
  return std::to_string(value);
}

// On Hard every kind grows at every level; each line shows the field's old and new value.
TEST_F(GameBreak, OnHardTheChangeLogListsEveryKindOnceWithItsOldAndNewValue) {
  GameScript script;
  script.StartRun("hardButton");
  // The old values have to be read before the level is cleared. Do is used because the answers are
  // not known in advance.
  for (const Growth& growth : kGrowths)
    script.Do(std::string("get GameData.MainScript.") + growth.field);
  // Cutting the timer to 0.01 seconds lets the break run out within the next two frames instead of
  // being waited through.
  script.ClearLevel(kFirstLevelStaff)
      .Do("set GameData.MainScript.timerTillNextLevel 0.01")
      .Do("frames 2")
      .Do("text GameData.MainScript.changeLog");
  // The same fields again, now after the growth, for the right-hand side of each log line.
  for (const Growth& growth : kGrowths)
    script.Do(std::string("get GameData.MainScript.") + growth.field);
  script.Do("text GameData.MainScript.changeLogLevel");
  VorkRun run = Run(script);
  // Stops here on a failed run, since the fixed indices below need the complete output.
  ASSERT_EQ(run.status, 0) << run.err;

  const std::vector<std::string> lines = OutputLines(run.out);
  // Eight values, the log's header line, its eight more lines and the empty line after its
  // last line break, eight values, the level.
  ASSERT_EQ(lines.size(), 8u + 1 + 8 + 1 + 8 + 1) << run.out;
  const std::map<std::string, std::string> before = Values({lines.begin(), lines.begin() + 8});
  const std::map<std::string, std::string> after = Values({lines.begin() + 18, lines.begin() + 26});
  // The log is one text of several lines, so the command's echo stands in front of its first line
  // and the other lines come bare.
  EXPECT_EQ(lines[8], "text GameData.MainScript.changeLog => Personnel Count 25 >> 41");
  EXPECT_EQ(lines[17], "") << "the log ends with a line break";
  EXPECT_EQ(lines[26], "text GameData.MainScript.changeLogLevel => LEVEL - 1");

  std::map<std::string, int> seen;
  for (int i = 9; i < 17; ++i) {
    const std::string& line = lines[static_cast<std::size_t>(i)];
    const Growth* kind = nullptr;
    for (const Growth& growth : kGrowths) {
      if (line.starts_with(growth.line_name)) kind = &growth;
    }
    // Ends the test before the null pointer would be used below.
    ASSERT_NE(kind, nullptr) << line;
    ++seen[kind->field];
    const std::string old_value = before.at(kind->field);
    const std::string new_value = after.at(kind->field);
    // Without this a line such as "5 >> 5" would pass the comparison below although nothing grew.
    EXPECT_NE(old_value, new_value) << kind->field;
    // The numbers are joined as text, so the log has to format them exactly as the get command
    // does. Accuracy lines are converted from the field on both sides.
    const std::string expected =
        kind->accuracy
            ? std::string(kind->line_name) + Accuracy(old_value) + " >> " + Accuracy(new_value)
            : std::string(kind->line_name) + old_value + " >> " + new_value;
    EXPECT_EQ(line, expected);
  }
  // Eight lines over eight different fields leave no room for a repeat; the loop below names the
  // field if there is one.
  EXPECT_EQ(seen.size(), 8u);
  for (const auto& [field, times] : seen) EXPECT_EQ(times, 1) << field;
}

// The shop opens from the break's button; prices and labels follow every purchase.
TEST_F(GameBreak, TheShopSellsHealthRegenerationAndSpeedAtRisingPrices) {
  GameScript script;
  // Each click gets a frame before its results are read. The health purchase raises the total to
  // 160 but leaves current health at 150. Later 160 points pay for regeneration at 60, leaving
  // 100, which is exactly the price of speed. Speed is read from the movement script too, so the
  // purchase has to reach the creature itself.
  script.StartRun("normalButton")
      .ClearLevel(kFirstLevelStaff)
      .Do("frames 1")
      .Shown("evolveButton", true)
      .Shown("shopStuff", false)
      .Do("click evolveButton")
      .Do("frames 1")
      .Shown("shopStuff", true)
      .Shown("evolveButton", false)
      .Text("buyPriceCounter[0]", "40 PTS")
      .Text("buyPriceCounter[1]", "60 PTS")
      .Text("buyPriceCounter[2]", "100 PTS")
      .Text("buyStatCounter[0]", "150 >> 160")
      .Text("buyStatCounter[1]", "1.2 >> 1.32")
      .Text("buyStatCounter[2]", "5 >> 5.25")
      // With points equal to the price.
      .Do("set GameData.MainScript.points 40")
      .Do("click buyHpButton")
      .Do("frames 1")
      .Get("points", "0")
      .Get("vorkHpTotal", "160")
      .Get("vorkHp", "150")
      .Text("pointCounter", "0 Points")
      .Text("buyPriceCounter[0]", "41 PTS")
      .Text("buyStatCounter[0]", "160 >> 170")
      // One point short: nothing changes.
      .Do("set GameData.MainScript.points 59")
      .Do("click buyRegenButton")
      .Do("frames 1")
      .Get("points", "59")
      .Get("hpRegenerationSpeed", "1.2")
      .Text("buyPriceCounter[1]", "60 PTS")
      .Text("buyStatCounter[1]", "1.2 >> 1.32")
      .Do("set GameData.MainScript.points 160")
      .Do("click buyRegenButton")
      .Do("frames 1")
      .Get("points", "100")
      .Get("hpRegenerationSpeed", "1.32")
      .Text("buyPriceCounter[1]", "62 PTS")
      .Text("buyStatCounter[1]", "1.3 >> 1.43")
      .Do("click buySpeedButton")
      .Do("frames 1")
      .Get("points", "0")
      .Get("speed", "5.25")
      .Expect("get Vork.ThirdPersonMovement.speed", "5.25")
      .Text("buyPriceCounter[2]", "105 PTS")
      .Text("buyStatCounter[2]", "5.25 >> 5.5")
      .Text("pointCounter", "0 Points")
      .Do("click closeShopButton")
      .Do("frames 1")
      .Shown("shopStuff", false)
      .Shown("evolveButton", true);
  ExpectOutput(Run(script), script);
}

// Every value set in the settings is stored at once and comes back at the next start; a
// volume of 0 stays 0.
TEST_F(GameBreak, TheSettingsAreStoredAndRestoredAndAVolumeOfZeroStaysMuted) {
  GameScript first;
  // The stored flags mean hidden, the reverse of the fields: showHp false is stored as 1. The
  // enemies box is clicked twice, so both directions are covered and it ends switched on.
  first.Do("frames 2")
      .Do("click settingsButton")
      .Do("frames 1")
      .Do("slide DespawnSlider 5")
      .Text("despawnText", "*5min*")
      .Get("timeToDespawn", "5")
      .Expect("store int DespawnT", "5")
      .Do("slide VolumeSlider 0")
      .Expect("store float VolumeT", "0")
      .Do("click showHpCheck")
      .Do("frames 1")
      .Get("showHp", "false")
      .Expect("store int ShowHpT", "1")
      .Do("click showPointsCheck")
      .Do("frames 1")
      .Get("showPoints", "false")
      .Expect("store int ShowPointsT", "1")
      .Do("click showEnemiesCheck")
      .Do("frames 1")
      .Get("showEnemies", "false")
      .Expect("store int ShowEnemiesT", "1")
      .Do("click showEnemiesCheck")
      .Do("frames 1")
      .Get("showEnemies", "true")
      .Expect("store int ShowEnemiesT", "0");
  ExpectOutput(Run(first), first);

  // A new process on the same store file, so whatever it shows must have come from disk.
  GameScript second;
  // Values are read after one frame, without opening the settings, so start-up has to restore
  // fields, slider and boxes alike. In the run the health and point panels stay hidden, while the
  // enemy counter shows because its box was left on.
  second.Do("frames 1")
      .Get("timeToDespawn", "5")
      .Expect("get DespawnSlider.Slider.value", "5")
      .Text("despawnText", "*5min*")
      .Expect("get VolumeSlider.Slider.value", "0")
      .Expect("store float VolumeT", "0")
      .Get("showHp", "false")
      .Get("showPoints", "false")
      .Get("showEnemies", "true")
      .Expect("get showHpCheck.CheckBox.isOn", "false")
      .Expect("get showPointsCheck.CheckBox.isOn", "false")
      .Expect("get showEnemiesCheck.CheckBox.isOn", "true")
      .Expect("store int DespawnT", "5")
      .Expect("store int ShowHpT", "1")
      .Expect("store int ShowPointsT", "1")
      .Expect("store int ShowEnemiesT", "0")
      .Do("click playButton")
      .Do("frames 1")
      .Do("click easyButton")
      .Do("frames 1")
      .Shown("hpPanel", false)
      .Shown("pointStuff", false)
      .Shown("recentlyEarnedMain", false)
      .Shown("counterStuff", true)
      // During the run, from the in-game menu: the points come back when the menu closes.
      .Do("click settingsIcon")
      .Do("frames 1")
      .Do("click inGameSettingsButton")
      .Do("frames 1")
      .Do("click showPointsCheck")
      .Do("frames 1")
      .Shown("pointStuff", false)
      .Do("click settingsBackButton")
      .Do("frames 1")
      .Do("click resumeButton")
      .Do("frames 1")
      .Shown("pointStuff", true)
      .Shown("recentlyEarnedMain", true);
  ExpectOutput(Run(second), second);
}

}  // namespace
}  // namespace vork::testing
