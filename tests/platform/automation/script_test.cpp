// Reading a script: lines, comments, quotes, the byte-order mark, and input that breaks, has
// no line ends or asks for more than a run can do.

#include "platform/automation/script.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "platform/automation/command_table.h"

namespace vork {
namespace {

// Feeds scripts to ParseScript, through a string stream or through a buffer that breaks part way,
// and compares the commands or the error that comes back. The result is one or the other: a single
// bad line, or input that stops early, yields an error in place of the commands read before it. No
// engine is involved.
constexpr double kFrameTime = 1.0 / 60;  // (s)

Result<std::vector<ScriptCommand>> Parse(const std::string& script) {
  std::istringstream in(script);
  return ParseScript(in, kFrameTime);
}

// Gives its text, then fails as a disk that stops answering would.
class BreakingBuffer : public std::streambuf {
 public:
  explicit BreakingBuffer(std::string text) : text_(std::move(text)) {
    // The read pointers go straight into text_, so the buffer keeps its own copy of the text for
    // as long as it is read.
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

 protected:
  // Called once the text is used up. It throws instead of returning end-of-file, and the standard
  // read functions turn that into the stream's bad state, the only sign that this is not a normal
  // end.
  int_type underflow() override { throw std::ios_base::failure("the disk went away"); }

 private:
  std::string text_;
};

TEST(Script, LinesKeepTheirNumberAndTheirTextWithoutTheComment) {
  auto commands = Parse(
      "\xef\xbb\xbf"
      "scene\r\n"
      "\n"
      "# a note\n"
      "  get Probe.Probe.text   # the label\n"
      "set Probe.Probe.text \"# not a comment\" # but this is\n"
      "set Probe.Probe.text \"a \\\\\"#x\n"
      "frames 2");  // the last line needs no line end
  ASSERT_TRUE(commands) << commands.error();
  struct Expected {
    std::int64_t line;
    const char* written;
  };
  const Expected expected[] = {
      {1, "scene"},
      {4, "get Probe.Probe.text"},
      {5, "set Probe.Probe.text \"# not a comment\""},
      {6, "set Probe.Probe.text \"a \\\\\""},
      {7, "frames 2"},
  };
  ASSERT_EQ(commands.value().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(commands.value()[i].line, expected[i].line);
    EXPECT_EQ(commands.value()[i].written, expected[i].written);
  }
  EXPECT_EQ(commands.value()[2].tokens[2].text, "# not a comment");
  // In the script the word is "a \\" with #x right behind it: the doubled backslash is one
  // backslash, the quote after it closes the word, and the comment needs no space before it.
  EXPECT_EQ(commands.value()[3].tokens[2].text, "a \\");
}

TEST(Script, OnlyAByteOrderMarkOnTheFirstLineIsSkipped) {
  auto second = Parse("scene\n\xef\xbb\xbfscene\n");
  ASSERT_FALSE(second);
  // Past the first line the mark is part of the word, so the verb is unknown.
  EXPECT_EQ(second.error(),
            "script line 2: unknown command \"\xef\xbb\xbfscene\" in \"\xef\xbb\xbfscene\"");
}

TEST(Script, BadInputEndsTheReadWithAnErrorNamingTheLine) {
  struct Case {
    const char* what;
    std::string script;
    std::string error;
  };
  // In the frames case each line is allowed by itself, but 60000000 + 1000000 * 60 = 120000000 is
  // past the limit, so the line that crosses it is named.
  const Case cases[] = {
      {"binary bytes", "scene\n\x01\x02\xff\n",
       "script line 2: unknown command \"\\x01\\x02\\xff\""},
      {"unclosed quote", "get \"Probe\n", "script line 1: unclosed quote in \"get \"Probe\""},
      {"too many frames in all", "frames 60000000\nscene\nseconds 1000000\n",
       "script line 3: the script runs past 100000000 frames, more than a run can do, in "
       "\"seconds 1000000\""},
      {"a line without end", "scene\n" + std::string(kMaxScriptLine + 1, '\0'),
       "script line 2: the line is longer than 16777216 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto commands = Parse(c.script);
    ASSERT_FALSE(commands);
    // Only the start is compared, since the message may go on to quote the line.
    EXPECT_EQ(commands.error().substr(0, c.error.size()), c.error);
  }
}

TEST(Script, AStreamThatBreaksPartWayIsAnErrorNotAShortScript) {
  // The break falls inside the third line, whose "sce" must not be taken for a finished command.
  BreakingBuffer buffer("scene\nframes 1\nsce");
  std::istream in(&buffer);
  auto commands = ParseScript(in, kFrameTime);
  ASSERT_FALSE(commands);
  EXPECT_EQ(commands.error(), "the input failed at line 3");
}

TEST(Script, ALongLineIsReadWhole) {
  const std::string name(100000, 'n');
  auto commands = Parse("get " + name + ".A.b\n");
  ASSERT_TRUE(commands) << commands.error();
  EXPECT_EQ(commands.value().front().tokens[1].text, name + ".A.b");
}

}  // namespace
}  // namespace vork
