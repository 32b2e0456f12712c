// The bite loop through the real binary: where the victims stand picks the attack, the bitten
// become ragdolls and leave the living, the feed pays by kind and square of the count; a
// request that cannot bite still opens and breaks; staff come through the gap of a broken wall,
// and once the creature is out they chase it through the doors they open.
//
// The creature waits in its chamber at (26, 0.2, 17.5) facing +z; its bite zone is centred
// 2.2 units ahead, at x 26 and z 19.7, with the left point 1.2 units to -x and the right one
// 1.2 units to +x. Staff are placed by the game flow's list; the first of each kind spawned is
// also the first object of its name, so the script can still reach it once it is dead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "e2e/game_script.h"
#include "e2e/run_vork.h"

namespace vork::testing {
namespace {

constexpr const char* kFlow = "GameData.MainScript.";

// A flat box of the floor (world x and z), for where a walking staff member must be.
struct Area {
  const char* what;
  float x_min, x_max, z_min, z_max;
};

// A script and every line it must print, in order: most lines exactly, the position of a
// walking staff member inside an area.
class LoopScript {
 public:
  LoopScript& Do(const std::string& line) {
    text_ += line + "\n";
    return *this;
  }
  LoopScript& Expect(const std::string& query, const std::string& value) {
    text_ += query + "\n";
    lines_.push_back({query, value, nullptr});
    return *this;
  }
  LoopScript& Within(const std::string& object, const Area& area) {
    const std::string query = "position " + object;
    text_ += query + "\n";
    lines_.push_back({query, "", &area});
    return *this;
  }
  // Staff member i of the game flow's list, set down at (x, z).
  LoopScript& Place(int i, float x, float z) {
    char line[96];
    std::snprintf(line, sizeof line, "place %snpcs[%d] %g 0.1 %g", kFlow, i, x, z);
    return Do(line);
  }

  // The run's output, line by line against what it must print.
  void Check(const VorkRun& run) const {
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> printed = OutputLines(run.out);
    ASSERT_EQ(printed.size(), lines_.size()) << run.out;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      const Line& line = lines_[i];
      if (!line.area) {
        EXPECT_EQ(printed[i], line.query + " => " + line.value);
        continue;
      }
      float x = 0, y = 0, z = 0;
      const std::string head = line.query + " => (";
      ASSERT_EQ(printed[i].rfind(head, 0), 0u) << printed[i];
      ASSERT_EQ(std::sscanf(printed[i].c_str() + head.size(), "%f, %f, %f)", &x, &y, &z), 3)
          << printed[i];
      const Area& area = *line.area;
      EXPECT_TRUE(x >= area.x_min && x <= area.x_max && z >= area.z_min && z <= area.z_max)
          << printed[i] << " is not " << area.what;
    }
  }
  const std::string& text() const { return text_; }

 private:
  struct Line {
    std::string query;
    std::string value;
    const Area* area;
  };
  std::string text_;
  std::vector<Line> lines_;
};

enum class Kind { kDClass, kScientist, kGuard };

// The name every copy of a kind carries.
const char* NameOf(Kind kind) {
  switch (kind) {
    case Kind::kDClass:
      return "D-Class(Clone)";
    case Kind::kScientist:
      return "scientist(Clone)";
    case Kind::kGuard:
      return "vorkGuard(Clone)";
  }
  return "";
}

const char* SkeletonOf(Kind kind) {
  return kind == Kind::kGuard ? "mtf_skeleton" : "classd_skeleton";
}

// "[a, b, c]" without the entries at `gone`.
std::string ListWithout(const std::vector<std::string>& names, const std::vector<int>& gone) {
  std::string list = "[";
  for (int i = 0; i < static_cast<int>(names.size()); ++i) {
    if (std::find(gone.begin(), gone.end(), i) != gone.end()) continue;
    if (list.size() > 1) list += ", ";
    list += names[i];
  }
  return list + "]";
}

class BiteLoop : public ::testing::Test {
 protected:
  // The first level's staff of a Normal run, as the game flow lists them; the same in every
  // run of the same seed.
  static void SetUpTestSuite() {
    TempFolder folder;
    GameScript looked;
    looked.StartRun("normalButton").Do("get GameData.MainScript.npcs");
    const VorkRun run = RunGameScript(folder.File("store.db"), looked);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = OutputLines(run.out);
    ASSERT_EQ(lines.size(), 1u) << run.out;
    const std::string list = lines[0].substr(lines[0].find("=> [") + 4);
    roster_.clear();
    std::size_t start = 0;
    for (std::size_t comma; (comma = list.find_first_of(",]", start)) != std::string::npos;) {
      roster_.push_back(list.substr(start, comma - start));
      start = comma + 2;
    }
  }

