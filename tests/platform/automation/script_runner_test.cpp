// Running checked lines: what reaches the engine, what is printed and when, and what a failing
// line leaves behind.

#include <gtest/gtest.h>

#include <streambuf>
#include <string>
#include <vector>

#include "automation_fixture.h"
#include "platform/input/input.h"

namespace vork::automation_test {
namespace {

// Keeps what had been written each time the stream was flushed.
class FlushLog : public std::stringbuf {
 public:
  // Each entry is the whole text so far, not just what is new, so a later entry repeats the
  // earlier ones.
  std::vector<std::string> flushed;

 protected:
  // Flushing a stream ends up here; returning 0 reports success, where -1 would mark the stream as
  // bad.
  int sync() override {
    flushed.push_back(str());
    return 0;
  }
};

class ScriptRunnerTest : public AutomationTest {
 protected:
  // Sets up a name for each way a path can be written: Box is reached through its parent as
  // "Shelf/Box", "Crate.v2" has a dot inside the object's own name, and crates lets
  // "Holder.Holder.crates[1]" stand for B.
  ScriptRunnerTest() {
    holder_ = &scene().CreateObject("Holder").AddComponent<Holder>();
    SceneObject& shelf = scene().CreateObject("Shelf");
    scene().CreateObject("Box", &shelf).SetPosition({1, 2, 3});
    scene().CreateObject("A");
    scene().CreateObject("B");
    holder_->crates = {ObjectRef(scene().FindAny("A")), ObjectRef(scene().FindAny("B"))};
    scene().CreateObject("Crate.v2").AddComponent<Holder>().count = 7;
  }

  // Turns an empty reference into "null", so that a null list entry can be told from a missing
  // one.
  std::vector<std::string> Picked() const {
    std::vector<std::string> names;
    for (const ObjectRef& object : holder_->picked)
      names.push_back(object ? object->name() : "null");
    return names;
  }

