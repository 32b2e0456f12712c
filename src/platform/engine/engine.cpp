#include "platform/engine/engine.h"

#include "platform/core/frame_phases.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

// At most this many fixed steps in one frame, so a long frame cannot snowball.
constexpr int kMaxFixedStepsPerFrame = 17;
constexpr double kStepTolerance = 1e-9;

}  // namespace

Engine::Engine(std::unique_ptr<SettingsStore> store, std::uint64_t seed)
    : random_(seed),
      store_(store ? std::move(store) : std::make_unique<MemoryStore>()),
      scenes_(*this) {}

Engine::~Engine() = default;

void Engine::Frame(double real_seconds) {
  const double game_time_before = time_.time();
  time_.BeginFrame(real_seconds);
  input_.BeginFrame();
  if (!scenes_.has_current()) {
    scenes_.ApplyPending();
    return;
  }
  Scene& scene = scenes_.current();
  const float dt = time_.deltaTime();
  scene.RunStarts();
  // Counted in double, from the game clock that the waits use: the float dt is a little short
  // of 0.02 s at 50 fps, so a step would go missing every few frames.
  fixed_time_owed_ += time_.time() - game_time_before;
  RunFixedSteps(scene);
  {
    PhaseMark behaviour(FramePhase::kBehaviour);
    scene.RunUpdates();
    scene.RunScheduled();
  }
  scene.RunLateStep(dt);
  scene.RunDeferredDestruction();
  scenes_.ApplyPending();
}

void Engine::RunFixedSteps(Scene& scene) {
  PhaseMark physics(FramePhase::kPhysics);
  for (int step = 0;
       step < kMaxFixedStepsPerFrame && fixed_time_owed_ + kStepTolerance >= Time::kFixedStep;
       ++step) {
    scene.RunFixedStep(static_cast<float>(Time::kFixedStep));
    fixed_time_owed_ -= Time::kFixedStep;
  }
  if (fixed_time_owed_ > Time::kFixedStep) fixed_time_owed_ = 0;
}

}  // namespace vork
