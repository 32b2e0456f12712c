// The game's step at its heaviest: the real game scene with 1,000 staff under their behaviour,
// about half of them in the creature's chamber and within sight of it, chasing and crowding it,
// the rest patrolling the facility; the creature bites every second, ten staff at a time, so
// that some 50 fresh ragdolls are always falling, and ten new staff take the places of the
// bitten. The sounds are mixed on the calling thread (the loopback device), as all of a phone's
// work is on its cores; nothing is drawn.
//
// A step is Engine::Frame and the audio step of 1/60 s of game time. Counters: the mean, p99
// and worst step (ms of the thread's processor time, so that other work on the same core does
// not count) and the mean by the wall clock; with phases:1 also the mean time per step of each
// phase (ms, wall clock), as the engine's phase marks charge it (the marks cost a little, so
// the mean and p99 to read are those of phases:0); and what the scene held, averaged over the
// measured steps: living staff, staff that sensed the creature, fresh (not yet frozen)
// ragdolls.
//
//   taskset -c 3 build/release/bench/game_step

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "content/creature/creature.h"
#include "content/scenes.h"
#include "creature/third_person_movement.h"
#include "game_flow/main_script.h"
#include "personnel/vork_script.h"
#include "platform/audio/audio.h"
#include "platform/audio/loopback_device.h"
#include "platform/engine/engine.h"
#include "platform/core/frame_phases.h"
#include "platform/nav/path_agent.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"

namespace vork {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kDt = 1.0 / 60;
constexpr int kStaff = 1000;
constexpr int kInSight = 500;         // set down in the chamber, round the creature
constexpr int kBitten = 10;           // a bite, every second
constexpr int kStepsPerBite = 60;     // (steps) one second
constexpr int kWarmUpSteps = 6 * 60;  // ragdolls freeze after 5 s: by then some 50 are falling
constexpr int kMeasuredSteps = 20 * 60;
constexpr float kChamberReach = 13;  // (units) round the creature, inside sight of every kind

// The chamber's open floor, inside its walls.
constexpr float kChamberXMin = 8, kChamberXMax = 40, kChamberZMin = 10, kChamberZMax = 28;

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// (ms) of processor time this thread has used: on a core that other work shares, a step's own
// cost, without the time the core spent elsewhere.
double ThreadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

struct GameScene {
  Engine engine{std::make_unique<MemoryStore>(), 1};
  LoopbackAudioDevice* loopback = nullptr;
  std::unique_ptr<Audio> audio;

  MainScript& Flow() { return *engine.scene().Find("GameData")->GetComponent<MainScript>(); }
  ThirdPersonMovement& Creature() { return *ThirdPersonMovement::Find(engine.scene()); }

