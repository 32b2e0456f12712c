#include "platform/automation/script_runner.h"

#include "platform/automation/command_table.h"
#include "platform/automation/shown_text.h"
#include "platform/engine/engine.h"

namespace vork {
namespace {

CommandOutcome Execute(ScriptContext& context, const ScriptCommand& command) {
  if (!command.form) return CommandOutcome::Fail("the line's form was never checked");
  if (!context.engine.scenes().has_current()) return CommandOutcome::Fail("no scene is loaded");
  return command.form->run(context, command);
}

}  // namespace

ScriptRunner::ScriptRunner(Engine& engine, ScriptHooks hooks, std::ostream& out, std::ostream& err)
    : engine_(engine), hooks_(std::move(hooks)), out_(out), err_(err) {}

int ScriptRunner::Run(const std::vector<ScriptCommand>& commands) {
  ScriptContext context{engine_, hooks_};
  for (const ScriptCommand& command : commands) {
    const CommandOutcome outcome = Execute(context, command);
    if (!outcome) {
      // Names and paths in the message come from the script and the scene: shown escaped.
      err_ << "vork: script line " << command.line << ": " << ShownText(outcome.error()) << " in "
           << Quoted(command.written, kShownLine) << std::endl;
      return 2;
    }
    // A run that is killed or crashes later still leaves every answer it gave.
    if (command.form->query) out_ << command.written << " => " << outcome.value() << std::endl;
  }
  return 0;
}

}  // namespace vork
