// The staff in the real game, through the binary: the key "i", ragdolls that freeze and go,
// and the chase that begins with the creature's escape. Staff are moved next to the creature
// by warping their agents; the creature waits at (26, 0.2, 17.5) in its chamber.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_vork.h"

namespace vork::testing {
namespace {

constexpr const char* kStartRun =
    "frames 2\nclick playButton\nframes 1\nclick normalButton\nframes 2\n";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The value printed by a query line.
std::string ValueOf(const std::string& line) {
  const std::size_t arrow = line.find(" => ");
  return arrow == std::string::npos ? "" : line.substr(arrow + 4);
}

// The x and z of a printed position "(x, y, z)".
std::pair<float, float> FlatOf(const std::string& position) {
  float x = 0, y = 0, z = 0;
  std::sscanf(position.c_str(), "(%f, %f, %f)", &x, &y, &z);
  return {x, z};
}

std::string Warp(int npc, const std::string& where) {
  return "call GameData.MainScript.npcs[" + std::to_string(npc) + "].PathAgent.Warp \"" + where +
         "\"\n";
}

class StaffInTheGame : public ::testing::Test {
 protected:
  VorkRun Script(const std::string& script) {
    return RunVork({"--headless", "--script", "-", "--scene", "GameScene", "--store",
                    folder_.File("store.db")},
                   kStartRun + script);
  }
  // The living staff, as the game flow lists them.
  static std::string Staff() { return "get GameData.MainScript.npcs\n"; }
  static int Entries(const std::string& line) {
    const std::string list = ValueOf(line);
    if (list == "[]") return 0;
    int entries = 1;
    for (char c : list) entries += c == ',' ? 1 : 0;
    return entries;
  }

