#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/script.h"
#include "platform/core/result.h"

namespace vork {

class Engine;
struct ScriptHooks;

/// (frames) The most a script may advance the game in one run: 19 days of play at 60 frames a
/// second, far past any test, and well inside every counter the frame loop keeps.
constexpr std::int64_t kMaxRunFrames = 100'000'000;

/// (units) The farthest from the origin that `place` puts anything: far past any map, and where
/// a float still holds positions to a centimetre.
constexpr float kMaxCoordinate = 100000;

/// What a command works on while it runs.
struct ScriptContext {
  Engine& engine;
  const ScriptHooks& hooks;
};

/// A query's value to print, empty for a command that acts; or why the line failed.
using CommandOutcome = Result<std::string>;

/// One word after the verb in a command's form.
struct FormSlot {
  enum class Kind {
    kChoice,      // one of the words in `name`, split at '|': "down|up"
    kWord,        // any one token: a name, a path, a key
    kCount,       // frames: a whole number from 0 to kMaxRunFrames
    kSeconds,     // seconds of real time of 0 or more, read as the frames they take
    kInt32,       // a whole number that fits std::int32_t
    kFloat,       // a finite number that fits a float
    kCoordinate,  // a world coordinate (units), a float from -kMaxCoordinate to kMaxCoordinate
    kValue,       // the rest of the line, one token or more, joined with spaces
    kArguments,   // the rest of the line, none or more; an unquoted [a, b] is one argument
  };
  Kind kind;
  std::string_view name;  // as the usage shows it: "down|up", "OBJECT", "N"
};

/// One row of the command table: a verb and the words that follow it, whether it prints, and
/// the handler that carries it out. A verb may have several rows (store has four); a line
/// takes the first whose words fit.
struct CommandForm {
  std::string_view verb;
  std::vector<FormSlot> slots;
  bool query = false;  // prints "LINE => value"
  CommandOutcome (*run)(ScriptContext& context, const ScriptCommand& command) = nullptr;

  /// "touch down|move|up ID X Y".
  std::string Usage() const;
};

/// Every command the automation knows, in the order the README lists them.
std::span<const CommandForm> CommandTable();

/// Checks a line's tokens against the table. On success the command's form is set, its
/// numbers are read into the tokens (range-checked against the type each is used as), its
/// list arguments and set value are grouped into one token each, and `frames` is set; after
/// this nothing in the line can be out of range. Otherwise the error says what the line needs.
Result<ScriptCommand> CheckForm(ScriptCommand command, double frame_time);

/// The number the form check read into token `i`, of the type its slot names.
std::int32_t IntArgument(const ScriptCommand& command, std::size_t i);
float FloatArgument(const ScriptCommand& command, std::size_t i);

}  // namespace vork
