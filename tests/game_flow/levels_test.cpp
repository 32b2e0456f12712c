// Spawning a level's staff, the end of a level and what the break opens.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "game_flow_fixture.h"
#include "platform/physics/box_collider.h"

namespace vork::game_flow_test {
namespace {

using Place = std::tuple<float, float, float>;

Place PlaceOf(const SceneObject& object) {
  const Vector3 p = object.position();
  return {p.x, p.y, p.z};
}
Place PlaceOf(Vector3 p) {
  return {p.x, p.y, p.z};
}

std::set<Place> PlacesOf(const std::vector<ObjectRef>& staff) {
  std::set<Place> places;
  for (const ObjectRef& member : staff) places.insert(PlaceOf(*member));
  return places;
}

using GameFlowSpawn = GameFlowTest;

TEST_F(GameFlowSpawn, TheFirstLevelKeepsToItsShellAndLaterLevelsUseEveryPosition) {
  struct Case {
    const char* name;
    std::vector<Vector3> positions;
    bool first_level;
    std::size_t count;
    std::set<Place> places;
  };
  const Case cases[] = {
      {"first level, 10, 30 and 60 units out",
       {kNear, kMiddle, kFar},
       true,
       25,
       {PlaceOf(kMiddle)}},
      {"later level, 10, 30 and 60 units out",
       {kNear, kMiddle, kFar},
       false,
       40,
       {PlaceOf(kNear), PlaceOf(kMiddle), PlaceOf(kFar)}},
      {"first level, nothing in the shell", {kNear, kFar}, true, 25, {PlaceOf(Vector3::Zero())}},
  };
  StartUp();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    flow().npcs.clear();
    *flow().spawnPositions = c.positions;
    flow().isFirstTime = c.first_level;
    flow().SpawnNpcs();
    EXPECT_FALSE(flow().isFirstTime);
    EXPECT_EQ(flow().npcs.size(), c.count);
    EXPECT_EQ(PlacesOf(flow().npcs), c.places);
  }
}

// The map's list is the game flow's list: positions the map adds later are used too.
TEST_F(GameFlowSpawn, UsesTheMapsListItself) {
  StartUp();
  map().spawnablePos->assign({kFar});
  flow().isFirstTime = false;
  flow().SpawnNpcs();
  EXPECT_EQ(PlacesOf(flow().npcs), std::set<Place>{PlaceOf(kFar)});
}

TEST_F(GameFlowSpawn, AMemberThatWouldSeeTheCreatureMovesOnceAnywhere) {
  // Between the middle position and the creature: every first-level member, all drawn at the
  // middle position, sees it and is moved, the nearer position (10 units out) included.
  SceneObject& body = scene().CreateObject("creatureBody");
  body.SetPosition({45, 2, 17.5f});
  body.SetTag("VorkTesk");
  body.AddComponent<BoxCollider>().size = {2, 4, 4};
  StartUp();
  flow().SpawnNpcs();

  ASSERT_EQ(flow().npcs.size(), 25u);
  EXPECT_EQ(PlacesOf(flow().npcs),
            (std::set<Place>{PlaceOf(kNear), PlaceOf(kMiddle), PlaceOf(kFar)}));
}

TEST_F(GameFlowSpawn, EachKindTakesItsValuesAtTheSpawn) {
  StartUp();
  flow().dClassSpeed = 2.5f;
  flow().dClassDmg = 7;
  flow().scientistSpeed = 3.5f;
  flow().scientistDmg = 9;
  flow().guardSpeed = 4.5f;
  flow().guardAim = 6;
  flow().guardRange = 12.5f;
  flow().isFirstTime = false;
  flow().SpawnNpcs();

  std::set<std::string> names;
  for (const ObjectRef& member : flow().npcs) {
    const VorkScript& staff = *member->GetComponent<VorkScript>();
    const std::string& name = member->name();
    names.insert(name);
    SCOPED_TRACE(name);
    if (name == "D-Class(Clone)") {
      EXPECT_EQ(staff.speed, 2.5f);
      EXPECT_EQ(staff.hitDmg, 7);
    } else if (name == "scientist(Clone)") {
      EXPECT_EQ(staff.speed, 3.5f);
      EXPECT_EQ(staff.hitDmg, 9);
    } else {
      EXPECT_EQ(staff.speed, 4.5f);
      EXPECT_EQ(staff.accuracy, 6);
      EXPECT_EQ(staff.attackRange, 12.5f);
    }
  }
  EXPECT_EQ(names,
            (std::set<std::string>{"D-Class(Clone)", "scientist(Clone)", "vorkGuard(Clone)"}));
}

TEST_F(GameFlowSpawn, WithoutSpawnPositionsNothingIsSpawnedAndItSaysSo) {
  expect_clean_log_ = false;
  StartUp();
  map().spawnablePos->clear();
  flow().SpawnNpcs();
  EXPECT_TRUE(flow().npcs.empty());
  EXPECT_TRUE(flow().isFirstTime);
  ASSERT_EQ(ErrorLogLines().size(), 1u);
  EXPECT_NE(ErrorLogLines()[0].find("no spawn positions"), std::string::npos);
}

using GameFlowLevelEnd = GameFlowTest;

TEST_F(GameFlowLevelEnd, TheLastDeathOpensTheBreakAtOnce) {
  StartRun();
  Step(120);
  const std::vector<ObjectRef> staff = flow().npcs;
  for (std::size_t i = 0; i + 1 < staff.size(); ++i) flow().NpcDied(staff[i].get());
  EXPECT_EQ(flow().currentLevel, 0);
  EXPECT_FALSE(flow().inTimeOut);

  flow().NpcDied(staff.back().get());
  EXPECT_EQ(flow().currentLevel, 1);
  EXPECT_TRUE(flow().inTimeOut);
  EXPECT_EQ(flow().timerTillNextLevel, 30);
  EXPECT_EQ(flow().latestTime, flow().timerTotal);
  EXPECT_GT(flow().latestTime, 0);
  EXPECT_FALSE(Shown(flow().counterStuff));
  EXPECT_TRUE(Shown(flow().timeOutStuff));
  EXPECT_TRUE(Shown(flow().evolveButton));
  EXPECT_TRUE(Shown(flow().pointStuff));
  EXPECT_TRUE(Shown(flow().morePointWatch));
  EXPECT_EQ(TextOf(flow().levelCounter), "LEVEL - 1");
  for (const ObjectRef* label :
       {&flow().npcCounter1, &flow().npcCounter2, &flow().npcCounter3, &flow().npcCounter4}) {
    EXPECT_EQ(TextOf(*label), "");
  }
}

// One bite can strike the last member twice; the second report finds nobody to remove and
// changes nothing: a level ends once.
TEST_F(GameFlowLevelEnd, ASecondReportOfTheLastDeathEndsNothing) {
  StartRun();
  const std::vector<ObjectRef> staff = flow().npcs;
  KillAll();
  ASSERT_EQ(flow().currentLevel, 1);
  flow().NpcDied(staff.back().get());
  EXPECT_EQ(flow().currentLevel, 1);
  EXPECT_EQ(Field("sinceResurrectAd"), "-1");
  EXPECT_EQ(TextOf(flow().levelCounter), "LEVEL - 1");
}

// Whatever asks, between the end of a level and the next level's spawn no level ends; the
// next level then ends once, as every level does.
TEST_F(GameFlowLevelEnd, ALevelEndsOnce) {
  struct Case {
    const char* when;
    int frames_after_end;  // stepped after the last death, before the refreshes
  };
  const Case cases[] = {
      {"at once", 0},
      {"in the break", 600},
      {"in the change log", 30 * 60 + 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    Reload();
    StartRun();
    KillAll();
    Step(c.frames_after_end);
    const float timer = flow().timerTillNextLevel;
    for (int i = 0; i < 3; ++i) flow().UpdateCounters();
    flow().LevelEnded();
    EXPECT_EQ(flow().currentLevel, 1);
    EXPECT_EQ(Field("sinceResurrectAd"), "-1");
    EXPECT_EQ(flow().timerTillNextLevel, timer) << "the break started again";
    EXPECT_EQ(TextOf(flow().levelCounter), "LEVEL - 1");
  }
  EXPECT_TRUE(Shown(flow().changeLogStuff));
  Step(6 * 60);
  ASSERT_EQ(flow().npcs.size(), 41u);
  KillAll();
  EXPECT_EQ(flow().currentLevel, 2);
  EXPECT_EQ(Field("sinceResurrectAd"), "-2");
  EXPECT_TRUE(flow().inTimeOut);
}

// A report for someone who is not in the level changes nothing, not even the counts.
TEST_F(GameFlowLevelEnd, AReportForSomeoneNotInTheLevelRefreshesNothing) {
  StartRun();
  flow().dClass = -1;  // a refresh would recount it
  flow().NpcDied(&flow().object());
  EXPECT_EQ(flow().dClass, -1);
  EXPECT_EQ(flow().npcs.size(), 25u);
}

TEST_F(GameFlowLevelEnd, NoStaffBeforeTheRunHasStartedEndsNothing) {
  StartUp();
  flow().UpdateCounters();
  EXPECT_EQ(flow().currentLevel, 0);
  EXPECT_FALSE(flow().inTimeOut);
  EXPECT_EQ(TextOf(flow().levelCounter), "LEVEL - 0");
}

TEST_F(GameFlowLevelEnd, ADeathReportWithoutAMemberIsRefused) {
  expect_clean_log_ = false;
  StartRun();
  flow().NpcDied(nullptr);
  EXPECT_EQ(flow().npcs.size(), 25u);
  EXPECT_EQ(ErrorLogLines().size(), 1u);
}

}  // namespace
}  // namespace vork::game_flow_test
