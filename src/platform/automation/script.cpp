#include "platform/automation/script.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <set>

namespace vork {
namespace {

std::string Trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

bool IsInteger(const std::string& text) {
  std::int64_t value;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

bool IsNumber(const std::string& text) {
  float value;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

std::string CheckForm(const std::vector<ScriptToken>& t) {
  const std::string& verb = t[0].text;
  const std::size_t n = t.size();
  auto arity = [&](std::size_t words) -> std::string {
    return n == words ? ""
                      : "\"" + verb + "\" takes " + std::to_string(words - 1) + " argument" +
                            (words == 2 ? "" : "s");
  };
  if (verb == "frames") {
    if (n != 2 || !IsInteger(t[1].text) || t[1].text[0] == '-')
      return "frames needs a count of 0 or more";
    return "";
  }
  if (verb == "seconds") {
    if (n != 2 || !IsNumber(t[1].text) || t[1].text[0] == '-')
      return "seconds needs a number of 0 or more";
    return "";
  }
  if (verb == "key") {
    if (n != 3 || (t[1].text != "down" && t[1].text != "up"))
      return "key needs down or up and a key name";
    return "";
  }
  if (verb == "press" || verb == "click" || verb == "get" || verb == "text" || verb == "active" ||
      verb == "position" || verb == "rotation" || verb == "count" || verb == "children" ||
      verb == "screenshot") {
    return arity(2);
  }
  if (verb == "axis" || verb == "slide") {
    if (n != 3 || !IsNumber(t[2].text)) return verb + " needs a name and a number";
    return "";
  }
  if (verb == "touch") {
    if (n != 5 || (t[1].text != "down" && t[1].text != "move" && t[1].text != "up") ||
        !IsInteger(t[2].text) || !IsNumber(t[3].text) || !IsNumber(t[4].text)) {
      return "touch needs down, move or up, a finger id and x y in pixels";
    }
    return "";
  }
  if (verb == "call") return n >= 2 ? "" : "call needs Target.Operation";
  if (verb == "set") return n >= 3 ? "" : "set needs Target.field and a value";
  if (verb == "scene") return arity(1);
  if (verb == "store") {
    auto is_type = [&](std::size_t i) { return t[i].text == "int" || t[i].text == "float"; };
    if (n == 3 && is_type(1)) return "";
    if (n == 5 && t[1].text == "set" && is_type(2)) {
      const bool good = t[2].text == "int" ? IsInteger(t[4].text) : IsNumber(t[4].text);
      return good ? "" : "store set needs a " + t[2].text + " value";
    }
    return "store needs int|float KEY, or set int|float KEY VALUE";
  }
  return "unknown command \"" + verb + "\"";
}

}  // namespace

Result<std::vector<ScriptToken>> TokenizeLine(const std::string& line) {
  std::vector<ScriptToken> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '#') break;
    ScriptToken token;
    if (c == '"') {
      token.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char q = line[i++];
        if (q == '"') {
          closed = true;
          break;
        }
        if (q == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
          token.text += line[i++];
          continue;
        }
        token.text += q;
      }
      if (!closed) return Result<std::vector<ScriptToken>>::Fail("unclosed quote");
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
             line[i] != '#') {
        token.text += line[i++];
      }
    }
    tokens.push_back(std::move(token));
  }
  return Result<std::vector<ScriptToken>>::Ok(std::move(tokens));
}

Result<std::vector<ScriptCommand>> ParseScript(std::istream& in) {
  std::vector<ScriptCommand> commands;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    auto tokens = TokenizeLine(line);
    const std::string where = "script line " + std::to_string(number) + ": ";
    if (!tokens) {
      return Result<std::vector<ScriptCommand>>::Fail(where + tokens.error() + " in \"" +
                                                      Trim(line) + "\"");
    }
    if (tokens.value().empty()) continue;
    const std::string problem = CheckForm(tokens.value());
    if (!problem.empty()) {
      return Result<std::vector<ScriptCommand>>::Fail(where + problem + " in \"" + Trim(line) +
                                                      "\"");
    }
    // The line as written ends where its comment starts; find it through the tokenizer's
    // own rule by cutting at the first '#' outside quotes.
    std::string written;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '"' && (i == 0 || line[i - 1] != '\\')) quoted = !quoted;
      if (line[i] == '#' && !quoted) break;
      written += line[i];
    }
    commands.push_back({number, Trim(written), std::move(tokens.value())});
  }
  return Result<std::vector<ScriptCommand>>::Ok(std::move(commands));
}

Result<std::vector<ScriptCommand>> ReadScriptFile(const std::string& path) {
  if (path == "-") return ParseScript(std::cin);
  std::ifstream file(path);
  if (!file) return Result<std::vector<ScriptCommand>>::Fail("cannot read script " + path);
  return ParseScript(file);
}

}  // namespace vork