  // The place in the list of the `nth` member (from 0) of `kind`.
  static int Member(Kind kind, int nth) {
    for (int i = 0; i < static_cast<int>(roster_.size()); ++i) {
      if (roster_[i] == NameOf(kind) && nth-- == 0) return i;
    }
    ADD_FAILURE() << "the first level has too few " << NameOf(kind);
    return 0;
  }

  // A run of Normal at its first level, its staff spawned.
  static LoopScript StartRun() {
    LoopScript script;
    script.Do("frames 2").Do("click playButton").Do("frames 1").Do("click normalButton");
    script.Do("frames 2");
    return script;
  }

  VorkRun Run(const LoopScript& script) {
    return RunVork({"--headless", "--script", "-", "--scene", "GameScene", "--store",
                    folder_.File("store.db")},
                   script.text());
  }

  static inline std::vector<std::string> roster_;
  TempFolder folder_;
};

struct Victim {
  Kind kind;
  int nth;  // of its kind in the list; the first can be named after its death
  float x, z;
};

constexpr float kLeft = 24.9f, kMiddle = 26, kRight = 27.1f;  // (world x) of the bite zone
constexpr float kAhead = 19.7f;                               // (world z) its centre

TEST_F(BiteLoop, WhereTheVictimsStandPicksTheBiteTheyBecomeRagdollsAndTheFeedPaysThem) {
  struct Case {
    const char* what;
    std::vector<Victim> staff;
    const char* animation;
    std::vector<std::string> feed;  // labels from the top; the rest stay empty
    int points;
  };
  // Rewards 10 (D-Class), 20 (Scientist), 30 (Guard), multiplier 1: n of a kind pay n × n × it.
  const Case cases[] = {
      {"nobody: the middle bite", {}, "AttackAll", {}, 0},
      {"on the left", {{Kind::kDClass, 0, kLeft, kAhead}}, "AttackLeft", {"+10 D-Class"}, 10},
      {"on the right",
       {{Kind::kScientist, 0, kRight, kAhead}},
       "AttackRight",
       {"+20 Scientist"},
       20},
      {"in the middle", {{Kind::kGuard, 0, kMiddle, kAhead}}, "AttackAll", {"+30 Guard"}, 30},
      {"two on the right",
       {{Kind::kGuard, 0, kRight, kAhead - 0.5f}, {Kind::kGuard, 1, kRight, kAhead + 0.5f}},
       "AttackRight",
       {"+120 Guard x2"},
       120},
      {"two of a kind on the left and the right",
       {{Kind::kDClass, 0, kLeft, kAhead}, {Kind::kDClass, 1, kRight, kAhead}},
       "AttackAll",
       {"+40 D-Class x2"},
       40},
      {"every kind: the newest line on top",
       {{Kind::kDClass, 0, kLeft, kAhead},
        {Kind::kScientist, 0, kMiddle, kAhead},
        {Kind::kGuard, 0, kRight, kAhead - 0.5f},
        {Kind::kGuard, 1, kRight, kAhead + 0.5f}},
       "AttackAll",
       {"+120 Guard x2", "+20 Scientist", "+10 D-Class"},
       150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string flow = kFlow;
    const int bitten = static_cast<int>(c.staff.size());
    LoopScript script = StartRun();
    std::vector<int> places;
    for (const Victim& victim : c.staff) {
      places.push_back(Member(victim.kind, victim.nth));
      script.Place(places.back(), victim.x, victim.z);
    }
    script.Do("frames 1").Expect("get Vork.Animator.state", "Idle");
    script.Do("call Vork.ThirdPersonMovement.Attack").Do("frames 1");  // the bite
    script.Expect("get Vork.ThirdPersonMovement.AttackCoolDownTime", "0.8");
    // New lines come in transparent and fade in; without any the feed is left as it was.
    script.Expect("get " + flow + "recentlyEarned[0].Label.color",
                  bitten ? "(1, 1, 1, 0)" : "(1, 1, 1, 1)");
    script.Do("frames 1").Expect("get Vork.Animator.state", c.animation);
    for (const Victim& victim : c.staff) {
      if (victim.nth != 0) continue;
      const std::string name = NameOf(victim.kind);
      script.Expect("get " + name + ".VorkScript.dead", "true")
          .Expect("get " + name + "/" + SkeletonOf(victim.kind) + "/Hips.Rigidbody.isKinematic",
                  "false")
          .Expect("get " + name + ".PathAgent.enabled", "false");
    }
    script.Expect("get " + flow + "npcs", ListWithout(roster_, places))
        .Expect("count spatter", std::to_string(bitten))
        .Expect("get " + flow + "casualties", std::to_string(bitten));
    for (int label = 0; label < 5; ++label) {
      const std::size_t at = static_cast<std::size_t>(label);
      script.Expect("text " + flow + "recentlyEarned[" + std::to_string(label) + "]",
                    at < c.feed.size() ? c.feed[at] : "");
    }
    script.Expect("get " + flow + "points", std::to_string(c.points))
        .Expect("text " + flow + "pointCounter", std::to_string(c.points) + " Points");
    script.Do("seconds 0.5")
        .Expect("get " + flow + "recentlyEarned[0].Label.color", "(1, 1, 1, 1)");
    script.Check(Run(script));
  }
}

// Beside the door out of the hall north of the chamber (its leaf at x 6, z 36), with the
// hall's walls in reach and a D-Class in the middle of the bite zone.
TEST_F(BiteLoop, ARequestDuringTheCooldownOrWhileDeadOpensAndBreaksButDoesNotBite) {
  struct Case {
    const char* what;
    std::vector<std::string> before;  // lines that leave the bite ready, cooling down or dead
    bool bites;
    const char* cool_down;  // (s) left right after the request's frame
  };
  const Case cases[] = {
      {"ready", {}, true, "0.8"},
      // A bite of nobody at the start, one frame before.
      {"cooling down", {"call Vork.ThirdPersonMovement.Attack", "frames 1"}, false, "0.78333336"},
      {"dead", {"call GameData.MainScript.DamagePlayer 100000", "frames 1"}, false, "0"},
  };
  const std::string door = "doorz(Clone)/door";
  const std::string victim = NameOf(Kind::kDClass);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoopScript script = StartRun();
    for (const std::string& line : c.before) script.Do(line);
    script.Do("place Vork 9.5 0.2 37.5").Place(Member(Kind::kDClass, 0), 9.5f, 39.7f);
    script.Expect("get " + door + ".DoorScript.open", "false")
        .Expect("count brokenWall(Clone)", "0")
        .Do("call Vork.ThirdPersonMovement.Attack")
        .Expect("get " + door + ".DoorScript.open", "true")
        .Expect("get " + door + ".BoxCollider.enabled", "false")
        .Do("frames 1")
        .Expect("count brokenWall(Clone)", "3")
        .Expect("get Vork.ThirdPersonMovement.attackNow", "false")
        .Expect("get Vork.ThirdPersonMovement.AttackCoolDownTime", c.cool_down)
        .Expect("get " + victim + ".VorkScript.dead", c.bites ? "true" : "false")
        .Expect("get GameData.MainScript.casualties", c.bites ? "1" : "0")
        .Expect("text GameData.MainScript.recentlyEarned[0]", c.bites ? "+10 D-Class" : "")
        // A dropped request is not kept for when the bite is ready again.
        .Do("seconds 1")
        .Expect("get Vork.ThirdPersonMovement.AttackCoolDownTime", "0")
        .Expect("get " + victim + ".VorkScript.dead", c.bites ? "true" : "false")
        .Expect("get GameData.MainScript.casualties", c.bites ? "1" : "0");
    script.Check(Run(script));
  }
}

// The creature knocks a hole in its chamber's west wall and steps back in; a D-Class in the
// service corridor outside chases it. The chamber's doors do not let the staff in, so only the
// gap does.
TEST_F(BiteLoop, AfterAWallBreaksStaffPathThroughTheGap) {
  static constexpr Area kOutside = {"where it was set down", 2.9f, 3.1f, 18.9f, 19.1f};
  static constexpr Area kInside = {"inside the chamber", 8, 41, 9, 30};
  struct Case {
    const char* what;
    bool broken;
    const char* pieces;
    const Area* ends;
  };
  const Case cases[] = {
      {"the wall stands", false, "0", &kOutside},
      {"the wall is broken", true, "4", &kInside},
  };
  const std::string member = NameOf(Kind::kDClass);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoopScript script = StartRun();
    script.Do("call Vork.CharacterMover.Move \"(-30, 0, 0)\"")
        .Expect("position Vork", "(7.42, 0.19166668, 17.5)");
    if (c.broken) script.Do("call Vork.ThirdPersonMovement.Attack");
    script.Do("frames 1")
        .Expect("count brokenWall(Clone)", c.pieces)
        .Do("call Vork.CharacterMover.Move \"(10, 0, 0)\"")
        .Place(Member(Kind::kDClass, 0), 3, 19)
        .Do("set " + member + ".VorkScript.dontFollowIfCantSee false")
        .Do("frames 1")
        .Expect("get " + member + ".VorkScript.playerInSightRange", "true")
        .Do("seconds 4")
        .Within(member, *c.ends);
    script.Check(Run(script));
  }
}

