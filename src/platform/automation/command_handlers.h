#pragma once

// The handlers of the command table, one per row; each runs a line whose form has been checked
// (its numbers read, its rest grouped), so none of them converts or range-checks a word.

#include "platform/automation/command_table.h"

namespace vork {

// Time and input (commands_input.cpp).
CommandOutcome AdvanceFrames(ScriptContext& context, const ScriptCommand& command);
CommandOutcome KeyDownOrUp(ScriptContext& context, const ScriptCommand& command);
CommandOutcome PressKey(ScriptContext& context, const ScriptCommand& command);
CommandOutcome HoldAxis(ScriptContext& context, const ScriptCommand& command);
CommandOutcome TouchFinger(ScriptContext& context, const ScriptCommand& command);
CommandOutcome Click(ScriptContext& context, const ScriptCommand& command);
CommandOutcome Slide(ScriptContext& context, const ScriptCommand& command);
CommandOutcome Screenshot(ScriptContext& context, const ScriptCommand& command);

// Reading the scene (commands_read.cpp).
CommandOutcome Get(ScriptContext& context, const ScriptCommand& command);
CommandOutcome LabelText(ScriptContext& context, const ScriptCommand& command);
CommandOutcome ActiveInHierarchy(ScriptContext& context, const ScriptCommand& command);
CommandOutcome WorldPosition(ScriptContext& context, const ScriptCommand& command);
CommandOutcome WorldRotation(ScriptContext& context, const ScriptCommand& command);
CommandOutcome CountObjects(ScriptContext& context, const ScriptCommand& command);
CommandOutcome ChildNames(ScriptContext& context, const ScriptCommand& command);
CommandOutcome SceneName(ScriptContext& context, const ScriptCommand& command);
CommandOutcome StoreReadInt(ScriptContext& context, const ScriptCommand& command);
CommandOutcome StoreReadFloat(ScriptContext& context, const ScriptCommand& command);

// Changing the scene (commands_write.cpp).
CommandOutcome Set(ScriptContext& context, const ScriptCommand& command);
CommandOutcome Call(ScriptContext& context, const ScriptCommand& command);
CommandOutcome Place(ScriptContext& context, const ScriptCommand& command);
CommandOutcome StoreWriteInt(ScriptContext& context, const ScriptCommand& command);
CommandOutcome StoreWriteFloat(ScriptContext& context, const ScriptCommand& command);

inline CommandOutcome Done() {
  return CommandOutcome::Ok("");
}
inline CommandOutcome Print(std::string value) {
  return CommandOutcome::Ok(std::move(value));
}
inline CommandOutcome Refuse(std::string message) {
  return CommandOutcome::Fail(std::move(message));
}

}  // namespace vork
