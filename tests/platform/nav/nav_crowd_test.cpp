#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/nav/nav_obstacle.h"
#include "platform/nav/nav_test_scene.h"
#include "platform/nav/nav_world.h"
#include "platform/nav/path_agent.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace vork {
namespace {

using nav_test::FlatDistance;
using nav_test::NavScene;

constexpr int kCells = 48;  // the facility is 48 × 48 cells
constexpr float kCell = 3;  // (units) a cell's side
constexpr int kRoom = 4;    // walls every 4 cells, a door in the middle of each room's side

bool OnWallLine(int i) {
  return i % kRoom == 0;
}
bool IsOpen(int i, int j) {
  return i > 0 && j > 0 && i < kCells - 1 && j < kCells - 1 && !OnWallLine(i) && !OnWallLine(j);
}
Vector3 Cell(int i, int j) {
  return {kCell * i, 0, kCell * j};
}

void AddPiece(Scene& scene, int i, int j, Vector3 size, bool removable) {
  SceneObject& piece = scene.CreateObject("Wall");
  piece.SetPosition({kCell * i, 2.5f, kCell * j});
  piece.AddComponent<NavObstacle>(size, removable);
}

// Rooms and corridors laid out like the facility: outer blocks round the edge, inner wall
// pieces 3 long and 0.3 thick on a grid of rooms, every few of them breakable.
void BuildFacility(Scene& scene) {
  const float side = kCell * kCells;
  nav_test::AddFloor(scene, {side / 2 - kCell / 2, 0, side / 2 - kCell / 2}, side, side);
  for (int i = 0; i < kCells; ++i) {
    for (int j = 0; j < kCells; ++j) {
      const bool breakable = (i * 7 + j * 3) % 5 == 0;
      if (i == 0 || j == 0 || i == kCells - 1 || j == kCells - 1) {
        AddPiece(scene, i, j, {kCell, 5, kCell}, false);
        continue;
      }
      if (OnWallLine(i) && j % kRoom != kRoom / 2) {
        AddPiece(scene, i, j, {0.3f, 5, kCell}, breakable);
      }
      if (OnWallLine(j) && i % kRoom != kRoom / 2) {
        AddPiece(scene, i, j, {kCell, 5, 0.3f}, breakable);
      }
    }
  }
}

TEST(NavCrowdTest, ThousandAgentsReachRandomPointsWithoutLeavingTheMesh) {
  NavScene nav(BuildFacility);
  ASSERT_TRUE(nav.world().built());
  std::mt19937 random(7);
  std::vector<std::pair<int, int>> open;
  for (int i = 0; i < kCells; ++i) {
    for (int j = 0; j < kCells; ++j) {
      if (IsOpen(i, j)) open.emplace_back(i, j);
    }
  }
  auto jitter = [&] { return std::uniform_real_distribution<float>(-1, 1)(random); };
  struct Walker {
    PathAgent* agent;
    Vector3 goal;
  };
  std::vector<Walker> walkers;
  for (int n = 0; n < 1000; ++n) {
    const auto [i, j] = open[random() % open.size()];
    PathAgent& agent = nav_test::AddAgent(nav.scene(), Cell(i, j) + Vector3{jitter(), 0, jitter()});
    // A short walk: somewhere within two cells, often in the next room.
    int gi, gj;
    do {
      gi = i + static_cast<int>(random() % 5) - 2;
      gj = j + static_cast<int>(random() % 5) - 2;
    } while (!IsOpen(gi, gj));
    walkers.push_back({&agent, Cell(gi, gj) + Vector3{jitter(), 0, jitter()}});
  }
  nav.Step(1);
  for (Walker& walker : walkers) {
    ASSERT_TRUE(walker.agent->isOnNavMesh());
    ASSERT_TRUE(walker.agent->SetDestination(walker.goal));
  }

  // The inner faces of the outer blocks.
  const float inner_edge = kCell / 2, outer_edge = kCell * (kCells - 1) - kCell / 2;
  std::vector<SceneObject*> breakable;
  for (SceneObject* object : nav.scene().Objects()) {
    NavObstacle* obstacle = object->GetComponent<NavObstacle>();
    if (obstacle && obstacle->removable()) breakable.push_back(object);
  }
  for (int frame = 0; frame < 150; ++frame) {
    // The creature smashes its way through a few walls while everyone walks.
    if (frame == 50) {
      for (std::size_t i = 0; i < breakable.size(); i += 10) nav.scene().DestroyNow(*breakable[i]);
    }
    nav.Step(1, 0.1);
    if (frame % 10 != 9) continue;
    for (const Walker& walker : walkers) {
      const Vector3 at = walker.agent->object().position();
      ASSERT_TRUE(nav.world().IsOnMesh(at, 0.1f)) << at.x << ", " << at.z;
      ASSERT_TRUE(at.x > inner_edge && at.x < outer_edge && at.z > inner_edge && at.z < outer_edge);
    }
  }
  // Two goals closer than an agent's width cannot both be reached exactly, so a few agents
  // end up shouldering each other next to their goals; and those who arrived get shoved
  // aside a little by later ones. Nearly all get there.
  int arrived = 0, near = 0;
  for (const Walker& walker : walkers) {
    const float distance = FlatDistance(walker.agent->object().position(), walker.goal);
    near += distance < 1;
    arrived += !walker.agent->hasPath() && distance < 1;
  }
  EXPECT_GE(near, 980);
  EXPECT_GE(arrived, 950);
}

TEST(NavCrowdTest, OneAgentCrossesTheWholeFacility) {
  NavScene nav(BuildFacility);
  PathAgent& agent = nav_test::AddAgent(nav.scene(), Cell(1, 1));
  agent.SetSpeed(10);
  const Vector3 goal = Cell(kCells - 2, kCells - 2);
  ASSERT_TRUE(agent.SetDestination(goal));
  nav.Step(1, 0.1);
  EXPECT_GT(agent.remainingDistance(), 180.0f);
  const int frames = nav.StepUntil([&] { return !agent.hasPath(); }, 600, 0.1);
  EXPECT_LT(frames, 600);
  EXPECT_LE(FlatDistance(agent.object().position(), goal), 0.15f);
}

}  // namespace
}  // namespace vork
