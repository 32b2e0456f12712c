#include <chrono>
#include <fstream>
#include <iostream>
#include <thread>

#include "app/game_runs.h"
#include "app/ui_overlay.h"
#include "app/ui_script_hooks.h"
#include "platform/ads/advertising.h"
#include "platform/audio/audio.h"
#include "platform/automation/script.h"
#include "platform/automation/script_runner.h"
#include "platform/browser/browser.h"
#include "platform/engine/engine.h"
#include "platform/picture/png_file.h"
#include "platform/render/renderer.h"
#include "platform/rig/pointer_capture.h"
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

void Draw(Window& window, Engine& engine) {
  int width = 0, height = 0;
  window.DrawableSize(width, height);
  window.renderer().Render(&engine.scene(), width, height);
}

Result<void> SaveScreen(Window& window, const std::string& path) {
  const Image shot = window.renderer().ReadPixels();
  return SavePng(shot.width, shot.height, shot.rgba, path);
}

void ShowSceneName(Window& window, Engine& engine, std::string& shown) {
  if (engine.scene().name() == shown) return;
  shown = engine.scene().name();
  window.SetTitle("Vork — " + shown);
}

// The script's lines run inside the window: each frame it asks for is drawn and shown.
int RunScript(const std::vector<ScriptCommand>& commands, Window& window, Engine& engine,
              Audio& audio, double dt, bool touch) {
  engine.scenes().SetWaitForBackgroundLoads(true);
  bool open = true;
  std::string title;
  ScriptHooks hooks;
  AddUiScriptHooks(hooks);
  PointerCapture pointer;
  hooks.step_frame = [&] {
    // A closed window ends nothing: the script still decides when the run is over.
    if (open) open = window.PumpEvents(engine.input());
    Advertising().AtFrameBoundary(engine);
    engine.Frame(dt);
    pointer.Update(engine, !touch);
    audio.Update();
    ShowSceneName(window, engine, title);
    Draw(window, engine);
    window.Present();
  };
  hooks.screenshot = [&](const std::string& path) {
    Draw(window, engine);
    return SaveScreen(window, path);
  };
  ScriptRunner runner(engine, std::move(hooks), std::cout, std::cerr);
  return runner.Run(commands);
}

int RunLoop(const Options& options, Window& window, Engine& engine, Audio& audio) {
  const int last_frame = options.frames > 0 ? options.frames : (options.screenshot.empty() ? 0 : 1);
  int frame = 0;
  std::string title;
  PointerCapture pointer;
  Clock::time_point last = Clock::now();
  while (window.PumpEvents(engine.input())) {
    const Clock::time_point now = Clock::now();
    Advertising().AtFrameBoundary(engine);
    engine.Frame(std::chrono::duration<double>(now - last).count());
    pointer.Update(engine, !options.touch);
    audio.Update();
    last = now;
    ShowSceneName(window, engine, title);
    Draw(window, engine);
    if (++frame == last_frame) {
      if (options.screenshot.empty()) return 0;
      const Result<void> saved = SaveScreen(window, options.screenshot);
      if (saved) return 0;
      std::cerr << "vork: " << saved.error() << "\n";
      return 2;
    }
    window.Present();
    Pace(engine, now);
  }
  return 0;
}

}  // namespace

int RunDesktop(const Options& options) {
  // A script is checked whole before the window opens, so a bad line changes nothing.
  std::vector<ScriptCommand> commands;
  if (!options.script.empty()) {
    auto read = ReadScriptFile(options.script, options.dt);
    if (!read) {
      std::cerr << "vork: " << read.error() << "\n";
      return 2;
    }
    commands = std::move(read).value();
  }
  WindowSettings settings;
  settings.width = options.width;
  settings.height = options.height;
  settings.fullscreen = options.fullscreen;
  settings.mouse_as_touch = options.touch;
  // Runs that end by themselves go as fast as they can.
  settings.vsync = options.script.empty() && options.screenshot.empty() && options.frames == 0;
  auto window = OpenWindow(settings);
  if (!window) {
    std::cerr << "vork: " << window.error() << "; try --headless --script FILE\n";
    return 2;
  }
  std::unique_ptr<Engine> engine = StartEngine(options);
  if (!engine) return 2;
  // Declared after the engine, so they go before it.
  Audio audio(*engine, OpenAudioDevice());
  UiOverlay ui(*engine);
  window.value()->renderer().SetOverlayPainter(
      [&ui](Overlay2D& overlay, int width, int height) { ui.Paint(overlay, width, height); });
  if (!options.script.empty())
    return RunScript(commands, *window.value(), *engine, audio, options.dt, options.touch);
  // Only a player's own session opens links in the browser; a scripted run keeps them in the
  // list that the automation reads, as a headless one does.
  InstallBrowser(MakeSystemBrowser());
  return RunLoop(options, *window.value(), *engine, audio);
}

}  // namespace vork
