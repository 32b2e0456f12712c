#pragma once

#include <istream>
#include <string>
#include <vector>

#include "platform/core/result.h"

namespace vork {

/// One word of a script line; a token written in double quotes keeps its spaces.
struct ScriptToken {
  std::string text;
  bool quoted = false;
};

/// One line of an automation script that does something.
struct ScriptCommand {
  int line = 0;         // 1-based line number in the script
  std::string written;  // the line as written, without its comment
  std::vector<ScriptToken> tokens;
  const std::string& verb() const { return tokens.front().text; }
};

/// Reads a whole script and checks every line's form (known command, number of words, numbers
/// where numbers belong) before anything runs; the first bad line is the error, naming it.
Result<std::vector<ScriptCommand>> ParseScript(std::istream& in);

/// ParseScript of the file at `path`, or of standard input for "-".
Result<std::vector<ScriptCommand>> ReadScriptFile(const std::string& path);

/// Splits one line into tokens: whitespace separates, double quotes group (\" and \\ escape
/// inside them), '#' outside quotes starts a comment. An unclosed quote is an error.
Result<std::vector<ScriptToken>> TokenizeLine(const std::string& line);

}  // namespace vork
