/*
 * Follows a PathAgent through its life: setting off, walking, stopping, warping, being disabled or
 * destroyed, and refusing bad values. Most tests place an agent on the same floor with a wall,
 * call SetDestination, and step until hasPath turns false, which is how an agent reports its
 * arrival; the position is then compared with the goal to within 0.15. SetDestination answers at
 * once whether a path was found, while joining the mesh and moving happen as frames are stepped.
 * An agent that cannot join yet may still keep the goal it was given, and several tests rely on
 * that.
 */
#include "platform/nav/path_agent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/error_log.h"
#include "platform/nav/nav_settings.h"
#include "platform/nav/nav_test_scene.h"
#include "platform/nav/nav_world.h"
#include "platform/scene/component_type.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/value.h"

namespace vork {
namespace {

using nav_test::AddAgent;
using nav_test::AddFloor;
using nav_test::AddWall;
using nav_test::FlatDistance;
using nav_test::NavScene;

// Counted in frames of the default 1/60 s. StepUntil returns this very number when it gives up, so
// a result below it means the agent arrived in time.
constexpr int kTenSeconds = 600;

// A 20 × 20 floor with a wall 10 long across the middle (z = 0, x from -5 to 5).
void FloorWithWall(Scene& scene) {
  AddFloor(scene, {0, 0, 0}, 20, 20);
  // The floor reaches x = ±10, so 5 units stay open past either end of the wall.
  AddWall(scene, {0, 0, 0}, 10, 0.3f);
}

TEST(PathAgentTest, WalksAroundAWallAndThenHasNoPath) {
  NavScene nav(FloorWithWall);
  PathAgent& agent = AddAgent(nav.scene(), {0, 0, -3});
  const Vector3 goal{0, 0, 3};
  ASSERT_TRUE(agent.SetDestination(goal));
  // No frame has been stepped yet: the path exists as soon as SetDestination returns true.
  EXPECT_TRUE(agent.hasPath());

  float widest = 0;
  const int frames = nav.StepUntil(
      [&] {
        const Vector3 at = agent.object().position();
        widest = std::max(widest, std::abs(at.x));
        // Never inside the wall, nor closer to it than the agent is wide.
        if (std::abs(at.x) < 5) {
          // Half the wall's thickness plus 0.3, a little under the agent radius of 0.4, so that
          // slight cutting of corners is tolerated.
          EXPECT_GT(std::abs(at.z), 0.15f + 0.3f) << at.x << ", " << at.z;
        }
        // Walking at speed, it faces about where it goes (it turns at 120 degrees / s).
        const Vector3 velocity = agent.velocity();
        // The default speed is 3.5, so this skips starting, braking and slow turns. A dot product
        // of 0.7 allows about 45 degrees between facing and motion.
        if (velocity.Length() > 3) {
          EXPECT_GT(Vector3::Dot(agent.object().forward(), velocity.Normalized()), 0.7f);
        }
        return !agent.hasPath();
      },
      kTenSeconds);
  EXPECT_LT(frames, kTenSeconds);
  EXPECT_GT(widest, 5.0f);  // round the end of the wall
  EXPECT_LE(FlatDistance(agent.object().position(), goal), 0.15f);
  EXPECT_NEAR(agent.object().position().y, 0, 0.11f);
  EXPECT_FALSE(agent.hasPath());
  EXPECT_EQ(agent.remainingDistance(), 0);
}

TEST(PathAgentTest, UnreachableDestinationGivesNoPathAndNoWalk) {
  struct Case {
    const char* name;
    Vector3 start, goal;
  };
  // A closed room of four walls around [2, 8] × [2, 8].
  auto room = [](Scene& scene) {
    AddFloor(scene, {0, 0, 0}, 20, 20);
    // The walls are 6 + 0.3 long so that they overlap at the corners; at exactly 6 the corners
    // would be notched.
    AddWall(scene, {5, 0, 2}, 6.3f, 0.3f);
    AddWall(scene, {5, 0, 8}, 6.3f, 0.3f);
    AddWall(scene, {2, 0, 5}, 0.3f, 6.3f);
    AddWall(scene, {8, 0, 5}, 0.3f, 6.3f);
  };
  for (const Case& c : {Case{"into the room", {-5, 0, 5}, {5, 0, 5}},
                        Case{"out of the room", {5, 0, 5}, {-5, 0, 5}}}) {
    NavScene nav(room);
    PathAgent& agent = AddAgent(nav.scene(), c.start);
    // Joining the mesh may shift the agent slightly, so the reference position is taken after this
    // frame.
    nav.Step(1);
    const Vector3 before = agent.object().position();
    // A goal that is cut off is refused outright: the agent does not walk to the closest point it
    // could reach.
    EXPECT_FALSE(agent.SetDestination(c.goal)) << c.name;
    EXPECT_FALSE(agent.hasPath()) << c.name;
    // Two seconds, enough for an unwanted walk to show at 3.5 units per second.
    nav.Step(120);
    EXPECT_FALSE(agent.hasPath()) << c.name;
    EXPECT_LT(Vector3::Distance(agent.object().position(), before), 0.01f) << c.name;
  }
}

TEST(PathAgentTest, DestinationOffTheMeshGoesToTheNearestPoint) {
  struct Case {
    const char* name;
    Vector3 asked;
    bool found;
    Vector3 expected;  // where the agent ends up
  };
  // The floor ends at x = 10; the mesh keeps the agent radius (0.4) and a cell from the edge.
  for (const Case& c : {Case{"past the edge", {12, 0, 0}, true, {9.5f, 0, 0}},
                        Case{"high above", {0, 6, 5}, true, {0, 0, 5}},
                        Case{"inside the wall", {1, 1.5f, 0}, true, {1, 0, 0.6f}},
                        Case{"far away", {30, 0, 0}, false, {}}}) {
    NavScene nav(FloorWithWall);
    PathAgent& agent = AddAgent(nav.scene(), {0, 0, -3});
    nav.Step(1);
    // The search for a near point has a limit: 2 units past the edge or 6 above the floor still
    // finds one, 20 past the edge does not.
    EXPECT_EQ(agent.SetDestination(c.asked), c.found) << c.name;
    if (!c.found) {
      EXPECT_FALSE(agent.hasPath()) << c.name;
      continue;
    }
    // Either side of the wall is as near; z is compared as a distance from it.
    const Vector3 got = agent.destination();
    // The wall's face is at z = 0.15 and the mesh starts an agent radius further out, at about
    // 0.55, which is why the case expects 0.6.
    EXPECT_LT(FlatDistance({got.x, 0, std::abs(got.z)}, c.expected), 0.35f) << c.name;
    EXPECT_NEAR(agent.destination().y, 0, 0.11f) << c.name;
    nav.StepUntil([&] { return !agent.hasPath(); }, kTenSeconds);
    // Compared with destination(), which holds the point on the mesh, not with the point asked
    // for.
    EXPECT_LE(FlatDistance(agent.object().position(), agent.destination()), 0.15f) << c.name;
  }
}

TEST(PathAgentTest, SpawnOffTheMeshStillGivesAWorkingAgent) {
  struct Case {
    const char* name;
    Vector3 spawn;
  };
  for (const Case& c : {Case{"at spawn height", {3, 2.5f, 3}}, Case{"inside a wall", {2, 1, 0.05f}},
                        Case{"just off the edge", {10.5f, 0, 3}}}) {
    NavScene nav(FloorWithWall);
    PathAgent& agent = AddAgent(nav.scene(), c.spawn);
    nav.Step(1);
    EXPECT_TRUE(agent.isOnNavMesh()) << c.name;
    EXPECT_TRUE(nav.world().IsOnMesh(agent.object().position())) << c.name;
    // Measured on the ground plane, so the drop from spawn height does not count. Leaving the wall
    // takes about 0.5 and coming in from the edge about 1.
    EXPECT_LT(FlatDistance(agent.object().position(), c.spawn), 1.5f) << c.name;
    const Vector3 goal{-6, 0, -6};
    ASSERT_TRUE(agent.SetDestination(goal)) << c.name;
    nav.StepUntil([&] { return !agent.hasPath(); }, kTenSeconds);
    EXPECT_LE(FlatDistance(agent.object().position(), goal), 0.15f) << c.name;
  }
}

TEST(PathAgentTest, AgentFarOffTheMeshWaitsAndKeepsItsDestination) {
  NavScene nav(FloorWithWall);
  PathAgent& agent = AddAgent(nav.scene(), {40, 0, 0});
  nav.Step(2);
  EXPECT_FALSE(agent.isOnNavMesh());
  const Vector3 goal{5, 0, 6};
  // False means no path now, but the goal is kept: once the agent is moved onto the floor below,
  // it sets off without being asked again.
  EXPECT_FALSE(agent.SetDestination(goal));
  nav.Step(2);
  // Exact equality, because a waiting agent's position must not be written at all.
  EXPECT_EQ(agent.object().position(), (Vector3{40, 0, 0}));

  agent.object().SetPosition({-3, 0, 3});
  nav.Step(1);
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_TRUE(agent.hasPath());
  nav.StepUntil([&] { return !agent.hasPath(); }, kTenSeconds);
  EXPECT_LE(FlatDistance(agent.object().position(), goal), 0.15f);
}

TEST(PathAgentTest, AgentMadeBeforeTheFloorWalksOnceTheMeshIsBuilt) {
  PathAgent* agent = nullptr;
  // The build function runs inside the constructor, so `agent` is set by the time NavScene is
  // ready.
  NavScene nav([&](Scene& scene) { agent = &AddAgent(scene, {2, 0, 2}); });
  ASSERT_FALSE(ErrorLogLines().empty());  // a scene of agents without floor is worth a line
  // Emptied here so that the last check covers just the later part, in which the floor arrives and
  // nothing should be logged.
  ClearErrorLog();
  const Vector3 goal{-4, 0, -2};
  EXPECT_FALSE(agent->SetDestination(goal));
  nav.Step(3);
  EXPECT_FALSE(agent->isOnNavMesh());

  // The new floor alone must bring the mesh, the agent's place on it and the path to the
  // remembered goal, all within one frame.
  AddFloor(nav.scene(), {0, 0, 0}, 20, 20);
  nav.Step(1);
  EXPECT_TRUE(nav.world().built());
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_TRUE(agent->hasPath());
  nav.StepUntil([&] { return !agent->hasPath(); }, kTenSeconds);
  EXPECT_LE(FlatDistance(agent->object().position(), goal), 0.15f);
  EXPECT_TRUE(ErrorLogLines().empty());
}

TEST(PathAgentTest, StoppedAgentKeepsItsPathWithoutMoving) {
  NavScene nav(FloorWithWall);
  PathAgent& agent = AddAgent(nav.scene(), {-8, 0, -3});
  const Vector3 goal{8, 0, -3};
  ASSERT_TRUE(agent.SetDestination(goal));
  // One second covers at most 3.5 of the 16 units, so the agent is stopped in mid-walk.
  nav.Step(60);
  agent.SetStopped(true);
  // The stop takes hold during this frame; the position to be held is read after it.
  nav.Step(1);
  const Vector3 held = agent.object().position();
  ASSERT_GT(FlatDistance(held, goal), 3.0f);

  // Another agent walking straight through the stopped one does not shove it aside.
  PathAgent& other = AddAgent(nav.scene(), {held.x - 4, 0, held.z});
  ASSERT_TRUE(other.SetDestination({held.x + 4, 0, held.z}));
  // Three seconds at 3.5 units per second is more than the 8 units the other agent has to go, so
  // it gets past the stopped one in this time.
  for (int i = 0; i < 180; ++i) {
    nav.Step(1);
    // Checked in each frame and exactly, since a shove that was later undone would not show at the
    // end.
    ASSERT_EQ(agent.object().position(), held) << "frame " << i;
  }
  EXPECT_TRUE(agent.hasPath());
  EXPECT_EQ(agent.velocity(), Vector3::Zero());
  EXPECT_GT(agent.remainingDistance(), 3.0f);

  agent.SetStopped(false);
  nav.StepUntil([&] { return !agent.hasPath(); }, kTenSeconds);
  EXPECT_LE(FlatDistance(agent.object().position(), goal), 0.15f);
}

TEST(PathAgentTest, ChasingAMovingTargetKeepsUp) {
  NavScene nav(FloorWithWall);
  PathAgent& agent = AddAgent(nav.scene(), {-8, 0, -6});
  agent.SetSpeed(5);
  // The target walks along z = 6 at 2 units / s; the agent is told where it is every frame.
  Vector3 target{-8, 0, 6};
  for (int i = 0; i < 600; ++i) {
    // The target covers 16 units at 2 per second, so it stands still after 8 of the 10 seconds and
    // the agent can close the gap.
    target.x = std::min(8.0f, target.x + 2.0f / 60);
    // Replacing the goal in each frame must not restart the walk from rest, or the agent would
    // never gather speed. Once it has arrived, asking for the same point again must not leave it
    // with a path.
    ASSERT_TRUE(agent.SetDestination(target));
    nav.Step(1);
  }
  EXPECT_LE(FlatDistance(agent.object().position(), target), 0.15f);
  EXPECT_FALSE(agent.hasPath());
}

TEST(PathAgentTest, DisabledAgentLeavesTheCrowdAndComesBack) {
  NavScene nav(FloorWithWall);
  PathAgent& agent = AddAgent(nav.scene(), {-6, 0, -6});
  ASSERT_TRUE(agent.SetDestination({6, 0, -6}));
  nav.Step(10);
  agent.SetEnabled(false);
  // The agent may still move until it leaves the crowd, so the resting place is read after this
  // frame.
  nav.Step(1);
  const Vector3 left_at = agent.object().position();
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.hasPath());
  // Unlike being off the mesh, the test sets the goal again after enabling and does not count on
  // this call being remembered.
  EXPECT_FALSE(agent.SetDestination({6, 0, -6}));
  nav.Step(30);
  EXPECT_EQ(agent.object().position(), left_at);

