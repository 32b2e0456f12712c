// The navigation facility against the plain Detour calls doing the same work, on a map the
// size of the facility. Each benchmark runs both in the same process and prints them side by
// side as counters; the ratios are ours / plain.
//
// The plain side is dtCrowd as its own demo sets it up (high-quality avoidance, visibility and
// topology optimisation for every agent every frame) with requestMoveTarget for every new
// destination, so its request queue plans the paths.

#include <benchmark/benchmark.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <tuple>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/nav/detail/nav_access.h"
#include "platform/nav/nav_floor.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/nav/nav_world.h"
#include "platform/nav/path_agent.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"

namespace vork {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCells = 48;  // the facility is 48 × 48 cells of 3 × 3 units
constexpr float kCell = 3;
constexpr int kRoom = 4;  // inner walls every 4 cells, a door in the middle of each room's side
constexpr int kAgents = 1000;
constexpr double kDt = 1.0 / 60;
// With 1,000 agents, 33 or 34 get a new destination in a frame, so the planning load is spread
// rather than coming in one burst.
constexpr int kRetargetFrames = 30;  // every 0.5 s, staggered over the agents
// Two seconds: each agent has been re-targeted four times before a frame counts.
constexpr int kWarmUpFrames = 120;
constexpr int kMeasuredFrames = 600;
// Given to the plain crowd alone, since RunOurs leaves PathAgent at its own settings. The two
// sides walk the same distances only while this equals the speed a PathAgent has by default.
constexpr float kSpeed = 3.5f;
constexpr int kWalkReach =
    8;  // (cells) destinations lie this far around the agent, like walk points

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// True for 0, 4, 8 up to 44. The last row and column, 47, are not multiples of four, which is why
// the border has its own test wherever walls are laid or cells picked.
bool OnWallLine(int i) {
  return i % kRoom == 0;
}
// The inside of a room. A doorway such as (4, 2) can be walked through but is refused here because
// it lies on a wall line, so nobody starts or ends in a door. Indices off the map are refused too,
// which lets callers pass unchecked sums.
bool IsOpen(int i, int j) {
  return i > 0 && j > 0 && i < kCells - 1 && j < kCells - 1 && !OnWallLine(i) && !OnWallLine(j);
}

// A piece is centred on its cell at height 2.5, and the sizes passed in are 5 high, so it reaches
// from the floor at 0 up to 5.
void AddPiece(Scene& scene, int i, int j, Vector3 size, bool removable) {
  SceneObject& piece = scene.CreateObject("Wall");
  piece.SetPosition({kCell * i, 2.5f, kCell * j});
  piece.AddComponent<NavObstacle>(size, removable);
}

void BuildFacility(Scene& scene) {
  const float side = kCell * kCells;
  SceneObject& floor = scene.CreateObject("Floor");
  // Cell (i, j) has its centre at (3i, 3j), so the map runs from -1.5 to 142.5 and its middle is
  // 144 / 2 - 1.5 = 70.5. Without the half-cell shift the floor would miss the outer half of the
  // first row. The top of the slab is at 0.
  floor.SetPosition({side / 2 - kCell / 2, -0.5f, side / 2 - kCell / 2});
  floor.AddComponent<NavFloor>(Vector3{side, 1, side});
  for (int i = 0; i < kCells; ++i) {
    for (int j = 0; j < kCells; ++j) {
      // A fixed pattern that picks about one cell in five, so the mesh is the same in every run.
      // The border ignores it and is never removable.
      const bool breakable = (i * 7 + j * 3) % 5 == 0;
      if (i == 0 || j == 0 || i == kCells - 1 || j == kCells - 1) {
        AddPiece(scene, i, j, {kCell, 5, kCell}, false);
        continue;
      }
      // Cell (4, 2) gets no piece from either test and is a door. At a crossing such as (4, 8)
      // both tests pass, and the two thin pieces form a cross that closes the corner.
      if (OnWallLine(i) && j % kRoom != kRoom / 2) {
        AddPiece(scene, i, j, {0.3f, 5, kCell}, breakable);
      }
      if (OnWallLine(j) && i % kRoom != kRoom / 2) {
        AddPiece(scene, i, j, {kCell, 5, 0.3f}, breakable);
      }
    }
  }
}

/// Where every agent starts and where each of its re-targets sends it; both sides get the same.
struct Plan {
  std::vector<Vector3> starts;
  std::vector<std::vector<Vector3>> goals;  // by agent, then by re-target
};

// The seed is fixed, so a plan depends on the arguments alone. start_height applies to the starts;
// goals are put at floor level.
Plan MakePlan(int agents, int retargets, float start_height) {
  std::mt19937 random(11);
  // At most 1 unit from the cell's centre leaves 0.5 to the cell's edge. Beside the border, whose
  // pieces fill their cells, an agent of radius 0.4 still fits.
  auto jitter = [&] { return std::uniform_real_distribution<float>(-1, 1)(random); };
  // Draws offsets from -8 to 8 until the cell is open. The loop can end because the centre passed
  // in is itself an open cell and the offset (0, 0) may be drawn; a centre inside a sealed area
  // would lose that guarantee.
  auto pick = [&](int ci, int cj) {
    int i, j;
    do {
      i = ci + static_cast<int>(random() % (2 * kWalkReach + 1)) - kWalkReach;
      j = cj + static_cast<int>(random() % (2 * kWalkReach + 1)) - kWalkReach;
    } while (!IsOpen(i, j));
    return std::pair{i, j};
  };
  Plan plan;
  for (int k = 0; k < agents; ++k) {
    int i, j;
    do {
      i = static_cast<int>(random() % kCells);
      j = static_cast<int>(random() % kCells);
    } while (!IsOpen(i, j));
    // The braces fix the order of the two jitter draws as x, then z. Plain function arguments
    // would leave it to the compiler, and the plan with it.
    plan.starts.push_back({kCell * i + jitter(), start_height, kCell * j + jitter()});
    plan.goals.emplace_back();
    for (int r = 0; r < retargets; ++r) {
      // Goals are chained: the next one is picked round the last goal, not round the start, so the
      // walk can drift over the map while each leg stays short.
      std::tie(i, j) = pick(i, j);
      plan.goals.back().push_back({kCell * i + jitter(), 0, kCell * j + jitter()});
    }
  }
  return plan;
}

struct Run {
  double mean_ms = 0, worst_ms = 0;
  int retargets = 0, planned_in_time = 0;

