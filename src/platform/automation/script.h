#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/result.h"

namespace vork {

struct CommandForm;

/// A number the form check read from a word, already of the type its command uses.
using ScriptNumber = std::variant<std::monostate, std::int32_t, float>;

/// One word of a script line; a token written in double quotes keeps its spaces.
struct ScriptToken {
  std::string text;
  bool quoted = false;
  ScriptNumber number;  // filled by the form check where the command takes a number
};

/// One line of an automation script that does something, as the form check left it: a list
/// argument of `call` and the value of `set` are one token each, numbers are read.
struct ScriptCommand {
  std::int64_t line = 0;  // 1-based line number in the script
  std::string written;    // the line as written, without its comment
  std::vector<ScriptToken> tokens;
  const CommandForm* form = nullptr;  // the command table's row the line fits
  std::int64_t frames = 0;            // frames the line advances the game (frames, seconds)
  const std::string& verb() const { return tokens.front().text; }
};

/// Reads a whole script and checks every line's form against the command table before
/// anything runs (`frame_time` (s) turns seconds into frames); the first bad line is the error,
/// naming it. A leading UTF-8 byte-order mark is skipped; a stream that breaks part-way, a
/// line longer than kMaxScriptLine and a script that runs past kMaxRunFrames are errors.
Result<std::vector<ScriptCommand>> ParseScript(std::istream& in, double frame_time);

/// ParseScript of the file at `path`, or of standard input for "-". A folder, or a file that
/// cannot be opened or read to its end, is an error naming the path.
Result<std::vector<ScriptCommand>> ReadScriptFile(const std::string& path, double frame_time);

/// A line's tokens and where its content ends (at its comment, or at its end).
struct LineTokens {
  std::vector<ScriptToken> tokens;
  std::size_t end = 0;
};

/// Splits one line into tokens: whitespace separates, double quotes group (\" and \\ escape
/// inside them), '#' outside quotes starts a comment. An unclosed quote is an error.
Result<LineTokens> TokenizeLine(const std::string& line);

/// (bytes) The longest script line read; a longer one is an error rather than a wait for ever
/// on input that has no line ends.
constexpr std::size_t kMaxScriptLine = 16 * 1024 * 1024;

}  // namespace vork