  agent.SetEnabled(true);
  nav.Step(1);
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_TRUE(agent.SetDestination({6, 0, -6}));
  nav.StepUntil([&] { return !agent.hasPath(); }, kTenSeconds);
  EXPECT_LE(FlatDistance(agent.object().position(), {6, 0, -6}), 0.15f);
}

TEST(PathAgentTest, DestroyedAgentsLeaveTheCrowdSafely) {
  NavScene nav(FloorWithWall);
  std::vector<PathAgent*> agents;
  for (int i = 0; i < 8; ++i) {
    agents.push_back(&AddAgent(nav.scene(), {-7.0f + 2 * i, 0, -5}));
    // The goals mirror the starts, so the agents' ways cross and they are busy avoiding each other
    // when some are destroyed.
    agents.back()->SetDestination({7.0f - 2 * i, 0, 5});
  }
  nav.Step(20);
  EXPECT_EQ(nav.world().stats().agentsOnMesh, 8);
  nav.scene().Destroy(agents[0]->object());     // at the end of the frame
  nav.scene().DestroyNow(agents[1]->object());  // at once
  // The object stays in the scene; losing the component must be enough to give up the place. The
  // first three pointers in `agents` must not be used from here on.
  nav.scene().DestroyNow(*agents[2]);           // the component alone
  nav.Step(1);
  // Eight less the three removed; the late agent below makes it six.
  EXPECT_EQ(nav.world().stats().agentsOnMesh, 5);
  // The crowd slots freed are taken again.
  PathAgent& late = AddAgent(nav.scene(), {0, 0, -7});
  EXPECT_TRUE(late.SetDestination({0, 0, 7}));
  nav.Step(60);
  EXPECT_EQ(nav.world().stats().agentsOnMesh, 6);
  // The rest are still walking when the scene goes away with the engine.
}

TEST(PathAgentTest, VeryLongWalkGoesInLegs) {
  // A corridor that winds back and forth 16 times, cut into small tiles: the way has more
  // polygons than one crowd corridor holds.
  NavScene nav([](Scene& scene) {
    NavSettings settings;
    settings.tileSize = 16;
    // Set before the floor is added, so the first mesh is already cut into small tiles.
    scene.Service<NavWorld>().SetSettings(settings);
    AddFloor(scene, {24, 0, 24}, 48, 48);
    for (int row = 1; row < 16; ++row) {
      // Odd rows cover x from 0 to 45 and even rows from 3 to 48, so the 3 unit gap changes sides
      // from row to row and each lane must be walked nearly end to end.
      const float shift = row % 2 ? -1.5f : 1.5f;
      AddWall(scene, {24 + shift, 0, 3.0f * row}, 45, 0.3f);
    }
  });
  PathAgent& agent = AddAgent(nav.scene(), {2, 0, 1.5f});
  agent.SetSpeed(20);
  const Vector3 goal{2, 0, 46.5f};
  ASSERT_TRUE(agent.SetDestination(goal));
  nav.Step(1, 0.1);
  // A loose bound: start and goal are 45 apart in a straight line, and one frame covers at most 20
  // × 0.1 = 2 units.
  EXPECT_GT(agent.remainingDistance(), 40.0f);
  // Sixteen lanes of roughly 43 units make nearly 700, about 35 s at speed 20. The limit is 1200 ×
  // 0.1 = 120 s, and the coarse step keeps the frame count low.
  const int frames = nav.StepUntil([&] { return !agent.hasPath(); }, 1200, 0.1);
  EXPECT_LT(frames, 1200);
  EXPECT_LE(FlatDistance(agent.object().position(), goal), 0.15f);
}

TEST(PathAgentTest, FieldsWrittenByNameTakeEffect) {
  NavScene nav(FloorWithWall);
  PathAgent& agent = AddAgent(nav.scene(), {-6, 0, -6});
  nav.Step(1);
  const ComponentType& type = PathAgent::StaticType();
  ASSERT_TRUE(type.FindField("speed")->set(agent, Value(7.0f)));
  // Writing the field has the effect of SetDestination: the agent has a path without any method
  // being called.
  ASSERT_TRUE(type.FindField("destination")->set(agent, Value(Vector3{6, 0, -6})));
  nav.Step(1);
  EXPECT_TRUE(agent.hasPath());
  nav.Step(30);
  EXPECT_GT(agent.velocity().Length(), 4.0f);  // faster than the 3.5 it started with

  ASSERT_TRUE(type.FindField("isStopped")->set(agent, Value(true)));
  nav.Step(1);
  const Vector3 held = agent.object().position();
  nav.Step(10);
  EXPECT_EQ(agent.object().position(), held);
  ASSERT_TRUE(type.FindField("isStopped")->set(agent, Value(false)));
  nav.StepUntil([&] { return !agent.hasPath(); }, kTenSeconds);
  EXPECT_LE(FlatDistance(agent.object().position(), {6, 0, -6}), 0.15f);
}

TEST(PathAgentTest, AgentOnAnInactiveObjectSetsOffWhenActivated) {
  NavScene nav(FloorWithWall);
  SceneObject& object = nav.scene().CreateObject("Sleeper");
  object.SetActive(false);
  object.SetPosition({-6, 0, -6});
  PathAgent& agent = object.AddComponent<PathAgent>();
  // As with an agent off the mesh, false does not discard the goal; activating the object is
  // enough to start the walk.
  EXPECT_FALSE(agent.SetDestination({6, 0, 6}));
  nav.Step(5);
  EXPECT_EQ(object.position(), (Vector3{-6, 0, -6}));
  object.SetActive(true);
  nav.Step(1);
  EXPECT_TRUE(agent.hasPath());
  nav.StepUntil([&] { return !agent.hasPath(); }, kTenSeconds);
  EXPECT_LE(FlatDistance(object.position(), {6, 0, 6}), 0.15f);
}

TEST(PathAgentTest, BadValuesAreRefusedWithALogLine) {
  NavScene nav(FloorWithWall);
  PathAgent& agent = AddAgent(nav.scene(), {0, 0, -3});
  nav.Step(1);
  ClearErrorLog();
  EXPECT_FALSE(agent.SetDestination({NAN, 0, 0}));
  agent.SetSpeed(-1);
  agent.SetSpeed(INFINITY);
  EXPECT_FALSE(agent.Warp({0, INFINITY, 0}));
  // The whole log is compared in order, so each refused call must add exactly one line, the two
  // speeds included.
  const std::string agent_on = "PathAgent on \"" + agent.object().name() + "\": ";
  EXPECT_EQ(ErrorLogLines(), (std::vector<std::string>{
                                 agent_on + "the destination is not a finite position",
                                 agent_on + "speed must be a number >= 0",
                                 agent_on + "speed must be a number >= 0",
                                 agent_on + "cannot warp to a non-finite position",
                             }));
  // A refused value leaves the former one in place, here the default.
  EXPECT_EQ(agent.speed(), 3.5f);
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.hasPath());
}

