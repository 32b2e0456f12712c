#include <fstream>
#include <iostream>

#include "app/game_runs.h"
#include "platform/automation/script.h"
#include "platform/automation/script_runner.h"
#include "platform/core/engine.h"

namespace vork {
namespace {

Result<std::vector<ScriptCommand>> ReadScript(const std::string& path) {
  if (path == "-") return ParseScript(std::cin);
  std::ifstream file(path);
  if (!file) return Result<std::vector<ScriptCommand>>::Fail("cannot read script " + path);
  return ParseScript(file);
}

}  // namespace

int RunHeadless(const Options& options) {
  // The whole script is checked before the game starts, so a bad line changes nothing.
  auto commands = ReadScript(options.script);
  if (!commands) {
    std::cerr << "vork: " << commands.error() << "\n";
    return 2;
  }
  std::unique_ptr<Engine> engine = StartEngine(options);
  if (!engine) return 2;
  engine->scenes().SetWaitForBackgroundLoads(true);
  ScriptHooks hooks;
  hooks.frame_time = options.dt;
  hooks.step_frame = [&engine, dt = options.dt] { engine->Frame(dt); };
  ScriptRunner runner(*engine, std::move(hooks), std::cout, std::cerr);
  return runner.Run(commands.value());
}

}  // namespace vork
