// What a message shows of the script's and the scene's own words.

#include "platform/automation/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace vork {
namespace {

TEST(ShownText, ControlBytesAndBrokenUtf8AreEscapedAndTheRestKept) {
  struct Case {
    std::string text;
    const char* shown;
  };
  const Case cases[] = {
      {"plain words", "plain words"},
      {"tab\tnew\nline\rend", "tab\\tnew\\nline\\rend"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"\x1b[31mred\x7f", "\\x1b[31mred\\x7f"},
      {"caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\xa6\x8e", "caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\xa6\x8e"},
      {"\xc2\x85 next line", "\\xc2\\x85 next line"},  // U+0085, a control character
      {"\xff\xfe", "\\xff\\xfe"},                      // never UTF-8
      {"\xc0\xaf", "\\xc0\\xaf"},                      // an overlong '/'
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},             // a lone surrogate
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},    // past U+10FFFF
      {"cut \xe2\x80", "cut \\xe2\\x80"},              // a character cut short
      {"\xef\xbb\xbfmark", "\xef\xbb\xbfmark"},        // a byte-order mark is a character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(ShownText(c.text), c.shown);
  }
}

TEST(ShownText, ALongWordIsCutAtAWholeCharacterAndSaysItsLength) {
  EXPECT_EQ(ShownText("abcdef", 4), "abcd… (6 bytes)");
  EXPECT_EQ(ShownText("abcd", 4), "abcd");
  EXPECT_EQ(ShownText("ab\xc3\xa9z", 3), "ab… (5 bytes)");  // é is not split
  EXPECT_EQ(Quoted("abcdef", 4), "\"abcd…\" (6 bytes)");
  EXPECT_EQ(Quoted(std::string(200000, 'a')).size(),
            std::string("\"…\" (200000 bytes)").size() + kShownWord);
  EXPECT_EQ(Quoted("a\x01"), "\"a\\x01\"");
}

}  // namespace
}  // namespace vork
