#include <chrono>
#include <iostream>
#include <thread>

#include "app/game_runs.h"
#include "platform/core/engine.h"
#include "platform/scene/scene.h"
#include "platform/window/window.h"

namespace vork {
namespace {

using Clock = std::chrono::steady_clock;

// Sleeps off what is left of the frame when the game asks for a frame rate.
void Pace(const Engine& engine, Clock::time_point frame_start) {
  const int rate = engine.time().targetFrameRate();
  if (rate <= 0) return;
  const auto frame = std::chrono::duration<double>(1.0 / rate);
  const auto spent = Clock::now() - frame_start;
  if (spent < frame) std::this_thread::sleep_for(frame - spent);
}

}  // namespace

int RunDesktop(const Options& options) {
  if (!options.script.empty()) {
    std::cerr << "vork: a script runs headless for now: add --headless\n";
    return 2;
  }
  WindowSettings settings;
  settings.width = options.width;
  settings.height = options.height;
  settings.fullscreen = options.fullscreen;
  auto window = OpenWindow(settings);
  if (!window) {
    std::cerr << "vork: " << window.error() << "; try --headless --script FILE\n";
    return 2;
  }
  std::unique_ptr<Engine> engine = StartEngine(options);
  if (!engine) return 2;
  Clock::time_point last = Clock::now();
  while (window.value()->PumpEvents(engine->input())) {
    const Clock::time_point now = Clock::now();
    engine->Frame(std::chrono::duration<double>(now - last).count());
    last = now;
    window.value()->SetTitle("Vork — " + engine->scene().name());
    window.value()->Present();
    Pace(*engine, now);
  }
  return 0;
}

}  // namespace vork
