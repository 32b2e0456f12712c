// The facility's doors: opening switches a door off for a minute, a second opening adds no
// time, a door that starts tells the creature it has escaped, and a switched-off door stays
// shut. The secret room unlocks its door at a level.

#include "creature/door_script.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "creature/attack_fixture.h"
#include "creature/secret_room.h"
#include "platform/physics/physics_queries.h"

namespace vork::attack_test {
namespace {

constexpr int kFramesPerSecond = 60;

class DoorTest : public AttackTest {
 protected:
  bool Shut(const DoorScript& door) {
    const SceneObject& object = door.object();
    const bool drawn = object.GetComponent<MeshRenderer>()->enabled();
    const bool blocking = object.GetComponent<BoxCollider>()->enabled();
    EXPECT_EQ(drawn, blocking) << "a door is drawn exactly while it blocks";
    EXPECT_EQ(door.open, !blocking);
    return blocking;
  }
  bool FoundByDoorSearch() {
    return CheckSphere(scene(), {0, 0, 0}, ThirdPersonMovement::kWallReach, 1u << kDoorLayer);
  }
};

TEST_F(DoorTest, OpensForAMinuteFromTheFirstOpeningWhateverComesAfter) {
  DoorScript* door = nullptr;
  Load([&](Scene& scene) { door = &Door(scene, "door", {0, 2.5f, 3}); });
  ASSERT_TRUE(Shut(*door));
  ASSERT_TRUE(FoundByDoorSearch());

  door->openDoor();
  EXPECT_FALSE(Shut(*door));
  EXPECT_FALSE(FoundByDoorSearch()) << "an open door is found by no search";
  Step(30 * kFramesPerSecond);
  door->openDoor();  // 30 s later: neither opened again nor given more time
  EXPECT_FALSE(Shut(*door));
  Step(30 * kFramesPerSecond - 1);
  EXPECT_FALSE(Shut(*door)) << "a frame before the minute is up";
  Step();
  EXPECT_TRUE(Shut(*door)) << "60 s after the first opening";
  EXPECT_TRUE(FoundByDoorSearch());

  // Once shut it opens again, for a fresh minute.
  door->openDoor();
  EXPECT_FALSE(Shut(*door));
  Step(60 * kFramesPerSecond);
  EXPECT_TRUE(Shut(*door));
}

TEST_F(DoorTest, TheCreaturesRequestOpensOneDoorInReachAtATime) {
  DoorScript *left = nullptr, *right = nullptr;
  Load([&](Scene& scene) {
    left = &Door(scene, "left", {-2, 2.5f, 2});
    right = &Door(scene, "right", {2, 2.5f, 2});
  });
  creature().Attack();
  EXPECT_NE(left->open, right->open) << "at most one door a request";
  creature().Attack();
  EXPECT_TRUE(left->open);
  EXPECT_TRUE(right->open) << "the open one is passed over";
}

TEST_F(DoorTest, ADoorThatStartsSignalsTheEscapeAndAShutOffDoorIsLocked) {
  DoorScript* locked = nullptr;
  Load([&](Scene& scene) {
    Door(scene, "working", {0, 2.5f, 20});
    locked = &Door(scene, "locked", {0, 2.5f, 3});
    locked->SetEnabled(false);
  });
  EXPECT_TRUE(creature().hasEscaped) << "the working door started in the first frame";
  creature().hasEscaped = false;
  locked->openDoor();
  creature().Attack();
  Step();
  EXPECT_TRUE(Shut(*locked));
  EXPECT_FALSE(creature().hasEscaped);

  locked->SetEnabled(true);
  Step();
  EXPECT_TRUE(creature().hasEscaped) << "a door that starts late signals then";
  locked->openDoor();
  EXPECT_FALSE(Shut(*locked));
}

// The secret room's door works from the first frame in which the run has reached the level,
// and for the rest of the run; until then its lock keeps the staff's paths out.
TEST_F(DoorTest, TheSecretRoomUnlocksItsDoorAtTheLevelNeeded) {
  struct Case {
    int levelsNeeded;
    std::vector<int> levels;  // the game flow's currentLevel, frame by frame from the first
    int unlockedAt;           // index of the first frame with the door's component enabled
  };
  const Case cases[] = {
      {0, {0, 0, 0}, 0},
      {3, {0, 1, 2, 3, 4, 0}, 3},
      {3, {0, 5, 0}, 1},
      {3, {0, 1, 2, 2}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "levelsNeeded " << c.levelsNeeded);
    DoorScript* door = nullptr;
    SecretRoom* room = nullptr;
    NavObstacle* lock = nullptr;
    Build([&](Scene& scene) {
      door = &Door(scene, "secretDoor", {0, 2.5f, 20});
      door->SetEnabled(false);
      SceneObject& child = scene.CreateObject("secretRoom", &door->object());
      room = &child.AddComponent<SecretRoom>();
      room->levelsNeeded = c.levelsNeeded;
      lock = &child.AddComponent<NavObstacle>(Vector3(3, 5, 0.6f), true);
    });
    MainScript& flow = *scene().Find("GameData")->GetComponent<MainScript>();
    for (int frame = 0; frame < static_cast<int>(c.levels.size()); ++frame) {
      SCOPED_TRACE(testing::Message() << "frame " << frame);
      flow.currentLevel = c.levels[frame];
      Step();
      const bool unlocked = c.unlockedAt >= 0 && frame >= c.unlockedAt;
      EXPECT_EQ(door->enabled(), unlocked);
      EXPECT_EQ(room->open, unlocked);
      EXPECT_EQ(lock->enabled(), !unlocked);
      // The door starts in the frame after it is enabled, and tells the creature then.
      EXPECT_EQ(creature().hasEscaped, c.unlockedAt >= 0 && frame > c.unlockedAt);
    }
  }
}

}  // namespace
}  // namespace vork::attack_test