  // A run without re-targets yields 0 instead of dividing by zero.
  double CompleteShare() const { return retargets ? double(planned_in_time) / retargets : 0; }
};

/// Counts the re-targets after which the agent was on a path to the very destination within
/// 0.5 s.
class Completeness {
 public:
  // -1 marks an agent with no re-target waiting for its path.
  explicit Completeness(int agents) : since_(agents, -1) {}
  void Retargeted(int agent, int frame) {
    since_[agent] = frame;
    ++total_;
  }
  // Called once per measured frame after the step. A re-target in frame f is looked at in frames f
  // to f + 29, and success is tested before expiry, so a path that is ready in f + 29 still
  // counts. The wait is cleared either way, so a re-target is counted once at most, and before the
  // agent's next one in f + 30.
  void Check(int agent, int frame, bool complete) {
    if (since_[agent] < 0) return;
    if (complete) {
      ++in_time_;
      since_[agent] = -1;
    } else if (frame - since_[agent] + 1 >= kRetargetFrames) {
      since_[agent] = -1;
    }
  }
  void Into(Run& run) const {
    run.retargets = total_;
    run.planned_in_time = in_time_;
  }

 private:
  std::vector<int> since_;
  int total_ = 0, in_time_ = 0;
};

// A valid target state is not enough: Detour also reports it for a partial path, whose corridor
// ends at some other polygon than the target's.
bool OnFullPath(const dtCrowdAgent& agent) {
  return agent.targetState == DT_CROWDAGENT_TARGET_VALID &&
         agent.corridor.getLastPoly() == agent.targetRef;
}

// The scene's builder fills `agents` in the order of the plan, so agents[k] belongs to
// plan.goals[k]. The pointers last as long as the local engine. The plan must hold kAgents agents.
Run RunOurs(const Plan& plan) {
  Engine engine;
  std::vector<PathAgent*> agents;
  engine.scenes().Register(0, "Bench", [&](Scene& scene) {
    BuildFacility(scene);
    for (const Vector3& start : plan.starts) {
      SceneObject& object = scene.CreateObject("Staff");
      object.SetPosition(start);
      agents.push_back(&object.AddComponent<PathAgent>());
    }
  });
  engine.scenes().LoadNow(0);
  NavWorld& world = engine.scene().Service<NavWorld>();
  Completeness completeness(kAgents);
  Run run;
  for (int frame = 0; frame < kWarmUpFrames + kMeasuredFrames; ++frame) {
    const bool measured = frame >= kWarmUpFrames;
    // The clock starts before the destinations are set, so the cost of asking for a path is
    // counted along with the cost of planning it.
    const Clock::time_point start = Clock::now();
    // Frame 125 serves agents 5, 35, 65 up to 995; the next frame serves 6, 36 and so on. RunPlain
    // has to keep the same rule, or the sides would get different work.
    for (int k = frame % kRetargetFrames; k < kAgents; k += kRetargetFrames) {
      const std::vector<Vector3>& goals = plan.goals[k];
      agents[k]->SetDestination(goals[(frame / kRetargetFrames) % goals.size()]);
      if (measured) completeness.Retargeted(k, frame);
    }
    // This is a whole engine frame, scene work included, whereas RunPlain times the crowd's update
    // without any engine around it.
    engine.Frame(kDt);
    const double ms = Milliseconds(Clock::now() - start);
    if (!measured) continue;
    run.mean_ms += ms / kMeasuredFrames;
    run.worst_ms = std::max(run.worst_ms, ms);
    for (int k = 0; k < kAgents; ++k) {
      // Arrived already, or walking on a path searched all the way.
      const bool complete =
          !agents[k]->hasPath() || nav_detail::Access::OnFullPath(world, *agents[k]);
      completeness.Check(k, frame, complete);
    }
  }
  completeness.Into(run);
  return run;
}

// Owns the crowd and the query but not the mesh, which must outlive it. It holds raw pointers
// freed in the destructor, so it is not to be copied.
struct PlainCrowd {
  explicit PlainCrowd(const dtNavMesh& mesh) : crowd(dtAllocCrowd()), query(dtAllocNavMeshQuery()) {
    // dtCrowd only reads the mesh, but its init takes it non-const.
    crowd->init(2048, 0.4f, const_cast<dtNavMesh*>(&mesh));
    query->init(&mesh, 2048);
    // Starts from the crowd's preset 0, which exists only after init, and stores the changed copy
    // in slot 3, the one that Add selects with obstacleAvoidanceType.
    dtObstacleAvoidanceParams high = *crowd->getObstacleAvoidanceParams(0);
    high.velBias = 0.5f;
    high.adaptiveDivs = 7;
    high.adaptiveRings = 3;
    high.adaptiveDepth = 3;
    crowd->setObstacleAvoidanceParams(3, &high);
  }
  ~PlainCrowd() {
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
  }
  int Add(Vector3 at) {
    dtCrowdAgentParams params{};
    params.radius = 0.4f;
    params.height = 2;
    params.maxAcceleration = 8;
    params.maxSpeed = kSpeed;
    params.collisionQueryRange = params.radius * 12;
    params.pathOptimizationRange = params.radius * 30;
    params.separationWeight = 2;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS |
                         DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE;
    params.obstacleAvoidanceType = 3;
    dtPolyRef ref = 0;
    float nearest[3];
    // The search box reaches 5 units up and down, so a start at height 2.5 still finds the floor.
    Nearest(at, {3, 5, 3}, ref, nearest);
    return crowd->addAgent(nearest, &params);
  }
  // This only queues a request; the path is planned over later crowd updates. If no polygon is
  // near the goal, ref is 0 and the agent keeps its former target.
  void Target(int index, Vector3 goal) {
    dtPolyRef ref = 0;
    float nearest[3];
    Nearest(goal, {4, 8, 4}, ref, nearest);
    if (ref) crowd->requestMoveTarget(index, ref, nearest);
  }
  void Nearest(Vector3 at, Vector3 extent, dtPolyRef& ref, float nearest[3]) {
    const float center[3] = {at.x, at.y, at.z}, half[3] = {extent.x, extent.y, extent.z};
    query->findNearestPoly(center, half, crowd->getFilter(0), &ref, nearest);
  }

