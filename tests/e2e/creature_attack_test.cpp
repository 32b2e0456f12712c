// The creature's doors and walls through the real binary: a door opens for a minute from its
// first opening, the escape is known from the first frame, a struck wall becomes its pre-broken
// copy whose pieces are gone ten seconds later, and the secret room unlocks at its level.
#include <gtest/gtest.h>

#include <string>

#include "e2e/run_vork.h"

namespace vork::testing {
namespace {

class CreatureAttack : public ::testing::Test {
 protected:
  // Long waits run at a coarse frame time: they count game seconds, not frames.
  VorkRun Script(const std::string& script, const char* dt = "0.05") {
    return RunVork({"--headless", "--script", "-", "--scene", "GameScene", "--store",
                    folder_.File("store.db"), "--dt", dt},
                   script);
  }

  TempFolder folder_;
};

// The first door of its kind that the map placed, by its path under the piece.
constexpr const char* kDoor = "doorz(Clone)/door";

TEST_F(CreatureAttack, ADoorOpensOnceAndClosesAMinuteAfterItsFirstOpening) {
  const std::string door = kDoor;
  VorkRun run = Script(
      "get Vork.ThirdPersonMovement.hasEscaped\n"
      "frames 1\n"
      "get Vork.ThirdPersonMovement.hasEscaped\n"
      "get " +
      door +
      ".DoorScript.open\n"
      "call " +
      door +
      ".DoorScript.openDoor\n"
      "get " +
      door +
      ".DoorScript.open\n"
      "get " +
      door +
      ".BoxCollider.enabled\n"
      "get " +
      door +
      ".MeshRenderer.enabled\n"
      "seconds 30\n"
      "call " +
      door +
      ".DoorScript.openDoor\n"
      "seconds 29.9\n"
      "get " +
      door +
      ".DoorScript.open\n"
      "get " +
      door +
      ".BoxCollider.enabled\n"
      "seconds 0.2\n"
      "get " +
      door +
      ".DoorScript.open\n"
      "get " +
      door +
      ".BoxCollider.enabled\n"
      "get " +
      door + ".MeshRenderer.enabled\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "get Vork.ThirdPersonMovement.hasEscaped => false\n"
            "get Vork.ThirdPersonMovement.hasEscaped => true\n"
            "get " +
                door +
                ".DoorScript.open => false\n"
                "get " +
                door +
                ".DoorScript.open => true\n"
                "get " +
                door +
                ".BoxCollider.enabled => false\n"
                "get " +
                door +
                ".MeshRenderer.enabled => false\n"
                "get " +
                door +
                ".DoorScript.open => true\n"
                "get " +
                door +
                ".BoxCollider.enabled => false\n"
                "get " +
                door +
                ".DoorScript.open => false\n"
                "get " +
                door +
                ".BoxCollider.enabled => true\n"
                "get " +
                door + ".MeshRenderer.enabled => true\n");
}

// The creature waits in its cell at (26, 17.5); sliding it left puts it against the cell's
// west wall, whose pieces along z are each a cell long. Four of them are in reach.
TEST_F(CreatureAttack, AWallInReachBecomesItsPreBrokenCopyWhosePiecesAreGoneTenSecondsLater) {
  VorkRun run = Script(
      "frames 2\n"
      "call Vork.CharacterMover.Move \"(-30, 0, 0)\"\n"
      "position Vork\n"
      "count brokenWall(Clone)\n"
      "call Vork.ThirdPersonMovement.Attack\n"
      "get Vork.ThirdPersonMovement.attackNow\n"
      "count brokenWall(Clone)\n"
      "frames 1\n"
      "get Vork.ThirdPersonMovement.attackNow\n"
      "get Vork.ThirdPersonMovement.AttackCoolDownTime\n"
      "count brokenWall(Clone)\n"
      "count chunk\n"
      "seconds 9.9\n"
      "count brokenWall(Clone)\n"
      "seconds 0.2\n"
      "count brokenWall(Clone)\n"
      "count chunk\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "position Vork => (7.42, 0.19000001, 17.5)\n"
            "count brokenWall(Clone) => 0\n"
            "get Vork.ThirdPersonMovement.attackNow => true\n"
            "count brokenWall(Clone) => 0\n"
            "get Vork.ThirdPersonMovement.attackNow => false\n"
            "get Vork.ThirdPersonMovement.AttackCoolDownTime => 0.8\n"
            "count brokenWall(Clone) => 4\n"
            "count chunk => 48\n"
            "count brokenWall(Clone) => 4\n"
            "count brokenWall(Clone) => 0\n"
            "count chunk => 0\n");
}

TEST_F(CreatureAttack, TheSecretRoomUnlocksInTheFrameTheRunReachesItsLevel) {
  VorkRun run = Script(
      "frames 1\n"
      "get secretRoom.SecretRoom.levelsNeeded\n"
      "set GameData.MainScript.currentLevel 2\n"
      "frames 1\n"
      "get secretRoom.SecretRoom.open\n"
      "get secretRoom.NavObstacle.enabled\n"
      "set GameData.MainScript.currentLevel 3\n"
      "frames 1\n"
      "get secretRoom.SecretRoom.open\n"
      "get secretRoom.NavObstacle.enabled\n"
      "set GameData.MainScript.currentLevel 0\n"
      "frames 1\n"
      "get secretRoom.SecretRoom.open\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "get secretRoom.SecretRoom.levelsNeeded => 3\n"
            "get secretRoom.SecretRoom.open => false\n"
            "get secretRoom.NavObstacle.enabled => true\n"
            "get secretRoom.SecretRoom.open => true\n"
            "get secretRoom.NavObstacle.enabled => false\n"
            "get secretRoom.SecretRoom.open => true\n");
}

}  // namespace
}  // namespace vork::testing
