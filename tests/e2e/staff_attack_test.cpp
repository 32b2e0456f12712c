// The staff's attacks in the real game, through the binary, at 100 frames a second: a punch
// lands 0.59 s after it is thrown and not at all if the puncher dies first; a Site Guard's
// burst is three bullets that strike the creature for the bulletDmg of the moment they strike;
// and bullets that miss strike the wall behind, throw their sparks there and are gone 3 s
// later. The creature waits at (26, 0.2, 17.5) in its chamber; every other member of the level
// is told to hold off, so only the one under test fights.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "e2e/game_script.h"
#include "e2e/run_vork.h"

namespace vork::testing {
namespace {

constexpr int kFirstLevelStaff = 25;

std::string Member(int index) {
  return "GameData.MainScript.npcs[" + std::to_string(index) + "]";
}
std::string Staff(int index) {
  return Member(index) + ".VorkScript";
}

// The value printed by a query line.
std::string ValueOf(const std::string& line) {
  const std::size_t arrow = line.find(" => ");
  return arrow == std::string::npos ? "" : line.substr(arrow + 4);
}

struct Triple {
  float x = 0, y = 0, z = 0;
};
Triple TripleOf(const std::string& line) {
  Triple t;
  std::sscanf(ValueOf(line).c_str(), "(%f, %f, %f)", &t.x, &t.y, &t.z);
  return t;
}

class StaffAttacksInTheGame : public ::testing::Test {
 protected:
  VorkRun Run(const GameScript& script) {
    return RunGameScript(folder_.File("store.db"), script, {"--dt", "0.01"});
  }
  // The first level's staff in the game flow's order, as one run of the same seed spawns them;
  // the index of the first whose name starts with `kind`.
  int FirstOfKind(const std::string& kind) {
    GameScript list;
    list.StartRun("normalButton").Do("get GameData.MainScript.npcs");
    const VorkRun run = Run(list);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string names = ValueOf(OutputLines(run.out).at(0));
    int index = 0;
    for (std::size_t at = 1; at < names.size(); ++index) {
      if (names.compare(at, kind.size(), kind) == 0) return index;
      at = names.find(", ", at);
      if (at == std::string::npos) break;
      at += 2;
    }
    ADD_FAILURE() << "no " << kind << " among " << names;
    return 0;
  }
  // A run of the first level on Normal where only `fighter` fights and health does not grow back.
  static GameScript OnlyOneFights(int fighter) {
    GameScript script;
    script.StartRun("normalButton");
    for (int i = 0; i < kFirstLevelStaff; ++i) {
      script.Do("set " + Staff(i) + ".dontAttack " + (i == fighter ? "false" : "true"));
    }
    script.Do("set GameData.MainScript.hpRegenerationPerSecond 0").Get("vorkHp", "150");
    return script;
  }
  static void ExpectPrinted(const VorkRun& run, const GameScript& script) {
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> lines = OutputLines(run.out);
    ASSERT_GE(lines.size(), script.expected().size()) << run.out;
    lines.resize(script.expected().size());
    EXPECT_EQ(lines, script.expected());
  }

