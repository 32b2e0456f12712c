/*
 * Checks a script line against a fixed table of command forms and turns its words into the typed
 * values that the handlers read. CheckForm walks the rows in order, Fits compares the word count
 * and the choices, and the first row that fits goes to Complete. That step reads numbers through
 * ReadNumber and merges trailing words into single tokens. Slot `i` of a form belongs to token `i
 * + 1`, because token 0 is the verb. The same table supplies the usage text for error messages.
 */
#include "platform/automation/command_table.h"

#include <charconv>
#include <cmath>

#include "platform/automation/command_handlers.h"
#include "platform/automation/shown_text.h"

namespace vork {
namespace {

using Kind = FormSlot::Kind;

// These short builders keep the table readable. For a choice the one string serves twice: IsChoice
// splits it at the bars, and Usage prints it as it stands.
constexpr FormSlot Choice(std::string_view words) {
  return {Kind::kChoice, words};
}
constexpr FormSlot Word(std::string_view name) {
  return {Kind::kWord, name};
}
constexpr FormSlot Count(std::string_view name) {
  return {Kind::kCount, name};
}
constexpr FormSlot Seconds(std::string_view name) {
  return {Kind::kSeconds, name};
}
constexpr FormSlot Int32(std::string_view name) {
  return {Kind::kInt32, name};
}
constexpr FormSlot Float(std::string_view name) {
  return {Kind::kFloat, name};
}
constexpr FormSlot Coordinate(std::string_view name) {
  return {Kind::kCoordinate, name};
}
constexpr FormSlot Rest(std::string_view name) {
  return {Kind::kValue, name};
}
constexpr FormSlot Arguments(std::string_view name) {
  return {Kind::kArguments, name};
}

constexpr bool kQuery = true;
constexpr bool kAct = false;

// Order matters among rows that share a verb, as the first fit wins and errors list the usages in
// this order. A slot that takes the rest of the line must come last in its row, since Fits looks
// for one only there.
const std::vector<CommandForm> kTable = {
    {"frames", {Count("N")}, kAct, AdvanceFrames},
    {"seconds", {Seconds("S")}, kAct, AdvanceFrames},
    {"key", {Choice("down|up"), Word("NAME")}, kAct, KeyDownOrUp},
    {"press", {Word("NAME")}, kAct, PressKey},
    {"axis", {Choice("Horizontal|Vertical"), Float("VALUE")}, kAct, HoldAxis},
    {"touch", {Choice("down|move|up"), Int32("ID"), Float("X"), Float("Y")}, kAct, TouchFinger},
    {"click", {Word("OBJECT")}, kAct, Click},
    {"slide", {Word("OBJECT"), Float("VALUE")}, kAct, Slide},
    {"call", {Word("Target.Operation"), Arguments("ARG")}, kAct, Call},
    {"place", {Word("OBJECT"), Coordinate("X"), Coordinate("Y"), Coordinate("Z")}, kAct, Place},
    {"get", {Word("Target.field")}, kQuery, Get},
    {"set", {Word("Target.field"), Rest("VALUE")}, kAct, Set},
    {"text", {Word("OBJECT")}, kQuery, LabelText},
    {"active", {Word("OBJECT")}, kQuery, ActiveInHierarchy},
    {"position", {Word("OBJECT")}, kQuery, WorldPosition},
    {"rotation", {Word("OBJECT")}, kQuery, WorldRotation},
    {"count", {Word("PREFIX")}, kQuery, CountObjects},
    {"children", {Word("OBJECT")}, kQuery, ChildNames},
    {"store", {Choice("int"), Word("KEY")}, kQuery, StoreReadInt},
    {"store", {Choice("float"), Word("KEY")}, kQuery, StoreReadFloat},
    {"store", {Choice("set"), Choice("int"), Word("KEY"), Int32("VALUE")}, kAct, StoreWriteInt},
    {"store", {Choice("set"), Choice("float"), Word("KEY"), Float("VALUE")}, kAct, StoreWriteFloat},
    {"scene", {}, kQuery, SceneName},
    {"screenshot", {Word("FILE")}, kAct, Screenshot},
};

bool TakesTheRest(const FormSlot& slot) {
  return slot.kind == Kind::kValue || slot.kind == Kind::kArguments;
}

// Compares whole words, so "do" does not match "down|up". For "up" the first pass compares "down",
// cuts "down|" off the front, and the second pass matches what remains.
bool IsChoice(std::string_view words, std::string_view text) {
  while (true) {
    const std::size_t bar = words.find('|');
    if (words.substr(0, bar) == text) return true;
    if (bar == std::string_view::npos) return false;
    words.remove_prefix(bar + 1);
  }
}

// The line has as many words as the form and its choices are among the allowed.
bool Fits(const CommandForm& form, const std::vector<ScriptToken>& tokens) {
  // Relies on CheckForm having turned away an empty line; with no tokens this subtraction would
  // wrap around.
  const std::size_t given = tokens.size() - 1;
  // The bracketed test counts as 1 or 0, so `fixed` leaves out a final open slot. It asks for
  // emptiness first because `scene` has no slots and back() needs one.
  const std::size_t fixed =
      form.slots.size() - (!form.slots.empty() && TakesTheRest(form.slots.back()));
  const bool open = fixed < form.slots.size();
  // A value needs at least one word, while arguments may be absent. `set` has one fixed slot and
  // so needs two words or more; `call` is content with its target alone.
  const std::size_t least = fixed + (open && form.slots.back().kind == Kind::kValue);
  if (given < least || (!open && given != fixed)) return false;
  for (std::size_t i = 0; i < fixed; ++i) {
    const FormSlot& slot = form.slots[i];
    if (slot.kind == Kind::kChoice && !IsChoice(slot.name, tokens[i + 1].text)) return false;
  }
  return true;
}

template <class T>
bool ReadWhole(const std::string& text, T& value) {
  // from_chars stops at the first character it cannot use, so "5x" reads 5 and is refused only
  // because `end` falls short of the end. Numbers too large for T come back as an error. For
  // floating types it also accepts "inf" and "nan", which is why callers test the value
  // afterwards.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

std::string Needs(std::string_view verb, std::string_view what, const FormSlot& slot,
                  const ScriptToken& token) {
  return std::string(verb) + " needs " + std::string(what) + " for " + std::string(slot.name) +
         ", not " + Quoted(token.text);
}

// Seconds of real time as whole frames of the fixed frame time: the frames until at least that
// much time has passed.
Result<std::int64_t> SecondsAsFrames(std::string_view verb, const FormSlot& slot,
                                     const ScriptToken& token, double frame_time) {
  double seconds = 0;
  if (!ReadWhole(token.text, seconds) || !std::isfinite(seconds) || !(seconds >= 0)) {
    return Result<std::int64_t>::Fail(Needs(verb, "a number of 0 or more", slot, token));
  }
  // Rounds up, so 0.05 seconds at a frame time of 0.02 is 2.5 and takes 3 frames. The small
  // subtraction keeps a quotient that rounding left a hair above 50 from costing a 51st frame.
  const double frames = std::ceil(seconds / frame_time - 1e-9);
  // Written as a negation so that a NaN, such as 0 seconds over a frame time of 0, is refused too
  // and never reaches the integer cast.
  if (!(frames <= static_cast<double>(kMaxRunFrames))) {
    // The frame limit told in seconds: 2000000 at a frame time of 0.02. The cap keeps the cast to
    // long long in range however large the frame time is.
    const double most = std::min(std::floor(kMaxRunFrames * frame_time), 1e15);
    const std::string what = "at most " + std::to_string(static_cast<long long>(most)) +
                             " seconds at this frame time (" + std::to_string(kMaxRunFrames) +
                             " frames)";
    return Result<std::int64_t>::Fail(Needs(verb, what, slot, token));
  }
  return Result<std::int64_t>::Ok(static_cast<std::int64_t>(std::max(0.0, frames)));
}

// Reads the number a slot takes into its token (and the frames a line advances).
Result<bool> ReadNumber(const FormSlot& slot, ScriptCommand& command, std::size_t i,
                        double frame_time) {
  ScriptToken& token = command.tokens[i];
  const std::string_view verb = command.verb();
  auto fail = [&](std::string_view what) {
    return Result<bool>::Fail(Needs(verb, what, slot, token));
  };
  switch (slot.kind) {
    case Kind::kCount: {
      std::int64_t count = 0;
      if (!ReadWhole(token.text, count) || count < 0 || count > kMaxRunFrames) {
        return fail("a count from 0 to " + std::to_string(kMaxRunFrames));
      }
      // Counts and seconds are stored in `frames` and not in the token, so one handler can serve
      // both verbs.
      command.frames = count;
      return Result<bool>::Ok(true);
    }
    case Kind::kSeconds: {
      auto frames = SecondsAsFrames(verb, slot, token, frame_time);
      if (!frames) return Result<bool>::Fail(frames.error());
      command.frames = frames.value();
      return Result<bool>::Ok(true);
    }
    case Kind::kInt32: {
      std::int32_t value = 0;
      if (!ReadWhole(token.text, value))
        return fail("a whole number from -2147483648 to 2147483647");
      token.number = value;
      return Result<bool>::Ok(true);
    }
    case Kind::kFloat: {
      float value = 0;
      if (!ReadWhole(token.text, value) || !std::isfinite(value)) return fail("a finite number");
      token.number = value;
      return Result<bool>::Ok(true);
    }
    case Kind::kCoordinate: {
      float value = 0;
      // The negated comparison refuses NaN as well as infinity and anything beyond the limit.
      if (!ReadWhole(token.text, value) || !(std::abs(value) <= kMaxCoordinate)) {
        const std::string most = std::to_string(static_cast<long long>(kMaxCoordinate));
        return fail("a coordinate from -" + most + " to " + most);
      }
      token.number = value;
      return Result<bool>::Ok(true);
    }
    // Words and choices hold no number, and their text stays as it was given.
    default:
      return Result<bool>::Ok(true);
  }
}

// The tokens from `first` on as one, joined with spaces.
ScriptToken Joined(const std::vector<ScriptToken>& tokens, std::size_t first, std::size_t last) {
  ScriptToken joined = tokens[first];
  for (std::size_t i = first + 1; i < last; ++i) {
    joined.text += ' ';
    joined.text += tokens[i].text;
    // Once words have been merged the token no longer counts as quoted; a lone token keeps its own
    // flag.
    joined.quoted = false;
  }
  return joined;
}

// '[' minus ']' in a word.
long long BracketDepth(const std::string& text) {
  long long depth = 0;
  for (char c : text) depth += (c == '[') - (c == ']');
  return depth;
}

// Each unquoted [a, b] that the spaces split into several tokens becomes one token again.
Result<std::vector<ScriptToken>> GroupLists(const std::vector<ScriptToken>& tokens,
                                            std::size_t first) {
  std::vector<ScriptToken> grouped(tokens.begin(), tokens.begin() + first);
  for (std::size_t i = first; i < tokens.size();) {
    if (tokens[i].quoted || !tokens[i].text.starts_with('[')) {
      grouped.push_back(tokens[i++]);
      continue;
    }
    const std::size_t start = i;
    long long depth = 0;
    do {
      // Brackets inside a quoted token are plain text and leave the depth alone. For [1, 2] the
      // token "[1," raises it to 1 and "2]" brings it back to 0, so the two become one argument;
      // nested lists end at their outermost bracket.
      depth += tokens[i].quoted ? 0 : BracketDepth(tokens[i].text);
      ++i;
    } while (depth > 0 && i < tokens.size());
    if (depth > 0) {
      return Result<std::vector<ScriptToken>>::Fail("a list argument has no closing ] in " +
                                                    Quoted(Joined(tokens, start, i).text));
    }
    grouped.push_back(Joined(tokens, start, i));
  }
  return Result<std::vector<ScriptToken>>::Ok(std::move(grouped));
}

// Needs a verb that has at least one row, or front() would have nothing to return; CheckForm calls
// it only for known verbs. The four forms of `store` are joined by two commas and a final "or".
std::string HowToWrite(std::string_view verb) {
  std::vector<std::string> usages;
  for (const CommandForm& form : kTable) {
    if (form.verb == verb) usages.push_back("\"" + form.Usage() + "\"");
  }
  std::string text = std::string(verb) + " is written " + usages.front();
  for (std::size_t i = 1; i < usages.size(); ++i) {
    text += (i + 1 == usages.size() ? " or " : ", ") + usages[i];
  }
  return text;
}

// The numbers of a line that fits `form` read, and its rest grouped.
Result<ScriptCommand> Complete(const CommandForm& form, ScriptCommand command, double frame_time) {
  for (std::size_t i = 0; i < form.slots.size(); ++i) {
    const FormSlot& slot = form.slots[i];
    if (slot.kind == Kind::kValue) {
      // For "set A.b 1 2 3" token 2 becomes "1 2 3", and the resize drops the words now merged
      // into it.
      command.tokens[i + 1] = Joined(command.tokens, i + 1, command.tokens.size());
      command.tokens.resize(i + 2);
    } else if (slot.kind == Kind::kArguments) {
      auto grouped = GroupLists(command.tokens, i + 1);
      if (!grouped) return Result<ScriptCommand>::Fail(grouped.error());
      command.tokens = std::move(grouped.value());
    } else if (auto read = ReadNumber(slot, command, i + 1, frame_time); !read) {
      return Result<ScriptCommand>::Fail(read.error());
    }
  }
  // The pointer leads into kTable, which is constant and lives as long as the program, so the
  // command may be kept or moved freely.
  command.form = &form;
  return Result<ScriptCommand>::Ok(std::move(command));
}

}  // namespace

std::string CommandForm::Usage() const {
  std::string usage(verb);
  for (const FormSlot& slot : slots) {
    usage += ' ';
    usage += slot.kind == Kind::kArguments ? "[" + std::string(slot.name) + " ...]"
                                           : std::string(slot.name);
  }
  return usage;
}

std::span<const CommandForm> CommandTable() {
  return kTable;
}

Result<ScriptCommand> CheckForm(ScriptCommand command, double frame_time) {
  if (command.tokens.empty()) return Result<ScriptCommand>::Fail("the line says nothing");
  const std::string& verb = command.verb();
  bool known = false;
  for (const CommandForm& form : kTable) {
    if (form.verb != verb) continue;
    known = true;
    // The first fitting row is final. If one of its numbers is bad, the error names that slot and
    // no later row is tried.
    if (Fits(form, command.tokens)) return Complete(form, std::move(command), frame_time);
  }
  if (!known) return Result<ScriptCommand>::Fail("unknown command " + Quoted(verb));
  return Result<ScriptCommand>::Fail(HowToWrite(verb));
}

// Gives 0 when the token holds no int, so use it only for an Int32 slot. `i` counts the verb as 0,
// and the token must exist.
std::int32_t IntArgument(const ScriptCommand& command, std::size_t i) {
  const std::int32_t* value = std::get_if<std::int32_t>(&command.tokens[i].number);
  return value ? *value : 0;
}

// Serves both Float and Coordinate slots, as ReadNumber stores a float for each; a token holding
// anything else gives 0.
float FloatArgument(const ScriptCommand& command, std::size_t i) {
  const float* value = std::get_if<float>(&command.tokens[i].number);
  return value ? *value : 0.0f;
}

}  // namespace vork