// A write by name is the setter's call: refused values are refused at once, where the code
// would see them, and writing back what an agent holds sets nothing off.
TEST(PathAgentTest, FieldsWrittenByNameAreCheckedByTheSetters) {
  NavScene nav(FloorWithWall);
  PathAgent& agent = AddAgent(nav.scene(), {-6, 0, -6});
  nav.Step(1);
  ClearErrorLog();
  const ComponentType& type = PathAgent::StaticType();
  // `set` returns true even for a refused value: it tells that the value was handed to the setter,
  // not that the setter took it. The refusal shows in the log and in the getters.
  EXPECT_TRUE(type.FindField("speed")->set(agent, Value(-1.0f)));
  EXPECT_TRUE(type.FindField("angularSpeed")->set(agent, Value(NAN)));
  EXPECT_TRUE(type.FindField("destination")->set(agent, Value(Vector3{INFINITY, 0, 0})));
  EXPECT_EQ(ErrorLogLines().size(), 3u);
  EXPECT_EQ(agent.speed(), 3.5f);
  EXPECT_EQ(agent.angularSpeed(), 120.0f);
  EXPECT_EQ(agent.destination(), Vector3{});

  for (const char* field : {"speed", "isStopped", "angularSpeed", "destination"}) {
    // The destination was never set and reads as the origin. Writing that back must not count as
    // an order, or the agent would leave (-6, -6) for the middle of the floor.
    const FieldInfo& info = *type.FindField(field);
    EXPECT_TRUE(info.set(agent, info.get(agent))) << field;
  }
  nav.Step(30);
  EXPECT_FALSE(agent.hasPath());
  EXPECT_LT(FlatDistance(agent.object().position(), {-6, 0, -6}), 0.01f);
  EXPECT_EQ(ErrorLogLines().size(), 3u);
}

TEST(PathAgentTest, WarpMovesAtOnceWithoutAPath) {
  NavScene nav(FloorWithWall);
  PathAgent& agent = AddAgent(nav.scene(), {0, 0, -3});
  ASSERT_TRUE(agent.SetDestination({0, 0, 3}));
  nav.Step(5);
  // The height of 2 is dropped onto the mesh, so the checks compare x and z alone.
  ASSERT_TRUE(agent.Warp({6, 2, 6}));
  EXPECT_LT(FlatDistance(agent.object().position(), {6, 0, 6}), 0.01f);
  EXPECT_FALSE(agent.hasPath());
  // The old goal is given up with the path: stepping on must not send the agent back to it.
  nav.Step(10);
  EXPECT_LT(FlatDistance(agent.object().position(), {6, 0, 6}), 0.01f);
  // Too far from the mesh to find a point, so the warp fails and leaves the agent where it is.
  EXPECT_FALSE(agent.Warp({40, 0, 40}));
  EXPECT_LT(FlatDistance(agent.object().position(), {6, 0, 6}), 0.01f);
}

}  // namespace
}  // namespace vork