  TempFolder folder_;
};

TEST_F(StaffAttacksInTheGame, APunchLandsHitDmgAfterZeroPointFiveNineSeconds) {
  const int puncher = FirstOfKind("D-C");
  GameScript script = OnlyOneFights(puncher);
  script.Expect("get " + Staff(puncher) + ".hitDmg", "5")
      .Do("place " + Member(puncher) + " 28 0 17.5")  // 0.75 from the creature's hide
      .Do("frames 1")
      .Expect("get " + Staff(puncher) + ".alreadyAttacked", "true")
      .Do("frames 58")
      .Get("vorkHp", "150")
      .Do("frames 1")
      .Get("vorkHp", "145");
  ExpectPrinted(Run(script), script);
}

TEST_F(StaffAttacksInTheGame, APuncherThatDiesBeforeItsBlowLandsDealsNothing) {
  const int puncher = FirstOfKind("D-C");
  GameScript script = OnlyOneFights(puncher);
  script.Do("place " + Member(puncher) + " 28 0 17.5")
      .Do("frames 1")
      .Expect("get " + Staff(puncher) + ".alreadyAttacked", "true")
      .Do("frames 40")
      .Do("call " + Staff(puncher) + ".Die")
      .Do("frames 30")
      .Get("vorkHp", "150")
      .Expect("count spatter(Clone)", "1");
  ExpectPrinted(Run(script), script);
}

// 0.02 s to the first shot and 0.04 s between shots; 6 units of flight take about 0.14 s. The
// damage is raised after the last shot and before the first strike: each bullet reads it as it
// hits. The guard's hand is steady (no spread), so the strikes fall on known frames.
TEST_F(StaffAttacksInTheGame, ABurstIsThreeBulletsThatStrikeForTheBulletDamageOfTheMoment) {
  const int guard = FirstOfKind("vork");
  GameScript script = OnlyOneFights(guard);
  script.Get("bulletDmg", "2")
      .Do("set " + Staff(guard) + ".accuracy 0")
      .Do("place " + Member(guard) + " 34 0 17.5")  // 8 units from the creature
      .Do("frames 1")
      .Expect("get " + Staff(guard) + ".alreadyAttacked", "true")
      .Expect("count bullet(Clone)", "0")
      .Do("frames 2")
      .Expect("count bullet(Clone)", "1")
      .Do("frames 4")
      .Expect("count bullet(Clone)", "2")
      .Do("frames 4")
      .Expect("count bullet(Clone)", "3")
      .Do("set GameData.MainScript.bulletDmg 5")
      .Do("frames 6")
      .Get("vorkHp", "150")
      .Expect("count hitVork(Clone)", "0")
      .Do("frames 1")
      .Get("vorkHp", "145")
      .Expect("count hitVork(Clone)", "1")
      .Do("frames 4")
      .Get("vorkHp", "140")
      .Expect("count hitVork(Clone)", "2")
      .Do("frames 4")
      .Get("vorkHp", "135")
      .Expect("count hitVork(Clone)", "3")
      .Expect("count hitConcrete(Clone)", "0")
      .Expect("get bullet(Clone).BulletScript.hitSomething", "true");
  ExpectPrinted(Run(script), script);
}

// The creature steps out of the line of fire once the burst is away: the bullets fly on to the
// chamber's north wall (its face at z = 32.9), strike it 0.47 s after the first shot, throw
// their sparks facing back out of it, and lie hidden there until they are gone 3 s later.
TEST_F(StaffAttacksInTheGame, BulletsThatMissStrikeTheWallAndAreGoneThreeSecondsLater) {
  const int guard = FirstOfKind("vork");
  GameScript script = OnlyOneFights(guard);
  script.Do("set " + Staff(guard) + ".accuracy 0")
      .Do("place " + Member(guard) + " 26 0 9.5")  // 8 units south of the creature
      .Do("frames 1")
      .Expect("get " + Staff(guard) + ".alreadyAttacked", "true")
      .Do("frames 10")
      .Expect("count bullet(Clone)", "3")
      .Do("place Vork 34 0.2 17.5")
      .Do("set " + Staff(guard) + ".dontAttack true")
      .Do("frames 38")
      .Expect("count hitConcrete(Clone)", "0")
      .Expect("get bullet(Clone).BulletScript.hitSomething", "false")
      .Do("frames 1")
      .Expect("count hitConcrete(Clone)", "1")
      .Expect("get bullet(Clone).BulletScript.hitSomething", "true")
      .Expect("get bullet(Clone).SphereCollider.enabled", "false")
      .Expect("get bullet(Clone).MeshRenderer.enabled", "false")
      .Expect("get bullet(Clone).Light.enabled", "false")
      .Get("vorkHp", "150")
      .Do("frames 10")
      .Expect("count hitConcrete(Clone)", "3")
      .Do("frames 289")
      .Expect("count bullet(Clone)", "3")
      .Expect("count hitConcrete(Clone)", "0")
      .Do("frames 2")
      .Expect("count bullet(Clone)", "2")
      .Do("frames 10")
      .Expect("count bullet(Clone)", "0");
  ExpectPrinted(Run(script), script);

  // Where the first sparks were thrown, and which way they face.
  GameScript at = OnlyOneFights(guard);
  at.Do("set " + Staff(guard) + ".accuracy 0")
      .Do("place " + Member(guard) + " 26 0 9.5")
      .Do("frames 11")
      .Do("place Vork 34 0.2 17.5")
      .Do("frames 39")
      .Do("position hitConcrete(Clone)")
      .Do("rotation hitConcrete(Clone)");
  const VorkRun run = Run(at);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = OutputLines(run.out);
  ASSERT_EQ(lines.size(), at.expected().size() + 2) << run.out;
  const Triple sparks = TripleOf(lines[lines.size() - 2]);
  // On the wall's face (within the bullet's tip), straight north of the guard, above the floor.
  EXPECT_NEAR(sparks.z, 32.9f, 0.06f) << lines[lines.size() - 2];
  EXPECT_NEAR(sparks.x, 26, 1) << lines[lines.size() - 2];
  EXPECT_GT(sparks.y, 0.5f) << lines[lines.size() - 2];
  EXPECT_LT(sparks.y, 4) << lines[lines.size() - 2];
  // Turned half round: facing -z, back out of the wall.
  const Triple facing = TripleOf(lines.back());
  EXPECT_NEAR(std::remainder(facing.x, 360.0f), 0, 0.01f) << lines.back();
  EXPECT_NEAR(facing.y, 180, 0.01f) << lines.back();
  EXPECT_NEAR(std::remainder(facing.z, 360.0f), 0, 0.01f) << lines.back();
}

}  // namespace
}  // namespace vork::testing