  Holder* holder_ = nullptr;
};

TEST_F(ScriptRunnerTest, EachLineRunsThroughItsRowAndQueriesPrintInOrder) {
  EXPECT_EQ(Run("frames 3\n"
                "seconds 0.5\n"
                "call Holder.Holder.Add 5\n"
                "get Holder.Holder.count\n"
                "set Holder.Holder.text \"two words\"\n"
                "text Holder\n"
                "position Shelf/Box\n"
                "get Crate.v2.Holder.count\n"
                "store set int Kept -2147483648\n"
                "store int Kept\n"
                "touch down 2147483647 1.5 2.5\n"
                "axis Vertical -0.5\n"
                "frames 1\n"
                "scene\n"),
            0)
      << err();
  // Only the query lines print; frames, call, set, touch and axis leave no output.
  EXPECT_EQ(out(),
            "get Holder.Holder.count => 5\n"
            "text Holder => two words\n"
            "position Shelf/Box => (1, 2, 3)\n"
            "get Crate.v2.Holder.count => 7\n"
            "store int Kept => -2147483648\n"
            "scene => Script\n");
  // Half a second at 60 frames a second gives the 30 in the middle.
  EXPECT_EQ(frames_stepped_, 3 + 30 + 1);
  const Input& input = engine().input();
  // The script never lifts the touch or resets the axis, so both still hold after its last frame.
  ASSERT_EQ(input.touches().size(), 1u);
  EXPECT_EQ(input.touches()[0].fingerId, 2147483647);
  EXPECT_EQ(input.touches()[0].x, 1.5f);
  EXPECT_EQ(input.touches()[0].y, 2.5f);
  EXPECT_EQ(input.GetAxisRaw("Vertical"), -0.5f);
}

TEST_F(ScriptRunnerTest, EveryQueryLineIsFlushedAsItIsPrinted) {
  FlushLog log;
  // The call is qualified because ostringstream has its own rdbuf(), which hides the one that
  // takes a buffer. From here the output lands in log, and out() would not show it.
  out_.basic_ios::rdbuf(&log);
  EXPECT_EQ(Run("scene\nframes 1\nget Holder.Holder.count\n"), 0) << err();
  // out_ belongs to the fixture and outlives log, so it must let go of the buffer before log is
  // destroyed.
  out_.basic_ios::rdbuf(nullptr);
  EXPECT_EQ(log.flushed, (std::vector<std::string>{
                             "scene => Script\n",
                             "scene => Script\nget Holder.Holder.count => 0\n",
                         }));
}

TEST_F(ScriptRunnerTest, AFailingLineKeepsWhatCameBeforeAndRunsNothingAfter) {
  // A line that fails while running gives 2, unlike the -1 of a script that fails its check.
  EXPECT_EQ(
      Run("scene\ncall Holder.Holder.Add 1\nget Nobody.Holder.count\ncall Holder.Holder.Add 1\n"),
      2);
  EXPECT_EQ(out(), "scene => Script\n");
  EXPECT_EQ(err(),
            "vork: script line 3: unknown object \"Nobody\" in \"get Nobody.Holder.count\"\n");
  // One, not 0 or 2: the Add before the failing line stays done and the one after it never runs.
  EXPECT_EQ(holder_->count, 1);
}

TEST_F(ScriptRunnerTest, NamesFromTheSceneAreShownEscapedInMessages) {
  scene().CreateObject("Bad\x1b[2JName");
  EXPECT_EQ(Run("text \"Bad\x1b[2JName\"\n"), 2);
  // The control byte is escaped in both the object's name and the echoed line, while the line's
  // own quotes are shown as they are.
  EXPECT_EQ(err(),
            "vork: script line 1: object \"Bad\\x1b[2JName\" has no text label in "
            "\"text \"Bad\\x1b[2JName\"\"\n");
}

TEST_F(ScriptRunnerTest, AnUnresolvablePathOfAnyLengthNamesItsFirstWord) {
  std::string path = "a";
  // Makes a path of 100001 bytes. The scene has an "A" but no "a", so the lookup already fails at
  // the first word.
  for (int i = 0; i < 50000; ++i) path += ".a";
  EXPECT_EQ(Run("get " + path + "\n"), 2);
  EXPECT_TRUE(err().starts_with("vork: script line 1: unknown object \"a\" in \"get a.a.a."))
      << err();
  EXPECT_LT(err().size(), 300u);  // the line is cut, not echoed whole
}

TEST_F(ScriptRunnerTest, AListArgumentReachesTheOperationAsOneList) {
  struct Case {
    const char* argument;
    std::vector<std::string> picked;
  };
  const Case cases[] = {
      {"[A, B]", {"A", "B"}},
      {"\"[A, B]\"", {"A", "B"}},
      {"[B,A]", {"B", "A"}},
      {"[ A ]", {"A"}},
      {"[]", {}},
      {"[Shelf/Box, Holder.Holder.crates[1], null]", {"Box", "B", "null"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    // Starts from a list that no case expects, so the "[]" case passes only if Pick was really
    // called with an empty list.
    holder_->picked = {ObjectRef(scene().FindAny("Holder"))};
    EXPECT_EQ(Run(std::string("call Holder.Holder.Pick ") + c.argument + "\n"), 0) << err();
    EXPECT_EQ(Picked(), c.picked);
  }
}

TEST_F(ScriptRunnerTest, ABadListEntryIsNamedAndTheOperationIsNotCalled) {
  holder_->picked = {ObjectRef(scene().FindAny("A"))};
  EXPECT_EQ(Run("call Holder.Holder.Pick [A, Nobody]\n"), 2);
  EXPECT_EQ(err(),
            "vork: script line 1: unknown object \"Nobody\" in \"call Holder.Holder.Pick [A, "
            "Nobody]\"\n");
  // Still the A set before the run: the valid first entry was not passed on by itself.
  EXPECT_EQ(Picked(), std::vector<std::string>{"A"});
  // The missing ] is found by the check, before anything runs, hence -1 and a message without the
  // "vork: " prefix.
  EXPECT_EQ(Run("call Holder.Holder.Pick [A, B\n"), -1);
  EXPECT_EQ(err(),
            "script line 1: a list argument has no closing ] in \"[A, B\" in \"call "
            "Holder.Holder.Pick [A, B\"");
}

TEST_F(ScriptRunnerTest, AStringArgumentTakesBracketsAsText) {
  EXPECT_EQ(Run("call Holder.Holder.Say \"[not, a list]\"\ncall Holder.Holder.Say [a,  b]\n"), 0)
      << err();
  // Say takes a string, so the brackets stay text. Unquoted, the words are joined again with one
  // space, which is why the two spaces in "[a,  b]" become one.
  EXPECT_EQ(holder_->said, (std::vector<std::string>{"[not, a list]", "[a, b]"}));
}

}  // namespace
}  // namespace vork::automation_test