  dtCrowd* crowd;
  dtNavMeshQuery* query;
};

/// A scene with the facility and no agents, for its mesh.
struct FacilityMesh {
  FacilityMesh() {
    engine.scenes().Register(0, "Bench", BuildFacility);
    engine.scenes().LoadNow(0);
    // Taken after the load, when the floor and obstacles are in the scene. The mesh belongs to the
    // NavWorld of this engine and is gone once the engine is.
    mesh = nav_detail::Access::Mesh(engine.scene().Service<NavWorld>());
  }
  Engine engine;
  const dtNavMesh* mesh = nullptr;
};

Run RunPlain(const Plan& plan) {
  // Declared before the crowd so that it is destroyed after it: the crowd and its query point into
  // this mesh.
  FacilityMesh facility;
  PlainCrowd plain(*facility.mesh);
  std::vector<int> agents;
  for (const Vector3& start : plan.starts) agents.push_back(plain.Add(start));
  Completeness completeness(kAgents);
  Run run;
  for (int frame = 0; frame < kWarmUpFrames + kMeasuredFrames; ++frame) {
    const bool measured = frame >= kWarmUpFrames;
    const Clock::time_point start = Clock::now();
    for (int k = frame % kRetargetFrames; k < kAgents; k += kRetargetFrames) {
      const std::vector<Vector3>& goals = plan.goals[k];
      plain.Target(agents[k], goals[(frame / kRetargetFrames) % goals.size()]);
      if (measured) completeness.Retargeted(k, frame);
    }
    plain.crowd->update(static_cast<float>(kDt), nullptr);
    const double ms = Milliseconds(Clock::now() - start);
    if (!measured) continue;
    run.mean_ms += ms / kMeasuredFrames;
    run.worst_ms = std::max(run.worst_ms, ms);
    for (int k = 0; k < kAgents; ++k) {
      completeness.Check(k, frame, OnFullPath(*plain.crowd->getAgent(agents[k])));
    }
  }
  completeness.Into(run);
  return run;
}

void BM_ThousandAgentsRetargetedEveryHalfSecond(benchmark::State& state) {
  // 720 frames at one re-target per 30 make 24, and one to spare gives 25 goals per agent, so the
  // goal index never wraps.
  const Plan plan = MakePlan(kAgents, (kWarmUpFrames + kMeasuredFrames) / kRetargetFrames + 1, 0);
  Run ours, plain;
  for (auto _ : state) {
    plain = RunPlain(plan);
    ours = RunOurs(plan);
  }
  state.counters["ours_ms_per_frame"] = ours.mean_ms;
  state.counters["plain_ms_per_frame"] = plain.mean_ms;
  // Above 1 the facility is slower than the plain crowd.
  state.counters["ratio"] = ours.mean_ms / plain.mean_ms;
  state.counters["ours_worst_ms"] = ours.worst_ms;
  state.counters["plain_worst_ms"] = plain.worst_ms;
  state.counters["ours_full_path_in_0.5s"] = ours.CompleteShare();
  state.counters["plain_full_path_in_0.5s"] = plain.CompleteShare();
}
BENCHMARK(BM_ThousandAgentsRetargetedEveryHalfSecond)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BuildFacilityMesh(benchmark::State& state) {
  for (auto _ : state) {
    FacilityMesh facility;
    benchmark::DoNotOptimize(facility.mesh);
  }
}
BENCHMARK(BM_BuildFacilityMesh)->Unit(benchmark::kMillisecond);

void BM_ThousandAgentsSpawnedInOneFrame(benchmark::State& state) {
  // Spawned at the height of the map's spawn positions, above the floor, and sent off at once.
  const Plan plan = MakePlan(kAgents, 1, 2.5f);
  const TemplateRef staff =
      Template::Make("Staff", [](SceneObject& root) { root.AddComponent<PathAgent>(); });
  double ours_spawn_ms = 0, ours_worst_ms = 0, plain_spawn_ms = 0, plain_worst_ms = 0;
  for (auto _ : state) {
    {
      // The inner block tears down the plain side's engine before the other one is built, so the
      // two are not alive together.
      FacilityMesh facility;
      PlainCrowd plain(*facility.mesh);
      for (int frame = 0; frame < 120; ++frame) {
        const Clock::time_point start = Clock::now();
        // Frame 0 holds the spawning, the requests and the first update, all inside the timing.
        // Its time also enters the worst frame, which can therefore equal the spawn figure.
        if (frame == 0) {
          for (int k = 0; k < kAgents; ++k) {
            plain.Target(plain.Add(plan.starts[k]), plan.goals[k][0]);
          }
        }
        plain.crowd->update(static_cast<float>(kDt), nullptr);
        const double ms = Milliseconds(Clock::now() - start);
        if (frame == 0) plain_spawn_ms = ms;
        plain_worst_ms = std::max(plain_worst_ms, ms);
      }
    }
    Engine engine;
    engine.scenes().Register(0, "Bench", BuildFacility);
    engine.scenes().LoadNow(0);
    Scene& scene = engine.scene();
    for (int frame = 0; frame < 120; ++frame) {
      const Clock::time_point start = Clock::now();
      if (frame == 0) {
        for (int k = 0; k < kAgents; ++k) {
          SceneObject& member = scene.Spawn(*staff, plan.starts[k], Quaternion::Identity());
          member.GetComponent<PathAgent>()->SetDestination(plan.goals[k][0]);
        }
      }
      engine.Frame(kDt);
      const double ms = Milliseconds(Clock::now() - start);
      if (frame == 0) ours_spawn_ms = ms;
      ours_worst_ms = std::max(ours_worst_ms, ms);
    }
  }
  state.counters["ours_spawn_frame_ms"] = ours_spawn_ms;
  state.counters["ours_worst_frame_ms"] = ours_worst_ms;
  state.counters["plain_spawn_frame_ms"] = plain_spawn_ms;
  state.counters["plain_worst_frame_ms"] = plain_worst_ms;
}
BENCHMARK(BM_ThousandAgentsSpawnedInOneFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vork