  void Step() {
    engine.Frame(kDt);
    audio->Update();
    loopback->TakeMixed();  // heard
  }
};

// A point of the chamber's floor within kChamberReach of the creature, from the game's random
// generator.
Vector3 NearCreature(Random& random) {
  for (;;) {
    const float x = random.Range(kChamberXMin, kChamberXMax);
    const float z = random.Range(kChamberZMin, kChamberZMax);
    const Vector3 point(x, 0.1f, z);
    if (Vector3::Distance(point, kCreatureStart) < kChamberReach) return point;
  }
}

void SetDown(SceneObject& member, Vector3 at) {
  if (PathAgent* agent = member.GetComponent<PathAgent>()) agent->Warp(at);
}

// `count` more staff from the game flow's own spawner, at its spawn positions about the map.
void Spawn(MainScript& flow, int count) {
  if (count <= 0) return;
  const std::int32_t level = flow.currentLevel;
  flow.isFirstTime = false;
  flow.currentLevel = count - 40;  // a later level spawns its number plus 40
  flow.SpawnNpcs();
  flow.currentLevel = level;
}

// A run of Easy, its creature beyond harm, filled up to kStaff staff with the first kInSight
// of the list set down round the creature.
void Populate(GameScene& game) {
  RegisterScenes(game.engine.scenes());
  game.engine.scenes().LoadNow(game.engine.scenes().IndexOf("GameScene"));
  auto device = LoopbackAudioDevice::Open();
  if (!device.ok()) return;
  game.loopback = device.value().get();
  game.audio = std::make_unique<Audio>(game.engine, std::move(device).value());
  game.Step();
  game.Step();
  MainScript& flow = game.Flow();
  flow.PlayEasy();
  flow.isImmortal = true;
  game.Step();
  Spawn(flow, kStaff - static_cast<int>(flow.npcs.size()));
  for (int i = 0; i < kInSight && i < static_cast<int>(flow.npcs.size()); ++i) {
    SetDown(*flow.npcs[static_cast<std::size_t>(i)], NearCreature(game.engine.random()));
  }
}

// (units) How far out from the bite zone's centre line a staff member is struck: the zone's
// radius and the half width of the hit box.
constexpr float kStruckReach = 1.3f + 0.3f;

// Where the bitten are stood, round the zone's centre: one in the middle, six on a ring and
// three further out, as far apart as the crowd's agents keep (0.8 units).
constexpr float kLineUp[kBitten][2] = {
    {0, 0},           {0.9f, 0},       {0.45f, 0.78f}, {-0.45f, 0.78f}, {-0.9f, 0},
    {-0.45f, -0.78f}, {0.45f, -0.78f}, {0, 1.5f},      {1.3f, -0.75f},  {-1.3f, -0.75f}};

bool InBiteZone(const SceneObject& member, Vector3 centre) {
  const Vector3 at = member.position();
  return std::hypot(at.x - centre.x, at.z - centre.z) < kStruckReach;
}

// Makes the coming step's bite take ten: of the crowd already in the zone the first ten stay
// and the rest are stood back elsewhere in the chamber, or as many of the nearest as are
// missing are stood in it. Staff are spawned to make up for the last bite's victims and sent
// to the chamber. (Set-up: not timed.)
void LineUpBite(GameScene& game) {
  MainScript& flow = game.Flow();
  const SceneObject* zone = game.Creature().AttackPosCheck.get();
  if (!zone) return;
  const Vector3 bite = zone->position();
  std::vector<SceneObject*> outside;
  int inside = 0;
  for (const ObjectRef& member : flow.npcs) {
    SceneObject* alive = member.get();
    if (!alive) continue;
    if (!InBiteZone(*alive, bite)) {
      outside.push_back(alive);
    } else if (++inside > kBitten) {
      Vector3 away = NearCreature(game.engine.random());
      while (std::hypot(away.x - bite.x, away.z - bite.z) < 2 * kStruckReach) {
        away = NearCreature(game.engine.random());
      }
      SetDown(*alive, away);
    }
  }
  const std::size_t wanted = std::min<std::size_t>(
      static_cast<std::size_t>(std::max(kBitten - inside, 0)), outside.size());
  std::partial_sort(outside.begin(), outside.begin() + static_cast<std::ptrdiff_t>(wanted),
                    outside.end(), [&](const SceneObject* a, const SceneObject* b) {
                      return Vector3::Distance(a->position(), bite) <
                             Vector3::Distance(b->position(), bite);
                    });
  for (std::size_t i = 0; i < wanted; ++i) {
    SetDown(*outside[i], {bite.x + kLineUp[i][0], 0.1f, bite.z + kLineUp[i][1]});
  }
  const std::size_t before = flow.npcs.size();
  Spawn(flow, kStaff - static_cast<int>(before));
  for (std::size_t i = before; i < flow.npcs.size(); ++i) {
    SetDown(*flow.npcs[i], NearCreature(game.engine.random()));
  }
}

struct Census {
  int alive = 0;
  int sensing = 0;  // sensed the creature in their last step
  int falling = 0;  // fresh ragdolls: dead, skeleton not yet switched off
};

Census Count(Scene& scene) {
  Census census;
  for (SceneObject* object : scene.Objects()) {
    const VorkScript* staff = object->GetComponent<VorkScript>();
    if (!staff) continue;
    if (!staff->dead) {
      ++census.alive;
      census.sensing += staff->playerInSightRange ? 1 : 0;
      continue;
    }
    const SceneObject* skeleton = object->child(0);
    if (skeleton && skeleton->activeSelf()) ++census.falling;
  }
  return census;
}

void BM_GameStep(benchmark::State& state) {
  const bool phases = state.range(0) != 0;
  GameScene game;
  Populate(game);
  if (!game.audio) {
    state.SkipWithError("no loopback audio device");
    return;
  }
  int step = 0;
  FramePhases::Seconds spent{};
  double wall = 0;  // (ms) in the measured steps, by the wall clock
  // One step, and the processor time it took (ms): the bite's request is the player's, and in
  // the step.
  auto advance = [&] {
    const bool bite = step++ % kStepsPerBite == 0;
    if (bite) LineUpBite(game);
    FramePhases::Enable(phases);
    const Clock::time_point begin = Clock::now();
    const double used = ThreadMilliseconds();
    if (bite) game.Creature().Attack();
    game.Step();
    const double took = ThreadMilliseconds() - used;
    wall += Milliseconds(Clock::now() - begin);
    const FramePhases::Seconds split = FramePhases::Take();
    FramePhases::Enable(false);
    for (std::size_t i = 0; i < split.size(); ++i) spent[i] += split[i];
    return took;
  };
  while (step < kWarmUpSteps) advance();

  std::vector<double> times;
  times.reserve(kMeasuredSteps);
  Census sum;
  spent = {};
  wall = 0;
  for (auto _ : state) {
    times.push_back(advance());
    const Census now = Count(game.engine.scene());
    sum.alive += now.alive;
    sum.sensing += now.sensing;
    sum.falling += now.falling;
  }

  const double steps = static_cast<double>(times.size());
  double total = 0;
  for (double t : times) total += t;
  std::vector<double> sorted = times;
  std::sort(sorted.begin(), sorted.end());
  const std::size_t p99 = std::min(sorted.size() - 1, static_cast<std::size_t>(0.99 * steps));
  state.counters["mean_ms"] = total / steps;
  state.counters["p99_ms"] = sorted[p99];
  state.counters["max_ms"] = sorted.back();
  state.counters["wall_mean_ms"] = wall / steps;
  state.counters["staff"] = sum.alive / steps;
  state.counters["sensing"] = sum.sensing / steps;
  state.counters["ragdolls"] = sum.falling / steps;
  if (!phases) return;
  for (std::size_t i = 0; i < spent.size(); ++i) {
    const char* name = PhaseName(static_cast<FramePhase>(i));
    state.counters[std::string(name) + "_ms"] = spent[i] * 1000 / steps;
  }
}

BENCHMARK(BM_GameStep)
    ->ArgName("phases")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kMeasuredSteps)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vork
