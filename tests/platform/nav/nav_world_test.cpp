/*
 * Checks how the navigation mesh, and agents walking on it, respond when walls, obstacles, floors
 * or settings change. The tests share one course: NavScene builds and loads a scene, the test
 * makes a change, steps frames so that the mesh can catch up, then asks IsOnMesh, IsReachable or a
 * walking PathAgent. Changes show in the mesh after a frame, not at the call, so the step between
 * change and question matters. The error log is reached through free functions and not through the
 * scene, so tests that compare its lines clear it first.
 */
#include "platform/nav/nav_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/core/error_log.h"
#include "platform/nav/nav_settings.h"
#include "platform/nav/nav_test_scene.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace vork {
namespace {

using nav_test::AddAgent;
using nav_test::AddFloor;
using nav_test::AddWall;
using nav_test::FlatDistance;
using nav_test::NavScene;

// A wall across the whole floor at z = 0 with one way round at its far end (x from 7 to 10)
// and a breakable piece in the middle (x from -1.5 to 1.5).
void WallWithBreakablePiece(Scene& scene) {
  AddFloor(scene, {0, 0, 0}, 20, 20);
  // The pieces meet end to end: this one covers x from -10 to -1.5, the next from 1.5 to 7, and
  // the removable one the 3 units between them. A gap at a seam would offer a second short way and
  // spoil the distance checks.
  AddWall(scene, {-5.75f, 0, 0}, 8.5f, 0.3f);
  AddWall(scene, {4.25f, 0, 0}, 5.5f, 0.3f);
  AddWall(scene, {0, 0, 0}, 3, 0.3f, /*removable=*/true, "Breakable");
}

// One way of making the piece go. The cases run through the same expectations, so `name` tells
// which one failed.
struct Removal {
  const char* name;
  std::function<void(NavScene&, SceneObject& piece)> remove;
};

TEST(NavWorldTest, RemovingABreakablePieceOpensTheShortWay) {
  const Removal removals[] = {
      {"destroyed", [](NavScene& nav, SceneObject& piece) { nav.scene().DestroyNow(piece); }},
      {"destroyed at the end of the frame",
       [](NavScene& nav, SceneObject& piece) { nav.scene().Destroy(piece); }},
      {"switched off", [](NavScene&, SceneObject& piece) { piece.SetActive(false); }},
      {"component destroyed",
       [](NavScene& nav, SceneObject& piece) {
         nav.scene().DestroyNow(*piece.GetComponent<NavObstacle>());
       }},
  };
  const Vector3 start{0, 0, -3}, goal{0, 0, 3};
  for (const Removal& removal : removals) {
    // A removal cannot be taken back in all cases, so each starts from a fresh scene with the wall
    // whole.
    NavScene nav(WallWithBreakablePiece);
    PathAgent& agent = AddAgent(nav.scene(), start);
    ASSERT_TRUE(agent.SetDestination(goal));
    nav.Step(1);
    // Straight across is 6 units. Round the wall's end at x = 7 each half is at least hypot(7, 3)
    // = 7.6, so the detour is over 15; the limits 14 and 7 tell the two ways apart.
    EXPECT_GT(agent.remainingDistance(), 14.0f) << removal.name;  // round by x = 8.5
    EXPECT_TRUE(nav.world().upToDate());

    removal.remove(nav, *nav.scene().FindAny("Breakable"));
    // SetDestination is not called again: the agent has to find the shorter way itself once the
    // mesh has changed. A few frames are allowed because Destroy acts at the end of a frame.
    const int frames = nav.StepUntil([&] { return agent.remainingDistance() < 7; }, 10);
    EXPECT_LE(frames, 3) << removal.name;
    EXPECT_TRUE(nav.world().upToDate()) << removal.name;

    float widest = 0;
    nav.StepUntil(
        [&] {
          // StepUntil calls this before each frame, so the whole walk is sampled. The gap ends at
          // x = 1.5 and the detour passes x = 7, so staying under 2 proves which way was taken.
          widest = std::max(widest, std::abs(agent.object().position().x));
          return !agent.hasPath();
        },
        600);
    EXPECT_LE(FlatDistance(agent.object().position(), goal), 0.15f) << removal.name;
    EXPECT_LT(widest, 2.0f) << removal.name;
  }
}

TEST(NavWorldTest, BreakablePieceSwitchedBackOnClosesTheWayAgain) {
  NavScene nav(WallWithBreakablePiece);
  SceneObject& piece = *nav.scene().FindAny("Breakable");
  piece.SetActive(false);
  nav.Step(2);
  EXPECT_TRUE(nav.world().IsReachable({0, 0, -3}, {0, 0, 3}));
  PathAgent& agent = AddAgent(nav.scene(), {0, 0, -3});
  ASSERT_TRUE(agent.SetDestination({0, 0, 3}));
  nav.Step(1);
  EXPECT_LT(agent.remainingDistance(), 7.0f);

  // The agent already holds a path through the gap; closing it must replace that path by the
  // detour without a new SetDestination.
  piece.SetActive(true);
  nav.Step(2);
  ASSERT_TRUE(nav.world().upToDate());
  EXPECT_GT(agent.remainingDistance(), 14.0f);
}

TEST(NavWorldTest, ObstaclesAddedByHandComeAndGo) {
  NavScene nav([](Scene& scene) { AddFloor(scene, {0, 0, 0}, 20, 20); });
  NavWorld& world = nav.world();
  EXPECT_TRUE(world.IsOnMesh({3, 0, 3}));
  // A block turned by 45 degrees over (3, 0, 3).
  const NavObstacleId block = world.AddObstacle({{3, 1.5f, 3}, {2, 3, 2}, 45});
  // Adding an obstacle only marks the mesh as out of date; the next frame carves it.
  EXPECT_FALSE(world.upToDate());
  nav.Step(1);
  EXPECT_TRUE(world.upToDate());
  EXPECT_FALSE(world.IsOnMesh({3, 0, 3}));
  // Half the diagonal of a 2 × 2 block is 1.41, so the turned corner reaches z = 4.41.
  EXPECT_FALSE(world.IsOnMesh({3, 0, 4.3f}));    // in a corner of the turned block
  // Measured along the diagonal this point is 1.84 from the centre and the face is at 1, which
  // leaves 0.84, more than the agent radius of 0.4.
  EXPECT_TRUE(world.IsOnMesh({4.3f, 0, 4.3f}));  // beside its edge, not under it
  EXPECT_TRUE(world.RemoveObstacle(block));
  nav.Step(1);
  EXPECT_TRUE(world.IsOnMesh({3, 0, 3}));

  ClearErrorLog();
  // One id was valid and is used up, the other was never handed out; both are refused with a line
  // each.
  EXPECT_FALSE(world.RemoveObstacle(block));
  EXPECT_FALSE(world.RemoveObstacle(12345));
  EXPECT_EQ(ErrorLogLines().size(), 2u);
}

TEST(NavWorldTest, ThinWallBlocksAndDoorGapLetsThrough) {
  // Wall pieces 3 long and 0.3 thick as the facility uses them, one left out as a door.
  NavScene nav([](Scene& scene) {
    AddFloor(scene, {0, 0, 0}, 21, 12);
    for (int i = -3; i <= 3; ++i) {
      if (i != 1) AddWall(scene, {3.0f * i, 0, 0}, 3, 0.3f);
    }
  });
  NavWorld& world = nav.world();
  EXPECT_FALSE(world.IsOnMesh({0, 0, 0}));
  // Outside the wall itself, which ends at z = 0.15, but within the agent radius of it, so an
  // agent's centre may not be here.
  EXPECT_FALSE(world.IsOnMesh({-6, 0, 0.3f}));
  EXPECT_TRUE(world.IsOnMesh({3, 0, 0}));  // in the door
  EXPECT_TRUE(world.IsReachable({-6, 0, -3}, {-6, 0, 3}));

  PathAgent& agent = AddAgent(nav.scene(), {-6, 0, -3});
  ASSERT_TRUE(agent.SetDestination({-6, 0, 3}));
  nav.StepUntil(
      [&] {
        const Vector3 at = agent.object().position();
        if (std::abs(at.z) < 0.3f) {
          // The door spans x from 1.5 to 4.5. Less the agent radius on both sides, 1.9 to 4.1
          // remains, so 1.2 about the middle leaves 0.1 of slack.
          EXPECT_NEAR(at.x, 3, 1.2f);  // only through the door
        }
        return !agent.hasPath();
      },
      600);
  EXPECT_LE(FlatDistance(agent.object().position(), {-6, 0, 3}), 0.15f);
}

TEST(NavWorldTest, FloorAddedLaterRebuildsTheMesh) {
  NavScene nav([](Scene& scene) { AddFloor(scene, {0, 0, 0}, 10, 10); });
  NavWorld& world = nav.world();
  EXPECT_FALSE(world.IsOnMesh({12, 0, 0}));
  PathAgent& agent = AddAgent(nav.scene(), {0, 0, 0});
  ASSERT_TRUE(agent.SetDestination({3, 0, 0}));
  // Five frames are too few for 3 units, so the agent is still on its way when the mesh is
  // replaced.
  nav.Step(5);

  // The first floor ends at x = 5 and this one starts there, so the walk to x = 14 has to cross
  // the seam.
  AddFloor(nav.scene(), {12, 0, 0}, 14, 10);  // joins the first one
  nav.Step(1);
  EXPECT_TRUE(world.IsOnMesh({12, 0, 0}));
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_TRUE(agent.hasPath());  // the walk goes on over the new mesh
  ASSERT_TRUE(agent.SetDestination({14, 0, 2}));
  nav.StepUntil([&] { return !agent.hasPath(); }, 600);
  EXPECT_LE(FlatDistance(agent.object().position(), {14, 0, 2}), 0.15f);
}

TEST(NavWorldTest, BadSettingsAndBoxesAreRefusedWithALogLine) {
  NavScene nav([](Scene& scene) { AddFloor(scene, {0, 0, 0}, 20, 20); });
  NavWorld& world = nav.world();
  ClearErrorLog();
  NavSettings bad;
  bad.cellSize = 0;
  world.SetSettings(bad);
  // Back to the defaults, so that each call carries exactly one bad value.
  bad = NavSettings{};
  bad.tileSize = 1000;
  world.SetSettings(bad);
  bad = NavSettings{};
  bad.agentRadius = NAN;
  world.SetSettings(bad);
  EXPECT_EQ(world.settings().cellSize, NavSettings{}.cellSize);
  // A refused box yields id 0.
  EXPECT_EQ(world.AddObstacle({{0, 0, NAN}, {1, 1, 1}, 0}), 0u);
  EXPECT_EQ(world.AddObstacle({{0, 0, 0}, {-1, 1, 1}, 0}), 0u);
  EXPECT_EQ(ErrorLogLines().size(), 5u);
  nav.Step(2);
  EXPECT_TRUE(world.built());
  EXPECT_TRUE(world.IsOnMesh({0, 0, 0}));
}

// A piece whose box is not finite is left out of the mesh, and the rest is built.
TEST(NavWorldTest, PiecesThatAreNotFiniteAreNamedAndLeftOut) {
  // Cleared before the scene is made, since the lines are logged while NavScene's constructor
  // loads it.
  ClearErrorLog();
  NavScene nav([](Scene& scene) {
    AddFloor(scene, {0, 0, 0}, 20, 20);
    scene.CreateObject("Void").AddComponent<NavFloor>(Vector3{INFINITY, 1, 1});
    AddWall(scene, {5, 0, 0}, NAN, 1, false, "Ghost");
  });
  EXPECT_EQ(ErrorLogLines(), (std::vector<std::string>{
                                 "NavFloor on \"Void\": the floor is not finite; left out of the "
                                 "navigation mesh",
                                 "NavObstacle on \"Ghost\": the obstacle is not finite; left out "
                                 "of the navigation mesh",
                             }));
  EXPECT_TRUE(nav.world().built());
  // The ghost wall would have stood here, so the spot stays walkable.
  EXPECT_TRUE(nav.world().IsOnMesh({5, 0, 0}));
}

// An agent with no place left in the crowd waits, said once for the first that has to.
TEST(NavWorldTest, AnAgentTheCrowdHasNoPlaceForIsNamedOnce) {
  ClearErrorLog();
  NavScene nav([](Scene& scene) {
    NavSettings one;
    one.maxAgents = 1;
    // Set inside the build function so that the limit holds before any agent joins.
    scene.Service<NavWorld>().SetSettings(one);
    AddFloor(scene, {0, 0, 0}, 20, 20);
    AddAgent(scene, {0, 0, 0}, "First");
    AddAgent(scene, {2, 0, 2}, "Second");
    AddAgent(scene, {-2, 0, 2}, "Third");
  });
  // Several frames, so that a message repeated per frame or per waiting agent would show.
  nav.Step(3);
  EXPECT_EQ(ErrorLogLines(), std::vector<std::string>{"PathAgent on \"Second\": the navigation "
                                                      "crowd is full (1 agents); the agent waits "
                                                      "for a place"});
  EXPECT_EQ(nav.world().stats().agentsOnMesh, 1);
}

TEST(NavWorldTest, FloorTooSmallForAnAgentIsReportedNotBuilt) {
  ClearErrorLog();
  // Half a unit is narrower than an agent 0.8 across, so nothing walkable is left after the edges
  // are drawn in.
  NavScene nav([](Scene& scene) { AddFloor(scene, {0, 0, 0}, 0.5f, 0.5f); });
  EXPECT_FALSE(nav.world().built());
  ASSERT_EQ(ErrorLogLines().size(), 1u);
  EXPECT_NE(ErrorLogLines()[0].find("wide enough"), std::string::npos);
  PathAgent& agent = AddAgent(nav.scene(), {0, 0, 0});
  EXPECT_FALSE(agent.SetDestination({0, 0, 0}));
  nav.Step(3);
  EXPECT_FALSE(agent.isOnNavMesh());
}

}  // namespace
}  // namespace vork
