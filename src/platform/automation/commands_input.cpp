// The command table's handlers for time, input and the hooks of the window and the user
// interface.

#include "platform/automation/command_handlers.h"
#include "platform/automation/script_runner.h"
#include "platform/automation/target_path.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"

namespace vork {
namespace {

// The index counts the verb as 0, as IntArgument and FloatArgument do. The reference is good only
// while the command lives.
const std::string& Word(const ScriptCommand& command, std::size_t i) {
  return command.tokens[i].text;
}

// The object a line's word names, for the user-interface hooks.
Result<ObjectRef> NamedObject(ScriptContext& context, const ScriptCommand& command) {
  return ScenePaths(context.engine.scene()).EvaluateObject(Word(command, 1));
}

CommandOutcome FromHook(const Result<void>& done) {
  return done ? Done() : Refuse(done.error());
}

}  // namespace

CommandOutcome AdvanceFrames(ScriptContext& context, const ScriptCommand& command) {
  // Serves both `frames` and `seconds`, whose form check has already put the count in `frames`.
  // Advancing 0 frames succeeds even without the hook, since the loop would never call it.
  if (command.frames > 0 && !context.hooks.step_frame) return Refuse("this run cannot step frames");
  for (std::int64_t i = 0; i < command.frames; ++i) context.hooks.step_frame();
  return Done();
}

CommandOutcome KeyDownOrUp(ScriptContext& context, const ScriptCommand& command) {
  // The form has the direction first and the name second. Anything but "down" counts as a release,
  // which is sound because the form check admits only "up" besides.
  context.engine.input().FeedKey(Word(command, 2), Word(command, 1) == "down");
  return Done();
}

CommandOutcome PressKey(ScriptContext& context, const ScriptCommand& command) {
  context.engine.input().FeedPress(Word(command, 1));
  return Done();
}

CommandOutcome HoldAxis(ScriptContext& context, const ScriptCommand& command) {
  context.engine.input().SetAxis(Word(command, 1), FloatArgument(command, 2));
  return Done();
}

CommandOutcome TouchFinger(ScriptContext& context, const ScriptCommand& command) {
  const std::string& phase = Word(command, 1);
  // The form check lets three words through, so the last case can only be "up".
  const TouchPhase touch = phase == "down"   ? TouchPhase::kBegan
                           : phase == "move" ? TouchPhase::kMoved
                                             : TouchPhase::kEnded;
  context.engine.input().FeedTouch(IntArgument(command, 2), FloatArgument(command, 3),
                                   FloatArgument(command, 4), touch);
  return Done();
}

CommandOutcome Click(ScriptContext& context, const ScriptCommand& command) {
  auto object = NamedObject(context, command);
  // The object is looked up before the hook is tested, so a wrong name is reported even in a build
  // without the user interface.
  if (!object) return Refuse(object.error());
  if (!context.hooks.click) return Refuse("click needs the user interface, which this build lacks");
  return FromHook(context.hooks.click(*object.value()));
}

CommandOutcome Slide(ScriptContext& context, const ScriptCommand& command) {
  auto object = NamedObject(context, command);
  if (!object) return Refuse(object.error());
  if (!context.hooks.slide) return Refuse("slide needs the user interface, which this build lacks");
  // Token 1 names the object, so the slider's value is token 2, already read as a finite float.
  return FromHook(context.hooks.slide(*object.value(), FloatArgument(command, 2)));
}

CommandOutcome Screenshot(ScriptContext& context, const ScriptCommand& command) {
  // The hook is optional and has to be tested before the call; its own failure comes back through
  // FromHook as the line's error.
  if (!context.hooks.screenshot)
    return Refuse("screenshot needs a window (run without --headless)");
  return FromHook(context.hooks.screenshot(Word(command, 1)));
}

}  // namespace vork