  TempFolder folder_;
};

TEST_F(StaffInTheGame, TheKeyIKillsTheStaffWithinFiveUnitsOfTheCreature) {
  VorkRun run =
      Script(Warp(0, "(29, 0, 17.5)") + Warp(1, "(26, 0, 22)") + Warp(2, "(33, 0, 17.5)") +
             "frames 2\n" + Staff() + "count spatter\npress i\nframes 1\n" + Staff() +
             "count spatter\nposition GameData.MainScript.npcs[0]\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 5u) << run.out;
  EXPECT_EQ(Entries(lines[0]), 25);
  EXPECT_EQ(lines[1], "count spatter => 0");
  EXPECT_EQ(Entries(lines[2]), 23) << "those at 3 and 4.5 units died; the one at 7 lives";
  EXPECT_EQ(lines[3], "count spatter => 2");
  // The first of the living is now the one that stood 7 units off.
  const auto [x, z] = FlatOf(ValueOf(lines[4]));
  EXPECT_NEAR(x, 33, 0.05f) << lines[4];
  EXPECT_NEAR(z, 17.5f, 0.05f) << lines[4];
}

// The first member spawned is the first object of its name, so after its death the script can
// still reach its body by that name.
TEST_F(StaffInTheGame, ARagdollFreezesAfterFiveSecondsAndIsGoneAfterTheDespawnTime) {
  VorkRun looked =
      Script("get GameData.MainScript.npcs[0]\nchildren GameData.MainScript.npcs[0]\n");
  ASSERT_EQ(looked.status, 0) << looked.err;
  const std::vector<std::string> first = Lines(looked.out);
  ASSERT_EQ(first.size(), 2u) << looked.out;
  const std::string name = ValueOf(first[0]);
  const std::string children = ValueOf(first[1]);
  const std::string skeleton = children.substr(1, children.find(',') - 1);
  ASSERT_TRUE(skeleton == "classd_skeleton" || skeleton == "mtf_skeleton") << children;
  const std::string prefix = name.substr(0, name.find('('));
  const std::string hips = name + "/" + skeleton + "/Hips.Rigidbody.isKinematic\n";

  VorkRun run = Script("set GameData.MainScript.timeToDespawn 0.2\n" +  // 12 s
                       Warp(0, "(28, 0, 19)") + "frames 2\ncount " + prefix + "\npress i\n" +
                       "frames 1\nactive " + name + "/" + skeleton + "\nget " + hips + "get " +
                       name + "/iiw.BoxCollider.enabled\nseconds 4.8\nactive " + name + "/" +
                       skeleton + "\nseconds 0.4\nactive " + name + "/" + skeleton + "\nget " +
                       hips + "get " + name + "/iiw.BoxCollider.enabled\n" + "seconds 6.5\ncount " +
                       prefix + "\nseconds 0.4\ncount " + prefix + "\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 10u) << run.out;
  const std::string count = ValueOf(lines[0]);
  EXPECT_EQ(ValueOf(lines[1]), "true") << "the ragdoll falls with its skeleton";
  EXPECT_EQ(ValueOf(lines[2]), "false") << "its bodies simulated";
  EXPECT_EQ(ValueOf(lines[3]), "true");
  EXPECT_EQ(ValueOf(lines[4]), "true") << "still falling at 4.8 s";
  EXPECT_EQ(ValueOf(lines[5]), "false") << "frozen at 5.2 s: skeleton off";
  EXPECT_EQ(ValueOf(lines[6]), "true") << "bodies kinematic";
  EXPECT_EQ(ValueOf(lines[7]), "true") << "the hit box stays on";
  EXPECT_EQ(ValueOf(lines[8]), count) << "still there at 11.7 s";
  EXPECT_EQ(std::stoi(ValueOf(lines[9])), std::stoi(count) - 1) << "gone at 12.1 s";
}

TEST_F(StaffInTheGame, ADespawnTimeOfZeroRemovesTheBodyAtTheEndOfTheFrameOfDeath) {
  VorkRun run = Script("set GameData.MainScript.timeToDespawn 0\n" + Warp(0, "(28, 0, 19)") +
                       "frames 2\nget GameData.MainScript.npcs[0]\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string name = ValueOf(Lines(run.out).at(0));
  const std::string prefix = name.substr(0, name.find('('));
  run = Script("set GameData.MainScript.timeToDespawn 0\n" + Warp(0, "(28, 0, 19)") +
               "frames 2\ncount " + prefix + "\npress i\ncount " + prefix + "\nframes 1\ncount " +
               prefix + "\nseconds 6\ncount " + prefix + "\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 4u) << run.out;
  const int before = std::stoi(ValueOf(lines[0]));
  EXPECT_EQ(std::stoi(ValueOf(lines[1])), before) << "the key goes down in the next frame";
  EXPECT_EQ(std::stoi(ValueOf(lines[2])), before - 1);
  EXPECT_EQ(std::stoi(ValueOf(lines[3])), before - 1) << "and nothing is left to freeze";
  EXPECT_EQ(run.err.find("VorkScript"), std::string::npos) << run.err;
}

// Before the escape a member in sight of the creature waits; once the creature is out, it
// comes for it. (It is told to follow what it senses, walls or not, and to strike only from
// arm's length, whatever its kind.)
TEST_F(StaffInTheGame, StaffChaseTheCreatureOnceItHasEscaped) {
  const std::string member = "GameData.MainScript.npcs[0]";
  // The facility's doors tell of the escape in the first frame; hold it back to see the wait.
  const std::string held_in = "frames 1\nset Vork.ThirdPersonMovement.hasEscaped false\nset " +
                              member + ".VorkScript.hasExited false\n";
  VorkRun run = Script(held_in + Warp(0, "(34, 0, 17.5)") + "set " + member +
                       ".VorkScript.dontFollowIfCantSee false\nset " + member +
                       ".VorkScript.attackRange 1\nframes 60\nget " + member +
                       ".VorkScript.playerInSightRange\nposition " + member +
                       "\nset Vork.ThirdPersonMovement.hasEscaped true\nframes 60\nget " + member +
                       ".VorkScript.hasExited\nposition " + member + "\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 4u) << run.out;
  EXPECT_EQ(ValueOf(lines[0]), "true");
  const auto [x_waiting, z_waiting] = FlatOf(ValueOf(lines[1]));
  EXPECT_NEAR(x_waiting, 34, 0.05f) << "it waits: " << lines[1];
  EXPECT_EQ(ValueOf(lines[2]), "true");
  const auto [x_chasing, z_chasing] = FlatOf(ValueOf(lines[3]));
  EXPECT_LT(x_chasing, 32) << "it comes for the creature: " << lines[3];
  EXPECT_NEAR(z_chasing, 17.5f, 1.5f);
}

}  // namespace
}  // namespace vork::testing
