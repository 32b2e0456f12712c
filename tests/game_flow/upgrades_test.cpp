// The staff's growth at each new level and the change log that tells the player about it.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game_flow_fixture.h"
#include "platform/core/format.h"

namespace vork::game_flow_test {
namespace {

// Drives UpgradeEnemies at chosen levels and pick counts and checks what it leaves behind: the
// tuning fields and the change log. Grow sets the inputs, makes the call and returns the log
// without its personnel line, Now snapshots the fields before and after, and KindOf turns a line
// into its index in this array. The expected lines and the tallies use that index as the kind's
// number, so the order here must match theirs. Growth carries over from call to call, so the long
// loops reset some fields.
constexpr const char* kLineNames[] = {
    "D-Class Damage ",  "Scientist Damage ", "Bullet Damage ",          "D-Class Speed ",
    "Scientist Speed ", "Site Guard Speed ", "Site Guard Shoot Range ", "Site Guard Accuracy "};

// Now fills this by position, so both orders must stay the same. guardAim is an error, where lower
// is better: the log shows 100 minus it as the accuracy.
struct Tuning {
  std::int32_t dClassDmg, scientistDmg, bulletDmg;
  float dClassSpeed, scientistSpeed, guardSpeed, guardRange, guardAim;
};

class GameFlowUpgrades : public GameFlowTest {
 protected:
  void SetUp() override { StartUp(); }

