// The game scene through the real binary: a fresh install's start menu and the way into a run,
// pressed as a player would through the user interface.
#include <gtest/gtest.h>

#include <string>

#include "e2e/run_vork.h"

namespace vork::testing {
namespace {

// A fresh install through the loading screen: its question after 1 second, accepted, the
// game scene 1 second later, and a few frames for its start-up.
constexpr const char* kIntoGameScene = "frames 61\nclick acceptButton\nframes 64\nscene\n";

// Puts the loading screen's steps in front of each test's script, so a test starts where a new
// player would arrive. Those steps end with the scene command, which is why the expected outputs
// open with "scene => GameScene".
class GameScene : public ::testing::Test {
 protected:
  VorkRun Script(const std::string& script) {
    // No scene is named, so the program begins at its loading screen. The steps count on the
    // question being asked, which needs the store to be new; a second run in the same folder would
    // not be a fresh install.
    return RunVork({"--headless", "--script", "-", "--store", folder_.File("store.db")},
                   kIntoGameScene + script);
  }

  // New for each test, which is what makes the install fresh.
  TempFolder folder_;
};

// Lines that mean the scene left out something the game flow drives, or wired a control to
// an operation it cannot call.
void ExpectNothingMissing(const std::string& err) {
  // These messages do not end the run, so an exit status of 0 says nothing about them and the
  // error text has to be searched. The phrases must stay in step with the program's wording.
  EXPECT_EQ(err.find("is not set"), std::string::npos) << err;
  EXPECT_EQ(err.find("binding refused"), std::string::npos) << err;
}

TEST_F(GameScene, AFreshInstallOpensOnTheStartMenuWithDefaultSettings) {
  // Nothing is set before the questions, so the answers are the defaults. Each setting is asked
  // for in three places, the script's field, the store and the control on screen, because start-up
  // has to bring all three into line.
  VorkRun run = Script(
      "get GameData.MainScript.hasStarted\n"
      "get GameData.MainScript.timeToDespawn\n"
      "get GameData.MainScript.showHp\n"
      "get GameData.MainScript.showPoints\n"
      "get GameData.MainScript.showEnemies\n"
      "store int DespawnT\n"
      "store float VolumeT\n"
      "store int ShowHpT\n"
      "store int ShowPointsT\n"
      "store int ShowEnemiesT\n"
      "get DespawnSlider.Slider.value\n"
      "get VolumeSlider.Slider.value\n"
      "get showHpCheck.CheckBox.isOn\n"
      "get showPointsCheck.CheckBox.isOn\n"
      "get showEnemiesCheck.CheckBox.isOn\n"
      "text despawnText\n"
      "active startMenu\n"
      "active playButton\n"
      "active difficultyPage\n"
      "active counterPanel\n"
      "active hpPanel\n"
      "active settingsIcon\n");
  EXPECT_EQ(run.status, 0) << run.err;
  // One exact text, in the order of the script's commands; adding a question above means adding
  // its answer at the same place here. The stored flags of 0 go with fields that read true, since
  // they record what is hidden.
  EXPECT_EQ(run.out,
            "scene => GameScene\n"
            "get GameData.MainScript.hasStarted => false\n"
            "get GameData.MainScript.timeToDespawn => 2\n"
            "get GameData.MainScript.showHp => true\n"
            "get GameData.MainScript.showPoints => true\n"
            "get GameData.MainScript.showEnemies => true\n"
            "store int DespawnT => 2\n"
            "store float VolumeT => 1\n"
            "store int ShowHpT => 0\n"
            "store int ShowPointsT => 0\n"
            "store int ShowEnemiesT => 0\n"
            "get DespawnSlider.Slider.value => 2\n"
            "get VolumeSlider.Slider.value => 1\n"
            "get showHpCheck.CheckBox.isOn => true\n"
            "get showPointsCheck.CheckBox.isOn => true\n"
            "get showEnemiesCheck.CheckBox.isOn => true\n"
            "text despawnText => *2min*\n"
            "active startMenu => true\n"
            "active playButton => true\n"
            "active difficultyPage => false\n"
            "active counterPanel => false\n"
            "active hpPanel => false\n"
            "active settingsIcon => false\n");
  ExpectNothingMissing(run.err);
}

// The number a `count` line printed, or -1 when the line is missing.
int CountIn(const std::string& out, const std::string& prefix) {
  // The prefix is repeated exactly as the script gave it, including its open parenthesis, so that
  // one kind's count is not taken for another's.
  const std::string marker = "count " + prefix + " => ";
  const std::size_t at = out.find(marker);
  // stoi stops at the line break, so the output after the number does no harm: "count scientist(
  // => 9" followed by more lines gives 9. The -1 keeps a missing line apart from a kind that was
  // counted as 0.
  return at == std::string::npos ? -1 : std::stoi(out.substr(at + marker.size()));
}

TEST_F(GameScene, PlayThenNormalStartsTheRunOnNormal) {
  // The page is checked between the two clicks, while it is still open. Normal is difficulty 1 in
  // the script but 2 in the store, where previousDiff is kept one higher.
  VorkRun run = Script(
      "click playButton\nframes 1\n"
      "active difficultyPage\n"
      "active playButton\n"
      "click normalButton\nframes 1\n"
      "get GameData.MainScript.hasStarted\n"
      "get GameData.MainScript.difficulty\n"
      "get GameData.MainScript.vorkHpTotal\n"
      "get GameData.MainScript.hpRegenerationSpeed\n"
      "get GameData.MainScript.howManyUpgrades\n"
      "store int previousDiff\n"
      "active GameData.MainScript.menuStuff\n"
      "active settingsIcon\n"
      "active hpPanel\n");
  EXPECT_EQ(run.status, 0) << run.err;
  // Starting the run swaps the screens: the menu goes away, and the settings icon and health
  // panel, both hidden on the start menu, appear.
  EXPECT_EQ(run.out,
            "scene => GameScene\n"
            "active difficultyPage => true\n"
            "active playButton => false\n"
            "get GameData.MainScript.hasStarted => true\n"
            "get GameData.MainScript.difficulty => 1\n"
            "get GameData.MainScript.vorkHpTotal => 150\n"
            "get GameData.MainScript.hpRegenerationSpeed => 1.2\n"
            "get GameData.MainScript.howManyUpgrades => 5\n"
            "store int previousDiff => 2\n"
            "active GameData.MainScript.menuStuff => false\n"
            "active settingsIcon => true\n"
            "active hpPanel => true\n");
  ExpectNothingMissing(run.err);
}

TEST_F(GameScene, TheFirstLevelSpawnsTwentyFiveStaffMembers) {
  // The counts have to come before the request for entry 25, because that request ends the run.
  // Entry 24 is the last one that must exist.
  VorkRun run = Script(
      "click playButton\nframes 1\nclick normalButton\nframes 1\n"
      "count D-Class(\ncount scientist(\ncount vorkGuard(\n"
      "get GameData.MainScript.npcs[24]\n"
      "get GameData.MainScript.npcs[25]\n");
  // The failing status is the wanted outcome; a status of 0 would mean that a twenty-sixth member
  // was found.
  EXPECT_EQ(run.status, 2) << "npcs holds more than 25";
  EXPECT_NE(run.err.find("has no entry 25"), std::string::npos) << run.err;
  const int kinds[] = {CountIn(run.out, "D-Class("), CountIn(run.out, "scientist("),
                       CountIn(run.out, "vorkGuard(")};
  // Without this a missing line could hide in the sum: -1, 13 and 13 also make 25.
  for (int count : kinds) EXPECT_GE(count, 0) << run.out;
  // How the staff divides among the three kinds is left open; the total is what must hold.
  EXPECT_EQ(kinds[0] + kinds[1] + kinds[2], 25) << run.out;
}

TEST_F(GameScene, TheSettingsIconPausesTheRunAndResumeGoesBack) {
  // Walks into the menu two levels deep and back out. Opening the settings hides the resume
  // button, so the back button has to be pressed before resume can be; the last question shows
  // that resuming closes the menu.
  VorkRun run = Script(
      "click playButton\nframes 1\nclick easyButton\nframes 1\n"
      "click settingsIcon\nframes 1\n"
      "active inGameMenu\n"
      "active resumeButton\n"
      "click inGameSettingsButton\nframes 1\n"
      "active settingsPanel\n"
      "active resumeButton\n"
      "click settingsBackButton\nframes 1\n"
      "active settingsPanel\n"
      "click resumeButton\nframes 1\n"
      "active inGameMenu\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "scene => GameScene\n"
            "active inGameMenu => true\n"
            "active resumeButton => true\n"
            "active settingsPanel => true\n"
            "active resumeButton => false\n"
            "active settingsPanel => false\n"
            "active inGameMenu => false\n");
  // Also catches a menu button that is wired to an operation it cannot call, which would show in
  // the error text while the run goes on.
  ExpectNothingMissing(run.err);
}

}  // namespace
}  // namespace vork::testing
