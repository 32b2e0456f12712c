// The command table: which row each line takes, the numbers its form check reads, and what a
// line that fits no row is told.

#include "platform/automation/command_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/automation/shown_text.h"

namespace vork {
namespace {

// Tests the form check without an engine: Line tokenizes a script line, Check hands it to
// CheckForm with a 1/60 s frame, and each test compares the resulting tokens, numbers, frame count
// or error text. RowCases is shared by two tests. One proves that each table row has a line that
// takes it, and the other puts bad words into the numeric slots of those same lines. The remaining
// tests carry their own case tables.
constexpr double kFrameTime = 1.0 / 60;  // (s)

// The line's tokens as the tokenizer gives them.
ScriptCommand Line(const std::string& text) {
  ScriptCommand command;
  command.written = text;
  auto tokens = TokenizeLine(text);
  EXPECT_TRUE(tokens) << text;
  // A tokenizer failure is recorded by the EXPECT above but does not stop the test; the command
  // then goes on with no tokens.
  if (tokens) command.tokens = tokens.value().tokens;
  return command;
}

// Runs the tokenizer and the form check only, so the lines can name objects that exist in no
// scene.
Result<ScriptCommand> Check(const std::string& text) {
  return CheckForm(Line(text), kFrameTime);
}

// Compares by text alone: the tokenizer has already dropped the quotes, so "two words" in quotes
// comes back as the one word without them.
std::vector<std::string> Words(const ScriptCommand& command) {
  std::vector<std::string> words;
  for (const ScriptToken& token : command.tokens) words.push_back(token.text);
  return words;
}

struct RowCase {
  const char* line;
  const char* usage;                // of the row the line takes
  std::vector<std::string> tokens;  // after the check; empty: as written
};

// One line for every row of the table.
const std::vector<RowCase>& RowCases() {
  // Built once and handed out by reference. Each usage must match CommandForm::Usage() character
  // for character, since the coverage test looks table rows up by that string.
  static const std::vector<RowCase> cases = {
      {"frames 3", "frames N", {}},
      {"seconds 0.5", "seconds S", {}},
      {"key down q", "key down|up NAME", {}},
      {"press escape", "press NAME", {}},
      {"axis Vertical -1", "axis Horizontal|Vertical VALUE", {}},
      {"touch move 2 10.5 20", "touch down|move|up ID X Y", {}},
      {"click playButton", "click OBJECT", {}},
      {"slide VolumeSlider 0.5", "slide OBJECT VALUE", {}},
      {"call A.B.Op 1 [x, y] \"two words\"",
       "call Target.Operation [ARG ...]",
       {"call", "A.B.Op", "1", "[x, y]", "two words"}},
      {"place Vork 1 -2 3.5", "place OBJECT X Y Z", {}},
      {"get A.B.c", "get Target.field", {}},
      {"set A.B.spot (1, 2, 3)", "set Target.field VALUE", {"set", "A.B.spot", "(1, 2, 3)"}},
      {"text Label", "text OBJECT", {}},
      {"active Panel", "active OBJECT", {}},
      {"position Vork", "position OBJECT", {}},
      {"rotation Vork", "rotation OBJECT", {}},
      {"count Crate(", "count PREFIX", {}},
      {"children Shelf", "children OBJECT", {}},
      {"store int Kept", "store int KEY", {}},
      {"store float Kept", "store float KEY", {}},
      {"store set int Kept -5", "store set int KEY VALUE", {}},
      {"store set float Kept 0.25", "store set float KEY VALUE", {}},
      {"scene", "scene", {}},
      {"screenshot /tmp/x.png", "screenshot FILE", {}},
  };
  return cases;
}

TEST(CommandTable, EveryRowTakesTheLinesOfItsForm) {
  std::set<std::string> covered;
  for (const RowCase& c : RowCases()) {
    SCOPED_TRACE(c.line);
    auto checked = Check(c.line);
    ASSERT_TRUE(checked) << checked.error();
    // Fatal, because the lines below dereference the form.
    ASSERT_NE(checked.value().form, nullptr);
    EXPECT_EQ(checked.value().form->Usage(), c.usage);
    EXPECT_NE(checked.value().form->run, nullptr);
    // With no tokens given, the line is tokenized again, which proves the check left its words
    // alone. The call row does change: "[x," and "y]" go in as two words and come out as the one
    // argument "[x, y]", making five tokens.
    const std::vector<std::string> expected = c.tokens.empty() ? Words(Line(c.line)) : c.tokens;
    EXPECT_EQ(Words(checked.value()), expected);
    covered.insert(c.usage);
  }
  // A row added to the table without a line here fails: every row is tried above.
  for (const CommandForm& form : CommandTable())
    EXPECT_EQ(covered.count(form.Usage()), 1u) << form.Usage();
}

TEST(CommandTable, NumbersAreReadOnceAsTheTypeTheyAreUsedAs) {
  struct Case {
    const char* line;
    // Index with the verb as token 0, so the ID in "touch down 2147483647 0 0" is token 2.
    std::size_t token;
    ScriptNumber number;
  };
  // Each expected number is written in the type its slot stores: int32 for a touch ID or an int
  // value, float for the rest. The lowest int32 is spelled -2147483647 - 1 because 2147483648,
  // before its minus sign is applied, does not fit a 32-bit int.
  const Case cases[] = {
      {"touch down 2147483647 0 0", 2, std::int32_t{2147483647}},
      {"touch up -2147483648 0 0", 2, std::int32_t{-2147483647 - 1}},
      {"touch move 1 3.4e38 -3.4e38", 3, 3.4e38f},
      {"touch move 1 3.4e38 -3.4e38", 4, -3.4e38f},
      {"axis Horizontal -0.25", 2, -0.25f},
      {"slide S 7", 2, 7.0f},
      {"place P 1 2.5 -3", 4, -3.0f},
      {"place P 100000 -100000 0", 2, 100000.0f},
      {"place P 100000 -100000 0", 3, -100000.0f},
      {"store set int K -2147483648", 4, std::int32_t{-2147483647 - 1}},
      {"store set float K 1e-3", 4, 1e-3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto checked = Check(c.line);
    ASSERT_TRUE(checked) << checked.error();
    EXPECT_EQ(checked.value().tokens[c.token].number, c.number);
  }
}

TEST(CommandTable, FramesAndSecondsBecomeTheFramesTheLineAdvances) {
  struct Case {
    const char* line;
    std::int64_t frames;
  };
  // Part frames round up: 0.001 s is 0.06 of a frame and becomes 1. The last case is the longest
  // whole number of seconds that fits: 1666666 * 60 = 99999960, while one second more gives
  // 100000020, past the limit of 100000000.
  const Case cases[] = {
      {"frames 0", 0},
      {"frames 100000000", kMaxRunFrames},
      {"seconds 0", 0},
      {"seconds 1", 60},  // not 61 for the rounding of 1 / (1/60)
      {"seconds 0.5", 30},
      {"seconds 0.001", 1},  // at least that much time passes
      {"seconds 1666666", 99999960},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto checked = Check(c.line);
    ASSERT_TRUE(checked) << checked.error();
    EXPECT_EQ(checked.value().frames, c.frames);
  }
}

// A new numeric kind has to be listed here, or the refusal test passes over its slots without
// failing.
bool Numeric(FormSlot::Kind kind) {
  return kind == FormSlot::Kind::kCount || kind == FormSlot::Kind::kSeconds ||
         kind == FormSlot::Kind::kInt32 || kind == FormSlot::Kind::kFloat ||
         kind == FormSlot::Kind::kCoordinate;
}

// Words that no numeric slot can take, whatever its type.
const char* const kNeverNumbers[] = {
    "inf", "-inf", "nan", "-nan", "1e39", "-1e39", "1e400", "0x10", "1,5", "+1", "\"\"", "\"\x01\"",
};

// Words that only some slots refuse, by the slot's kind.
std::vector<std::string> RefusedBy(FormSlot::Kind kind) {
  std::vector<std::string> words(std::begin(kNeverNumbers), std::end(kNeverNumbers));
  switch (kind) {
    case FormSlot::Kind::kCount:
      // The count ends at 100000000, so 100000001 is the first refused. 3000000000 fits 64 bits
      // but not 32, and 9223372036854775808 is one past the largest int64.
      words.insert(words.end(), {"-1", "1.5", "100000001", "3000000000", "9223372036854775808"});
      break;
    case FormSlot::Kind::kSeconds:
      // 1666667 s would be 100000020 frames. 1e308 is still a finite double, but 60 times as much
      // is not.
      words.insert(words.end(), {"-0.5", "1e30", "1666667", "1e308"});
      break;
    case FormSlot::Kind::kInt32:
      // The second and third words lie one past each end of int32; the last does not fit 64 bits
      // either.
      words.insert(words.end(),
                   {"1.5", "2147483648", "-2147483649", "3000000000", "99999999999999999999"});
      break;
    case FormSlot::Kind::kFloat:
      // 3.5e38 is past the largest float, about 3.4e38, and 1e-50 is so small that it would turn
      // into 0.
      words.insert(words.end(), {"3.5e38", "-3.5e38", "1e-50"});
      break;
    case FormSlot::Kind::kCoordinate:
      // A coordinate stops at 100000 either way, so 3e38 is refused here although a plain float
      // slot could hold it.
      words.insert(words.end(), {"100000.01", "-100001", "3e38", "1e-50"});
      break;
    default:
      break;
  }
  return words;
}

TEST(CommandTable, EveryNumericWordRefusesWhatItsTypeCannotHold) {
  for (const RowCase& c : RowCases()) {
    auto good = Check(c.line);
    ASSERT_TRUE(good) << good.error();
    // The good line is checked first only to learn which row it takes and so the kind of each
    // slot.
    const CommandForm& form = *good.value().form;
    for (std::size_t slot = 0; slot < form.slots.size(); ++slot) {
      if (!Numeric(form.slots[slot].kind)) continue;
      for (const std::string& word : RefusedBy(form.slots[slot].kind)) {
        // Tokenized afresh for each word, so just one word of the line is bad at a time.
        ScriptCommand line = Line(c.line);
        // Going through the tokenizer turns the quoted entries into an empty token and a lone
        // control byte, which could not be written bare.
        auto hostile = TokenizeLine(word);
        ASSERT_TRUE(hostile && hostile.value().tokens.size() == 1) << word;
        // Slots do not count the verb, so slot 0 is token 1.
        line.tokens[slot + 1] = hostile.value().tokens.front();
        SCOPED_TRACE(std::string(c.line) + " with " + word);
        auto checked = CheckForm(line, kFrameTime);
        ASSERT_FALSE(checked);
        const std::string& error = checked.error();
        // Position 0 means the message starts with the verb. For "frames" with "nan" it begins
        // "frames needs " and later has " for N, not " and the quoted word.
        EXPECT_EQ(error.find(std::string(form.verb) + " needs "), 0u) << error;
        EXPECT_NE(error.find(" for " + std::string(form.slots[slot].name) + ", not " +
                             Quoted(hostile.value().tokens.front().text)),
                  std::string::npos)
            << error;
      }
    }
  }
}

TEST(CommandTable, ALineThatFitsNoRowIsToldHowItIsWritten) {
  struct Case {
    const char* line;
    const char* error;
  };
  // Three kinds of failure: an unknown verb, a known verb whose words fit none of its rows, which
  // lists the usage of each row, and a row that fits but holds a bad number or an unclosed list.
  const Case cases[] = {
      {"jump 3", "unknown command \"jump\""},
      {"\x01\xff junk", "unknown command \"\\x01\\xff\""},
      {"frames", "frames is written \"frames N\""},
      {"frames 1 2", "frames is written \"frames N\""},
      {"key sideways q", "key is written \"key down|up NAME\""},
      {"axis Diagonal 1", "axis is written \"axis Horizontal|Vertical VALUE\""},
      {"store put int K 1",
       "store is written \"store int KEY\", \"store float KEY\", \"store set int KEY VALUE\" or "
       "\"store set float KEY VALUE\""},
      {"scene now", "scene is written \"scene\""},
      {"set A.B.c", "set is written \"set Target.field VALUE\""},
      {"call", "call is written \"call Target.Operation [ARG ...]\""},
      {"place Vork 1 2", "place is written \"place OBJECT X Y Z\""},
      {"frames 1e3", "frames needs a count from 0 to 100000000 for N, not \"1e3\""},
      {"seconds 1e30",
       "seconds needs at most 1666666 seconds at this frame time (100000000 frames) for S, not "
       "\"1e30\""},
      {"call A.B.Op [x, y", "a list argument has no closing ] in \"[x, y\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto checked = Check(c.line);
    ASSERT_FALSE(checked);
    // The bare message, compared whole; ParseScript puts the line number before it and the line's
    // text after it.
    EXPECT_EQ(checked.error(), c.error);
  }
}

TEST(CommandTable, AListArgumentIsOneArgumentHoweverItIsSpaced) {
  struct Case {
    const char* arguments;
    std::vector<std::string> expected;
  };
  // Brackets nest: the ] in "npcs[0]" closes the index, not the list around it. A ] with no [
  // before it, as in "a]", is an ordinary word.
  const Case cases[] = {
      {"[a, b]", {"[a, b]"}},
      {"[a,b] 3", {"[a,b]", "3"}},
      {"\"[a, b]\"", {"[a, b]"}},
      {"[ a , b ]", {"[ a , b ]"}},
      {"[Game.Main.npcs[0], Game.Main.npcs[1]] x", {"[Game.Main.npcs[0], Game.Main.npcs[1]]", "x"}},
      {"[]", {"[]"}},
      {"[a] [b]", {"[a]", "[b]"}},
      {"a] b", {"a]", "b"}},
      {"[a, \"b ]\" c]", {"[a, b ] c]"}},  // a quoted word closes nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    auto checked = Check(std::string("call A.B.Op ") + c.arguments);
    ASSERT_TRUE(checked) << checked.error();
    std::vector<std::string> arguments = Words(checked.value());
    // Drops "call" and "A.B.Op", leaving the arguments.
    arguments.erase(arguments.begin(), arguments.begin() + 2);
    EXPECT_EQ(arguments, c.expected);
  }
}

}  // namespace
}  // namespace vork