  Tuning Now() {
    const MainScript& f = flow();
    return {f.dClassDmg,      f.scientistDmg, f.bulletDmg,  f.dClassSpeed,
            f.scientistSpeed, f.guardSpeed,   f.guardRange, f.guardAim};
  }
  /// The change log's lines; the text must end with a line break.
  std::vector<std::string> Lines() {
    const std::string text = TextOf(flow().changeLog);
    EXPECT_TRUE(text.ends_with("\n")) << text;
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline yields no empty line after the closing line break, so the vector's size is the
    // number of lines written.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  /// The kind of a growth line (index into kLineNames), or -1.
  static int KindOf(const std::string& line) {
    for (int kind = 0; kind < 8; ++kind) {
      if (line.starts_with(kLineNames[kind])) return kind;
    }
    return -1;
  }
  /// Grows once at `level` with `picks` picks; the lines after the personnel line.
  std::vector<std::string> Grow(std::int32_t level, std::int32_t picks) {
    flow().currentLevel = level;
    flow().howManyUpgrades = picks;
    flow().UpgradeEnemies();
    std::vector<std::string> lines = Lines();
    EXPECT_FALSE(lines.empty());
    // EXPECT_FALSE does not stop the test, and erasing from an empty vector is undefined.
    if (!lines.empty()) lines.erase(lines.begin());
    return lines;
  }
};

std::string Text(float value) {
  return FormatFloat(value);
}

// Every line reads the old value and, after " >> ", the value the field now holds.
TEST_F(GameFlowUpgrades, OnHardEveryKindGrowsOnceAndItsLineShowsTheOldAndNewValue) {
  const Tuning before = Now();
  const std::vector<std::string> lines = Grow(1, 8);
  const Tuning after = Now();
  // Indexed by kind. Damage grows by a random step, so its new value is read from the field;
  // speeds and range grow by a fixed 0.5 and accuracy by 1, worked out here from the old values.
  const std::string expected[] = {
      "D-Class Damage " + std::to_string(before.dClassDmg) + " >> " +
          std::to_string(after.dClassDmg),
      "Scientist Damage " + std::to_string(before.scientistDmg) + " >> " +
          std::to_string(after.scientistDmg),
      "Bullet Damage " + std::to_string(before.bulletDmg) + " >> " +
          std::to_string(after.bulletDmg),
      "D-Class Speed " + Text(before.dClassSpeed) + " >> " + Text(before.dClassSpeed + 0.5f),
      "Scientist Speed " + Text(before.scientistSpeed) + " >> " +
          Text(before.scientistSpeed + 0.5f),
      "Site Guard Speed " + Text(before.guardSpeed) + " >> " + Text(before.guardSpeed + 0.5f),
      "Site Guard Shoot Range " + Text(before.guardRange) + " >> " + Text(before.guardRange + 0.5f),
      "Site Guard Accuracy " + Text(100 - before.guardAim) + " >> " +
          Text(100 - before.guardAim + 1),
  };
  ASSERT_EQ(lines.size(), 8u) << TextOf(flow().changeLog);
  std::vector<int> kinds;
  for (const std::string& line : lines) {
    const int kind = KindOf(line);
    ASSERT_GE(kind, 0) << line;
    EXPECT_EQ(line, expected[kind]);
    kinds.push_back(kind);
  }
  std::vector<int> sorted = kinds;
  std::ranges::sort(sorted);
  EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_NE(kinds, sorted) << "the picks come in a random order";
  EXPECT_GT(after.dClassDmg, before.dClassDmg);
  EXPECT_EQ(after.guardAim, before.guardAim - 1);
  EXPECT_EQ(after.dClassSpeed, before.dClassSpeed + 0.5f);
}

// From level 5 on the speed lines still show the field's new value, 0.5 above the old.
TEST_F(GameFlowUpgrades, TheSpeedLinesShowWhatTheStaffWillWalkAtEveryLevel) {
  flow().dClassSpeed = 4;
  flow().scientistSpeed = 3;
  const std::vector<std::string> lines = Grow(12, 8);
  EXPECT_NE(std::ranges::find(lines, "D-Class Speed 4 >> 4.5"), lines.end());
  EXPECT_NE(std::ranges::find(lines, "Scientist Speed 3 >> 3.5"), lines.end());
  EXPECT_EQ(flow().dClassSpeed, 4.5f);
  EXPECT_EQ(flow().scientistSpeed, 3.5f);
}

TEST_F(GameFlowUpgrades, RangeAndAccuracyStopGrowingAtTheirLimits) {
  // The range starts one step below its limit of 15 and the aim two steps above its limit of 1.
  // The first growth gives 15 and 2, the second brings the aim to 1 with the range no longer
  // picked, and the third finds six kinds for its eight picks.
  flow().guardRange = 14.5f;
  flow().guardAim = 3;
  std::vector<std::string> lines = Grow(1, 8);
  EXPECT_NE(std::ranges::find(lines, "Site Guard Shoot Range 14.5 >> 15"), lines.end());
  EXPECT_NE(std::ranges::find(lines, "Site Guard Accuracy 97 >> 98"), lines.end());
  EXPECT_EQ(flow().guardRange, 15);
  EXPECT_EQ(flow().guardAim, 2);

  lines = Grow(2, 8);
  EXPECT_EQ(lines.size(), 7u) << "the range has reached 15";
  EXPECT_NE(std::ranges::find(lines, "Site Guard Accuracy 98 >> 99"), lines.end());
  lines = Grow(3, 8);
  EXPECT_EQ(lines.size(), 6u) << "the aim error has reached 1";
  EXPECT_EQ(flow().guardRange, 15);
  EXPECT_EQ(flow().guardAim, 1);
  for (const std::string& line : lines) EXPECT_LT(KindOf(line), 6) << line;
}

// The damage steps: 1 to 2q + 4, 2q + 5 and 2q + 2 with q the level div 5, every value in
// between drawn.
TEST_F(GameFlowUpgrades, DamageGrowsByAWholeNumberThatWidensEveryFiveLevels) {
  struct Case {
    std::int32_t level;
    std::array<std::int32_t, 3> widest;  // D-Class, Scientist, bullet
  };
  // Levels 4 and 5 lie on either side of a widening: 4 div 5 is 0, so D-Class damage grows by at
  // most 4, while 5 div 5 is 1, giving 2 × 1 + 4 = 6.
  const Case cases[] = {{1, {4, 5, 2}}, {4, {4, 5, 2}}, {5, {6, 7, 4}}, {10, {8, 9, 6}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    std::array<std::map<std::int32_t, int>, 3> steps;
    for (int call = 0; call < 400; ++call) {
      const Tuning before = Now();
      Grow(c.level, 8);
      const Tuning after = Now();
      ++steps[0][after.dClassDmg - before.dClassDmg];
      ++steps[1][after.scientistDmg - before.scientistDmg];
      ++steps[2][after.bulletDmg - before.bulletDmg];
      // Keeps the damage from piling up over 400 growths. Range and aim are left to reach their
      // limits and drop out; eight picks still take all three damage kinds in each call.
      flow().dClassDmg = flow().scientistDmg = flow().bulletDmg = 5;
    }
    for (std::size_t kind = 0; kind < 3; ++kind) {
      // As many distinct steps as the widest one, with 1 the smallest and the widest the largest,
      // means that no whole number between them is missing.
      ASSERT_EQ(steps[kind].size(), static_cast<std::size_t>(c.widest[kind])) << "kind " << kind;
      EXPECT_EQ(steps[kind].begin()->first, 1) << "kind " << kind;
      EXPECT_EQ(steps[kind].rbegin()->first, c.widest[kind]) << "kind " << kind;
    }
  }
}

// Easy, Normal and Hard pick 3, 5 and 8 kinds; each pick is uniform among the kinds left.
TEST_F(GameFlowUpgrades, EachDifficultyPicksItsNumberOfDistinctKindsEvenly) {
  struct Case {
    void (MainScript::*choose)();
    std::size_t picks;
  };
  const Case cases[] = {
      {&MainScript::PlayEasy, 3}, {&MainScript::PlayNormal, 5}, {&MainScript::PlayHard, 8}};
  constexpr int kCalls = 800;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.picks) + " picks");
    Reload();
    StartUp();
    (flow().*c.choose)();
    std::array<int, 8> seen{};
    for (int call = 0; call < kCalls; ++call) {
      // Without this reset both kinds would reach their limits within ten calls, leave the draw
      // and shift the counts of the others.
      flow().guardRange = 10;
      flow().guardAim = 10;
      flow().currentLevel = 1;
      // Called directly because Grow would overwrite the number of picks that the chosen
      // difficulty has set.
      flow().UpgradeEnemies();
      std::vector<std::string> lines = Lines();
      ASSERT_EQ(lines.size(), c.picks + 1);
      std::vector<int> kinds;
      for (std::size_t i = 1; i < lines.size(); ++i) kinds.push_back(KindOf(lines[i]));
      std::ranges::sort(kinds);
      EXPECT_EQ(std::ranges::adjacent_find(kinds), kinds.end()) << "a kind picked twice";
      for (const int kind : kinds) ++seen[static_cast<std::size_t>(kind)];
    }
    // On Easy each kind is expected 800 × 3 / 8 = 300 times, with 46 allowed either way; on Hard
    // each call takes all eight, so 800.
    const double expected = kCalls * static_cast<double>(c.picks) / 8;
    for (std::size_t kind = 0; kind < 8; ++kind) {
      EXPECT_NEAR(seen[kind], expected, 0.15 * expected + 1) << kLineNames[kind];
    }
  }
}

TEST_F(GameFlowUpgrades, PicksBeyondTheEightKindsAreCappedAndNoneLeavesThePersonnelLine) {
  EXPECT_EQ(Grow(1, 20).size(), 8u);
  // Grow expects a personnel line before it drops one, so a size of 0 means that line stood alone.
  // A negative count acts like 0.
  EXPECT_EQ(Grow(1, 0).size(), 0u);
  EXPECT_EQ(Grow(1, -3).size(), 0u);
}

// With no picks the log is the personnel line alone, so the whole text can be compared. The counts
// here are the level plus 39, as level 2 has 41 and level 71 has 110, except for level 1 with its
// 25.
TEST_F(GameFlowUpgrades, ThePersonnelLineShowsTheLevelJustClearedAndTheComingOne) {
  const struct {
    std::int32_t level;
    const char* line;
  } cases[] = {{1, "Personnel Count 25 >> 41"},
               {2, "Personnel Count 41 >> 42"},
               {70, "Personnel Count 109 >> 110"}};
  for (const auto& c : cases) {
    flow().currentLevel = c.level;
    flow().howManyUpgrades = 0;
    flow().UpgradeEnemies();
    EXPECT_EQ(TextOf(flow().changeLog), std::string(c.line) + "\n");
  }
}

}  // namespace
}  // namespace vork::game_flow_test
