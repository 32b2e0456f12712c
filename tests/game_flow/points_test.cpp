// Kills, points and the earned-points feed: what one blow pays, and how its lines fade in,
// scroll down and fade out.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "game_flow_fixture.h"

namespace vork::game_flow_test {
namespace {

class GameFlowPoints : public GameFlowTest {
 protected:
  void SetUp() override { StartUp(); }

  /// The staff members one blow killed, as scene objects named so (the spawn names copies
  /// "D-Class(Clone)" and so on).
  std::vector<ObjectRef> Victims(const std::vector<std::string>& names) {
    std::vector<ObjectRef> victims;
    for (const std::string& name : names) victims.push_back(&scene().CreateObject(name));
    return victims;
  }
  void Blow(const std::vector<std::string>& names) { flow().GetKills(Victims(names)); }

  std::array<std::string, 5> Lines() {
    std::array<std::string, 5> lines;
    for (std::size_t i = 0; i < lines.size(); ++i) lines[i] = TextOf(flow().recentlyEarned[i]);
    return lines;
  }
  float Alpha(std::size_t line) { return ColorOf(flow().recentlyEarned[line]).a; }
  std::array<float, 5> Alphas() {
    std::array<float, 5> alphas;
    for (std::size_t i = 0; i < alphas.size(); ++i) alphas[i] = Alpha(i);
    return alphas;
  }
  /// Steps `seconds` of game time at 60 frames per second.
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60 + 0.5f)); }
};

