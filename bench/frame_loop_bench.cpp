// The cost of the frame loop per component and per waiting routine.
//
// Each benchmark builds one scene, runs a first frame (so every component has started) and then
// times whole frames of 1/60 s. The figures to read are the counters: nanoseconds per frame, and
// per component (or per routine) per frame. BM_RoutinesWaitingLong/0 is the same scene without
// routines, the cost that the routine figures include.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

constexpr double kFrame = 1.0 / 60;

class Ticker : public Component {
  VORK_COMPONENT(Ticker)

 public:
  static void Describe(TypeBuilder<Ticker>&) {}
  std::uint64_t ticks = 0;

 protected:
  void Update() override { ++ticks; }
};

// Owns routines and has no per-frame step of its own.
class Holder : public Component {
  VORK_COMPONENT(Holder)

 public:
  static void Describe(TypeBuilder<Holder>&) {}
  std::uint64_t wakes = 0;
};

Routine WaitLong(Holder* self) {
  co_await WaitSeconds(1000);
  ++self->wakes;
}

Routine EveryFrame(Holder* self) {
  for (;;) {
    co_await NextFrame();
    ++self->wakes;
  }
}

Routine EveryGameFrame(Holder* self) {
  for (;;) {
    co_await WaitSeconds(static_cast<float>(kFrame));
    ++self->wakes;
  }
}

// Runs the timed loop and returns the nanoseconds per frame.
double TimeFrames(benchmark::State& state, Engine& engine) {
  engine.Frame(kFrame);  // the start steps
  std::int64_t frames = 0;
  const auto begin = std::chrono::steady_clock::now();
  for (auto _ : state) {
    engine.Frame(kFrame);
    ++frames;
  }
  const auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::nano>(end - begin).count() /
         static_cast<double>(frames);
}

void BM_FrameLoopUpdates(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Engine engine;
  engine.scenes().Register(0, "Bench", [count](Scene& scene) {
    for (int i = 0; i < count; ++i) scene.CreateObject("Ticker").AddComponent<Ticker>();
  });
  engine.scenes().LoadNow(0);
  const double ns_per_frame = TimeFrames(state, engine);
  Ticker* first = engine.scene().Find("Ticker")->GetComponent<Ticker>();
  benchmark::DoNotOptimize(first->ticks);
  state.counters["components"] = count;
  state.counters["ns_per_frame"] = ns_per_frame;
  state.counters["ns_per_component"] = ns_per_frame / count;
}
BENCHMARK(BM_FrameLoopUpdates)->Arg(10000);

// The same loop with half the components disabled and a tenth of the objects inactive: what
// the skipped ones cost.
void BM_FrameLoopUpdatesSomeSkipped(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Engine engine;
  engine.scenes().Register(0, "Bench", [count](Scene& scene) {
    for (int i = 0; i < count; ++i) {
      SceneObject& object = scene.CreateObject("Ticker");
      object.AddComponent<Ticker>().SetEnabled(i % 2 == 0);
      if (i % 10 == 1) object.SetActive(false);
    }
  });
  engine.scenes().LoadNow(0);
  const double ns_per_frame = TimeFrames(state, engine);
  state.counters["components"] = count;
  state.counters["ns_per_frame"] = ns_per_frame;
  state.counters["ns_per_component"] = ns_per_frame / count;
}
BENCHMARK(BM_FrameLoopUpdatesSomeSkipped)->Arg(10000);

enum class Wait { kLong, kNextFrame, kEveryGameFrame };

// `count` routines spread over 100 holders (none has a per-frame step).
void RoutineBench(benchmark::State& state, Wait wait) {
  constexpr int kHolders = 100;
  const int count = static_cast<int>(state.range(0));
  Engine engine;
  engine.scenes().Register(0, "Bench", [](Scene& scene) {
    for (int i = 0; i < kHolders; ++i) scene.CreateObject("Holder").AddComponent<Holder>();
  });
  engine.scenes().LoadNow(0);
  std::vector<SceneObject*> holders = engine.scene().Objects();
  for (int i = 0; i < count; ++i) {
    Holder& holder = *holders[static_cast<std::size_t>(i % kHolders)]->GetComponent<Holder>();
    switch (wait) {
      case Wait::kLong:
        holder.StartRoutine(WaitLong(&holder));
        break;
      case Wait::kNextFrame:
        holder.StartRoutine(EveryFrame(&holder));
        break;
      case Wait::kEveryGameFrame:
        holder.StartRoutine(EveryGameFrame(&holder));
        break;
    }
  }
  if (engine.scene().scheduler().live_routines() != static_cast<std::size_t>(count)) {
    state.SkipWithError("routines did not start");
    return;
  }
  const double ns_per_frame = TimeFrames(state, engine);
  benchmark::DoNotOptimize(holders.front()->GetComponent<Holder>()->wakes);
  state.counters["routines"] = count;
  state.counters["ns_per_frame"] = ns_per_frame;
  if (count > 0) state.counters["ns_per_routine"] = ns_per_frame / count;
}

void BM_RoutinesWaitingLong(benchmark::State& state) {
  RoutineBench(state, Wait::kLong);
}
void BM_RoutinesEachNextFrame(benchmark::State& state) {
  RoutineBench(state, Wait::kNextFrame);
}
void BM_RoutinesEachGameFrame(benchmark::State& state) {
  RoutineBench(state, Wait::kEveryGameFrame);
}
BENCHMARK(BM_RoutinesWaitingLong)->Arg(0)->Arg(10000);
BENCHMARK(BM_RoutinesEachNextFrame)->Arg(10000);
BENCHMARK(BM_RoutinesEachGameFrame)->Arg(10000);

}  // namespace
}  // namespace vork