// A D-Class in the service corridor west of the hall, the creature in the hall; the only way
// between is the door at x 6, z 36. Until the creature has escaped the member waits in sight
// of it; then it walks to the door, opens it and comes through.
TEST_F(BiteLoop, StaffChaseTheCreatureOnceItHasEscapedAndOpenDoorsOnTheirWay) {
  static constexpr Area kWaiting = {"where it was set down", 2.9f, 3.1f, 29.9f, 30.1f};
  static constexpr Area kInTheHall = {"in the hall past the door", 7, 13, 34.5f, 40.5f};
  const std::string member = NameOf(Kind::kDClass);
  const std::string door = "doorz(Clone)/door";
  LoopScript script = StartRun();
  // The doors tell of the escape in the first frame; it is held back to see the wait.
  script.Do("set Vork.ThirdPersonMovement.hasEscaped false")
      .Do("set " + member + ".VorkScript.hasExited false")
      .Do("place Vork 11 0.2 37.5")
      .Place(Member(Kind::kDClass, 0), 3, 30)
      .Do("seconds 2")
      .Expect("get " + member + ".VorkScript.playerInSightRange", "true")
      .Expect("get " + member + ".VorkScript.hasExited", "false")
      .Within(member, kWaiting)
      .Expect("get " + door + ".DoorScript.open", "false")
      .Do("set Vork.ThirdPersonMovement.hasEscaped true")
      .Do("frames 1")
      .Expect("get " + member + ".VorkScript.hasExited", "true")
      .Do("seconds 4")
      .Expect("get " + door + ".DoorScript.open", "true")
      .Expect("get " + door + ".BoxCollider.enabled", "false")
      .Within(member, kInTheHall);
  script.Check(Run(script));
}

}  // namespace
}  // namespace vork::testing
