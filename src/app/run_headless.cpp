#include <iostream>

#include "app/game_runs.h"
#include "app/ui_script_hooks.h"
#include "platform/ads/advertising.h"
#include "platform/audio/audio.h"
#include "platform/audio/loopback_device.h"
#include "platform/automation/script.h"
#include "platform/automation/script_runner.h"
#include "platform/engine/engine.h"

namespace vork {

int RunHeadless(const Options& options) {
  // The whole script is checked before the game starts, so a bad line changes nothing.
  auto commands = ReadScriptFile(options.script, options.dt);
  if (!commands) {
    std::cerr << "vork: " << commands.error() << "\n";
    return 2;
  }
  std::unique_ptr<Engine> engine = StartEngine(options);
  if (!engine) return 2;
  engine->scenes().SetWaitForBackgroundLoads(true);
  // No sound device: OpenAL mixes into memory, so the frame loop's audio step runs as it does
  // on the desktop. Declared after the engine, so it goes first.
  auto loopback = LoopbackAudioDevice::Open();
  Audio audio(*engine, loopback ? std::move(loopback).value() : MakeSilentAudioDevice());
  ScriptHooks hooks;
  AddUiScriptHooks(hooks);
  hooks.step_frame = [&engine, &audio, dt = options.dt] {
    Advertising().AtFrameBoundary(*engine);
    engine->Frame(dt);
    audio.Update();
  };
  ScriptRunner runner(*engine, std::move(hooks), std::cout, std::cerr);
  return runner.Run(commands.value());
}

}  // namespace vork
