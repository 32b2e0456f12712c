/*
 * Turns script text into a list of checked commands, or into one error that names the bad line.
 * ReadScriptFile picks the stream and hands it to ParseScript, which takes lines from ReadLine;
 * ParseLine then splits each with TokenizeLine and passes the words to CheckForm. Nothing is
 * executed here, and the first failure discards the commands gathered so far. Line numbers count
 * blank and comment lines too, so they match what an editor shows.
 */
#include "platform/automation/script.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "platform/automation/command_table.h"
#include "platform/automation/shown_text.h"

namespace vork {
namespace {

using Commands = Result<std::vector<ScriptCommand>>;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Counting '\r' as blank lets files with CRLF line ends work, since they are opened in binary mode
// and ReadLine strips only the '\n'.
bool Blank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

std::string Trim(std::string_view text) {
  std::size_t first = 0, last = text.size();
  while (first < last && Blank(text[first])) ++first;
  while (last > first && Blank(text[last - 1])) --last;
  return std::string(text.substr(first, last - first));
}

// The token in quotes that starts at line[i] (just past the opening quote); false when it is
// never closed.
bool ReadQuoted(const std::string& line, std::size_t& i, std::string& text) {
  while (i < line.size()) {
    const char c = line[i++];
    if (c == '"') return true;
    if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
      text += line[i++];
      continue;
    }
    text += c;
  }
  return false;
}

enum class LineRead { kLine, kEnd, kTooLong, kBroken };

// One line, read in pieces so that input without line ends cannot grow it past kMaxScriptLine.
LineRead ReadLine(std::istream& in, std::string& line) {
  line.clear();
  char piece[4096];
  while (true) {
    in.getline(piece, sizeof piece);
    const std::size_t got = static_cast<std::size_t>(in.gcount());
    if (in.bad()) return LineRead::kBroken;
    // When a piece fills up before a line end, getline stores 4095 characters and sets failbit
    // without eofbit. That means the line goes on, not that reading failed.
    const bool filled = in.fail() && !in.eof() && got == sizeof piece - 1;
    // Here getline found no characters at the end of input. If earlier pieces filled `line`
    // exactly, it is still a line to return; if not, the input is over, so a final '\n' adds no
    // extra empty line.
    if (in.fail() && !filled) return line.empty() && got == 0 ? LineRead::kEnd : LineRead::kLine;
    // getline counts the line end it took; a last line without one ends at the end of input.
    const std::size_t kept = filled || in.eof() ? got : got - 1;
    line.append(piece, kept);
    // The limit is tested after each piece, so `line` never exceeds it by more than 4095 bytes.
    if (line.size() > kMaxScriptLine) return LineRead::kTooLong;
    if (!filled) return LineRead::kLine;
    // With failbit still set, the next getline would read nothing.
    in.clear();
  }
}

std::string Where(std::int64_t number) {
  return "script line " + std::to_string(number) + ": ";
}

// One line's command, or none for a line without one.
Result<std::optional<ScriptCommand>> ParseLine(const std::string& line, std::int64_t number,
                                               double frame_time) {
  using Parsed = Result<std::optional<ScriptCommand>>;
  auto tokens = TokenizeLine(line);
  if (!tokens) {
    return Parsed::Fail(Where(number) + tokens.error() + " in " + Quoted(Trim(line), kShownLine));
  }
  if (tokens.value().tokens.empty()) return Parsed::Ok(std::nullopt);
  ScriptCommand command;
  command.line = number;
  // The echoed text stops at the comment: `get Lamp.Light.on  # check` is kept as `get
  // Lamp.Light.on`.
  command.written = Trim(std::string_view(line).substr(0, tokens.value().end));
  command.tokens = std::move(tokens.value().tokens);
  auto checked = CheckForm(std::move(command), frame_time);
  if (!checked) {
    return Parsed::Fail(Where(number) + checked.error() + " in " + Quoted(Trim(line), kShownLine));
  }
  return Parsed::Ok(std::move(checked.value()));
}

}  // namespace

Result<LineTokens> TokenizeLine(const std::string& line) {
  LineTokens result;
  std::size_t i = 0;
  while (i < line.size() && line[i] != '#') {
    if (Blank(line[i])) {
      ++i;
      continue;
    }
    ScriptToken token;
    if (line[i] == '"') {
      token.quoted = true;
      ++i;
      if (!ReadQuoted(line, i, token.text)) return Result<LineTokens>::Fail("unclosed quote");
    } else {
      // A quote inside a bare word is an ordinary character, so `a"b c"` gives the tokens `a"b`
      // and `c"`. A '#' ends the word even without a space before it.
      const std::size_t start = i;
      while (i < line.size() && !Blank(line[i]) && line[i] != '#') ++i;
      token.text.assign(line, start, i - start);
    }
    result.tokens.push_back(std::move(token));
  }
  result.end = i;
  return Result<LineTokens>::Ok(std::move(result));
}

Result<std::vector<ScriptCommand>> ParseScript(std::istream& in, double frame_time) {
  std::vector<ScriptCommand> commands;
  std::string line;
  std::int64_t number = 0;
  std::int64_t frames = 0;
  while (true) {
    const LineRead read = ReadLine(in, line);
    if (read == LineRead::kEnd) break;
    // Counted before the result is examined, so that the errors below name the line being read.
    ++number;
    if (read == LineRead::kBroken) {
      return Commands::Fail("the input failed at line " + std::to_string(number));
    }
    if (read == LineRead::kTooLong) {
      return Commands::Fail(Where(number) + "the line is longer than " +
                            std::to_string(kMaxScriptLine) + " bytes");
    }
    // The mark is not blank, so left in place it would become part of the first word.
    if (number == 1 && line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
    auto command = ParseLine(line, number, frame_time);
    if (!command) return Commands::Fail(command.error());
    if (!command.value()) continue;
    // The total runs over the whole script: lines that each stay within the limit can still exceed
    // it together, and the one that crosses it is reported.
    frames += command.value()->frames;
    if (frames > kMaxRunFrames) {
      return Commands::Fail(Where(number) + "the script runs past " +
                            std::to_string(kMaxRunFrames) + " frames, more than a run can do, in " +
                            Quoted(command.value()->written, kShownLine));
    }
    commands.push_back(std::move(*command.value()));
  }
  return Commands::Ok(std::move(commands));
}

Result<std::vector<ScriptCommand>> ReadScriptFile(const std::string& path, double frame_time) {
  const bool standard_input = path == "-";
  const std::string named =
      "cannot read script " + (standard_input ? "from standard input" : Quoted(path, kShownLine));
  std::error_code error;
  // Checked first because some systems let a folder be opened and fail only on reading. The
  // error_code form keeps the query from throwing.
  if (!standard_input && std::filesystem::is_directory(path, error)) {
    return Commands::Fail(named + ": it is a folder");
  }
  std::ifstream file;
  if (!standard_input) {
    file.open(path, std::ios::binary);
    if (!file) return Commands::Fail(named + ": " + std::strerror(errno));
  }
  std::istream& in = standard_input ? std::cin : file;
  auto commands = ParseScript(in, frame_time);
  // Standard input goes through C's stdio, which keeps its read errors to itself.
  const bool broken = in.bad() || (standard_input && std::ferror(stdin));
  // A read error outranks whatever the parser returned. A stream that broke off can look like a
  // normal end, and then a truncated script would be accepted as complete.
  if (broken) {
    return Commands::Fail(named + ": " + (commands ? "reading it failed" : commands.error()));
  }
  return commands;
}

}  // namespace vork
