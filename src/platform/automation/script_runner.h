#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/automation/script.h"
#include "platform/core/result.h"

namespace vork {

class Engine;
class SceneObject;

/// What the script needs from facilities outside the engine core (the user interface and the
/// window); an empty hook makes its command fail with a message saying what is missing.
struct ScriptHooks {
  /// Runs one frame of the game: the frame loop, then audio and rendering where there are any.
  std::function<void()> step_frame;
  /// Presses a button or check box as a pointer on its centre would.
  std::function<Result<void>(SceneObject&)> click;
  /// Moves a slider to a value through its control.
  std::function<Result<void>(SceneObject&, float)> slide;
  /// Writes a picture of the screen.
  std::function<Result<void>(const std::string& path)> screenshot;
};

/// Runs checked script lines (ParseScript) against a running engine, each through its row of
/// the command table. Queries print one line each on `out`, flushed at once: the query as
/// written, " => ", the value. The first failing line prints an error naming it on `err`,
/// applies nothing, and ends the run with status 2; the end of the script gives 0.
class ScriptRunner {
 public:
  ScriptRunner(Engine& engine, ScriptHooks hooks, std::ostream& out, std::ostream& err);

  int Run(const std::vector<ScriptCommand>& commands);

 private:
  Engine& engine_;
  ScriptHooks hooks_;
  std::ostream& out_;
  std::ostream& err_;
};

}  // namespace vork
