#pragma once

// A script for the real binary written together with the output it must print: every query
// adds its line as the run must print it, so a test compares the whole output, line by line
// and in order.

#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_vork.h"

namespace vork::testing {

class GameScript {
 public:
  /// A line that acts and prints nothing.
  GameScript& Do(const std::string& line) {
    text_ += line + "\n";
    return *this;
  }
  /// A query and the value it must print.
  GameScript& Expect(const std::string& query, const std::string& value) {
    text_ += query + "\n";
    expected_.push_back(query + " => " + value);
    return *this;
  }
  /// A query of the game flow's field, e.g. Get("vorkHp", "150").
  GameScript& Get(const std::string& field, const std::string& value) {
    return Expect("get GameData.MainScript." + field, value);
  }
  GameScript& Text(const std::string& field, const std::string& value) {
    return Expect("text GameData.MainScript." + field, value);
  }
  GameScript& Shown(const std::string& field, bool shown) {
    return Expect("active GameData.MainScript." + field, shown ? "true" : "false");
  }
  GameScript& Call(const std::string& operation) {
    return Do("call GameData.MainScript." + operation);
  }

  /// From the game scene's first frame to the first level of a run on a difficulty
  /// ("easyButton", "normalButton", "hardButton"), pressed on the start menu.
  GameScript& StartRun(const std::string& difficulty_button) {
    return Do("frames 2")
        .Do("click playButton")
        .Do("frames 1")
        .Do("click " + difficulty_button)
        .Do("frames 1");
  }
  /// Every one of the `staff` members of the level reported dead, as their ragdolls would.
  GameScript& ClearLevel(int staff) {
    for (int i = 0; i < staff; ++i) Call("NpcDied GameData.MainScript.npcs[0]");
    return *this;
  }
  /// The break cut short, then the change log's 5 seconds until the next level's staff.
  GameScript& NextLevel() {
    return Do("set GameData.MainScript.timerTillNextLevel 0.01").Do("frames 2").Do("seconds 5.1");
  }

  const std::string& text() const { return text_; }
  const std::vector<std::string>& expected() const { return expected_; }

 private:
  std::string text_;
  std::vector<std::string> expected_;
};

/// The lines a run printed, in order.
inline std::vector<std::string> OutputLines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

/// `vork --headless` in the game scene on the store at `store`, running `script`. No advert
/// request fills unless `more` says otherwise ("--ad-fill 1"), so that no advert covers the
/// game where a test is about something else.
inline VorkRun RunGameScript(const std::string& store, const GameScript& script,
                             const std::vector<std::string>& more = {}) {
  std::vector<std::string> arguments = {
      "--headless", "--script", "-", "--scene", "GameScene", "--store", store, "--ad-fill", "0"};
  arguments.insert(arguments.end(), more.begin(), more.end());
  return RunVork(arguments, script.text());
}

}  // namespace vork::testing