TEST_F(GameFlowPoints, ABlowPaysByKindTheSquareOfTheCountAndTheMultiplier) {
  constexpr std::int32_t kHuge = 1 << 30;
  struct Case {
    const char* name;
    std::vector<std::string> victims;
    std::array<std::int32_t, 3> rewards;  // D-Class, Scientist, Site Guard
    std::int32_t multiplier;
    std::array<const char*, 3> lines;  // the feed's top three lines afterwards, newest first
    std::int32_t gained;
    std::int32_t casualties;
  };
  const Case cases[] = {
      {"one D-Class", {"D-Class(Clone)"}, {10, 20, 30}, 1, {"+10 D-Class", "", ""}, 10, 1},
      {"three D-Class at once",
       {"D-Class(Clone)", "D-Class(Clone)", "D-Class(Clone)"},
       {10, 20, 30},
       1,
       {"+90 D-Class x3", "", ""},
       90,
       3},
      {"a Scientist and two Guards, doubled",
       {"vorkGuard(Clone)", "scientist(Clone)", "vorkGuard(Clone)"},
       {10, 20, 30},
       2,
       {"+240 Guard x2", "+40 Scientist", ""},
       280,
       3},
      {"every kind: D-Class first, Guard on top",
       {"vorkGuard(Clone)", "D-Class(Clone)", "scientist(Clone)", "D-Class(Clone)"},
       {5, 7, 11},
       1,
       {"+11 Guard", "+7 Scientist", "+20 D-Class x2"},
       38,
       4},
      {"only the start of the name counts",
       {"sci-fi poster", "vorkshootpos", "D-C", "Guard", "d-class(Clone)", "a scientist", ""},
       {10, 20, 30},
       1,
       {"+30 Guard", "+20 Scientist", "+10 D-Class"},
       60,
       3},
      {"32-bit arithmetic wraps",
       {"D-Class(Clone)", "D-Class(Clone)"},
       {kHuge, 0, 0},
       1,
       {"+0 D-Class x2", "", ""},
       0,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reload();
    StartUp();
    flow().points = 5;
    flow().casualties = 2;
    flow().rewardForDClass = c.rewards[0];
    flow().rewardForScientist = c.rewards[1];
    flow().rewardForGuard = c.rewards[2];
    flow().multiplier = c.multiplier;
    Blow(c.victims);
    const std::array<std::string, 5> lines = Lines();
    for (std::size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(lines[i], c.lines[i]) << i;
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(flow().points, 5 + c.gained);
    EXPECT_EQ(TextOf(flow().pointCounter), std::to_string(5 + c.gained) + " Points");
    EXPECT_EQ(flow().casualties, 2 + c.casualties);
    EXPECT_EQ(flow().fadeAllOutTime, 5);
  }
}

TEST_F(GameFlowPoints, AMemberListedTwiceCountsTwice) {
  const std::vector<ObjectRef> lone = Victims({"D-Class(Clone)"});
  flow().GetKills({lone[0], lone[0]});
  EXPECT_EQ(Lines()[0], "+40 D-Class x2");
  EXPECT_EQ(flow().points, 40);
  EXPECT_EQ(flow().casualties, 2);
}

// A victim whose body is already gone is nobody of any kind.
TEST_F(GameFlowPoints, AVictimAlreadyDestroyedCountsNothing) {
  std::vector<ObjectRef> victims = Victims({"D-Class(Clone)", "scientist(Clone)"});
  scene().DestroyNow(*victims[0]);
  flow().GetKills(victims);
  EXPECT_EQ(Lines()[0], "+20 Scientist");
  EXPECT_EQ(Lines()[1], "");
  EXPECT_EQ(flow().casualties, 1);
}

TEST_F(GameFlowPoints, ABlowWithoutVictimsChangesNothing) {
  flow().points = 12;
  flow().PointsUpdate();
  Blow({"D-Class(Clone)"});
  StepSeconds(2);
  const std::array<std::string, 5> lines = Lines();
  const std::array<float, 5> alphas = Alphas();
  const float wait = flow().fadeAllOutTime;

  Blow({});
  Blow({"Creature", "visitor"});
  EXPECT_EQ(flow().fadeAllOutTime, wait);
  StepSeconds(1);
  EXPECT_EQ(Lines(), lines);
  EXPECT_EQ(Alphas(), alphas);
  EXPECT_EQ(flow().points, 22);
  EXPECT_EQ(TextOf(flow().pointCounter), "22 Points");
  EXPECT_EQ(flow().casualties, 1);
}

TEST_F(GameFlowPoints, SixSingleKillsLeaveTheLastFiveNewestOnTop) {
  for (std::int32_t reward = 1; reward <= 6; ++reward) {
    flow().rewardForDClass = reward;
    Blow({"D-Class(Clone)"});
    Step();
  }
  EXPECT_EQ(Lines(), (std::array<std::string, 5>{"+6 D-Class", "+5 D-Class", "+4 D-Class",
                                                 "+3 D-Class", "+2 D-Class"}));
  EXPECT_EQ(flow().points, 21);
}

// The new lines start invisible and reach full in ten steps of 0.05 s; the older lines below
// them show fully from the start.
TEST_F(GameFlowPoints, NewLinesFadeInInTenStepsWhileTheOlderOnesShowFully) {
  Blow({"D-Class(Clone)"});
  StepSeconds(1);
  Blow({"scientist(Clone)", "vorkGuard(Clone)"});
  EXPECT_EQ(Alphas(), (std::array<float, 5>{0, 0, 1, 1, 1}));

  std::vector<float> seen;  // label 0's alpha after each frame, whenever it changes
  int frames_to_first = 0;
  for (int frame = 1; frame <= 40; ++frame) {
    Step();
    if (Alpha(0) != (seen.empty() ? 0.0f : seen.back())) {
      if (seen.empty()) frames_to_first = frame;
      seen.push_back(Alpha(0));
    }
    EXPECT_EQ(Alpha(1), Alpha(0)) << "both new lines fade together";
    EXPECT_EQ(Alpha(2), 1) << "the older line stays fully shown";
  }
  ASSERT_EQ(seen.size(), 10u);
  for (std::size_t step = 0; step < seen.size(); ++step) {
    EXPECT_NEAR(seen[step], 0.1f * static_cast<float>(step + 1), 1e-6f) << step;
  }
  EXPECT_EQ(seen.back(), 1);
  EXPECT_GE(frames_to_first, 3) << "the first step waits 0.05 s";
  EXPECT_LE(frames_to_first, 4);
  EXPECT_EQ(ColorOf(flow().recentlyEarned[0]), Color(1, 1, 1, 1));
}

// Five seconds after the last blow the whole feed fades from 0.9 to 0 in ten steps of 0.1 s;
// the texts stay and scroll on with the next kills.
TEST_F(GameFlowPoints, TheFeedFadesOutFiveSecondsAfterTheLastBlow) {
  Blow({"D-Class(Clone)"});
  StepSeconds(4.9f);
  EXPECT_EQ(Alphas(), (std::array<float, 5>{1, 1, 1, 1, 1}));
  EXPECT_GT(flow().fadeAllOutTime, 0);

  std::vector<float> seen{1};
  for (int frame = 0; frame < 90; ++frame) {
    Step();
    const std::array<float, 5> alphas = Alphas();
    for (float alpha : alphas) EXPECT_EQ(alpha, alphas[0]) << "the whole feed fades as one";
    if (alphas[0] != seen.back()) seen.push_back(alphas[0]);
  }
  ASSERT_EQ(seen.size(), 11u);
  for (std::size_t step = 1; step < seen.size(); ++step) {
    EXPECT_NEAR(seen[step], 1 - 0.1f * static_cast<float>(step), 1e-6f) << step;
  }
  EXPECT_EQ(flow().fadeAllOutTime, 0);
  EXPECT_EQ(Lines()[0], "+10 D-Class");

  Blow({"scientist(Clone)"});
  EXPECT_EQ(Lines()[0], "+20 Scientist");
  EXPECT_EQ(Lines()[1], "+10 D-Class");
  EXPECT_EQ(Alphas(), (std::array<float, 5>{0, 1, 1, 1, 1}));
}

TEST_F(GameFlowPoints, AKillInTheWaitStartsItAgain) {
  Blow({"D-Class(Clone)"});
  StepSeconds(4);
  Blow({"D-Class(Clone)"});
  EXPECT_EQ(flow().fadeAllOutTime, 5);
  StepSeconds(4.5f);
  EXPECT_EQ(Alphas(), (std::array<float, 5>{1, 1, 1, 1, 1}));
  StepSeconds(1);
  EXPECT_LT(Alpha(0), 1) << "faded 5 s after the second blow";
}

// The fade-out looks at the wait before each step: a kill during it stops it there, the older
// lines show fully again and the new one fades in on top.
TEST_F(GameFlowPoints, AKillDuringTheFadeOutStopsItAndShowsTheOlderLinesAgain) {
  Blow({"D-Class(Clone)"});
  Blow({"vorkGuard(Clone)"});
  StepSeconds(5.35f);
  ASSERT_LT(Alpha(1), 0.9f);
  ASSERT_GT(Alpha(1), 0);

  Blow({"scientist(Clone)"});
  EXPECT_EQ(Alphas(), (std::array<float, 5>{0, 1, 1, 1, 1}));
  StepSeconds(0.6f);
  EXPECT_EQ(Alphas(), (std::array<float, 5>{1, 1, 1, 1, 1}));
  EXPECT_EQ(Lines()[0], "+20 Scientist");
  EXPECT_EQ(Lines()[1], "+30 Guard");
  EXPECT_EQ(Lines()[2], "+10 D-Class");
  StepSeconds(4);
  EXPECT_EQ(Alphas(), (std::array<float, 5>{1, 1, 1, 1, 1})) << "the new wait is 5 s";
}

// Two blows less than half a second apart: each fade-in sets its own number of top lines at
// its own steps, so the first one's lines go on fading in under the second's.
TEST_F(GameFlowPoints, TwoQuickBlowsRunTwoFadeInsSideBySide) {
  Blow({"D-Class(Clone)", "scientist(Clone)"});
  StepSeconds(0.2f);
  const float first = Alpha(1);
  ASSERT_GT(first, 0);
  ASSERT_LT(first, 1);

  Blow({"vorkGuard(Clone)"});
  EXPECT_EQ(Alphas(), (std::array<float, 5>{0, 1, 1, 1, 1}));
  StepSeconds(0.05f);
  EXPECT_LT(Alpha(1), 1) << "the first blow's fade-in still sets its two lines";
  StepSeconds(0.5f);
  EXPECT_EQ(Alphas(), (std::array<float, 5>{1, 1, 1, 1, 1}));
}

TEST_F(GameFlowPoints, AddPointsAddsAndRedrawsTheCounter) {
  const struct {
    std::int32_t start;
    std::int32_t amount;
    std::int32_t total;
  } cases[] = {
      {0, 250, 250},
      {100, -40, 60},
      {std::numeric_limits<std::int32_t>::max(), 1, std::numeric_limits<std::int32_t>::min()},
  };
  for (const auto& c : cases) {
    flow().points = c.start;
    flow().AddPoints(c.amount);
    EXPECT_EQ(flow().points, c.total);
    EXPECT_EQ(TextOf(flow().pointCounter), std::to_string(c.total) + " Points");
  }
  EXPECT_EQ(Lines()[0], "") << "no feed line for points that are not a kill";
}

// Scripts can call the feed's operations with any count; only the five lines there are change.
TEST_F(GameFlowPoints, FeedOperationsTakeAnyCount) {
  for (std::int32_t count : {7, -3, std::numeric_limits<std::int32_t>::max()}) {
    SCOPED_TRACE(count);
    flow().fadeAllOutTime = 0;
    flow().FadeInStuff(count);
    EXPECT_EQ(flow().fadeAllOutTime, 5);
    StepSeconds(0.6f);
    EXPECT_EQ(Alphas(), (std::array<float, 5>{1, 1, 1, 1, 1}));
  }
  flow().SetLine("first");
  EXPECT_EQ(Lines()[0], "first");
}

TEST_F(GameFlowPoints, ShowsItsOperationsByName) {
  for (const char* operation : {"GetKills", "PointsUpdate", "AddPoints", "FadeInStuff", "SetLine",
                                "FadeInAmount", "FadeOutAll"}) {
    EXPECT_NE(MainScript::StaticType().FindOperation(operation), nullptr) << operation;
  }
  const OperationInfo& get_kills = *MainScript::StaticType().FindOperation("GetKills");
  ASSERT_EQ(get_kills.parameters.size(), 1u);
  EXPECT_EQ(get_kills.parameters[0].type, ValueType::kList);
  EXPECT_EQ(get_kills.parameters[0].element, ValueType::kObject);
}

}  // namespace
}  // namespace vork::game_flow_test
