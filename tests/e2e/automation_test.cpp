// The automation script through the real binary: what a test or the bot sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "e2e/run_vork.h"

namespace vork::testing {
namespace {

// Each test hands the binary a short script, lets it run headless to its end, and judges it by
// exit status, standard output and standard error alone. The helpers put the same arguments before
// whatever a test adds, and they keep the store in the fixture's temporary folder. Runs inside one
// test therefore share a store, which several tests use to see what an earlier run left behind.
// Tables of cases feed most tests, and the loops start a new process for each row. The
// command-line tests at the end need no store and call the runner directly.
class Automation : public ::testing::Test {
 protected:
  // The "-" makes the binary read its script from standard input, where `script` is sent. `extra`
  // goes after the fixed arguments; without a "--scene" in it the run starts in the Loading scene.
  VorkRun Script(const std::string& script, std::vector<std::string> extra = {}) {
    std::vector<std::string> arguments = {"--headless", "--script", "-", "--store",
                                          folder_.File("store.db")};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return RunVork(arguments, script);
  }
  VorkRun TestScene(const std::string& script) { return Script(script, {"--scene", "TestScene"}); }

  TempFolder folder_;
};

struct QueryCase {
  // Shown by SCOPED_TRACE when a row fails, so it should tell the rows apart.
  const char* what;
  const char* script;
  // The whole standard output, compared exactly. Only queries print; lines such as set, call and
  // frames leave no trace in it.
  const char* expected;
};

// The rows run as separate processes over one store file, so a row that stores a key needs one
// that no other row expects to be missing.
TEST_F(Automation, QueriesPrintTheLineAsWrittenAndTheValue) {
  // Times follow from 1/60 second per frame: 0.5 seconds are 30 ticks, and a call delayed by 0.5
  // is still pending after 29 frames and done after the 30th. The held axis moves speed 60 * 1/60
  // = 1 unit a frame, so three frames give x = 3 and the two after its release add nothing.
  // Destroyed objects and a requested scene change only show once the frame has ended, which is
  // why those rows query on both sides of "frames 1".
  const QueryCase cases[] = {
      {"scene name", "scene", "scene => TestScene\n"},
      {"comment cut from the echo", "get Probe.Probe.count   # the counter\n",
       "get Probe.Probe.count => 0\n"},
      {"floats in shortest form", "get Probe.Probe.speed", "get Probe.Probe.speed => 1.5\n"},
      {"set then get a position", "set Probe.Probe.spot (1, 2.5, -3)\nget Probe.Probe.spot",
       "get Probe.Probe.spot => (1, 2.5, -3)\n"},
      {"colour from three channels", "set Probe.Probe.tint 0 0.5 1\nget Probe.Probe.tint",
       "get Probe.Probe.tint => (0, 0.5, 1, 1)\n"},
      {"quoted string keeps spaces", "set Probe.Probe.text \"two words\"\ntext Probe",
       "text Probe => two words\n"},
      {"object field and path", "get Probe.Probe.target\nposition Shelf/Box",
       "get Probe.Probe.target => Box\nposition Shelf/Box => (1, 2, 3)\n"},
      {"object set by name", "set Probe.Probe.target Lid\nget Probe.Probe.target",
       "get Probe.Probe.target => Lid\n"},
      {"null object", "set Probe.Probe.target null\nget Probe.Probe.target",
       "get Probe.Probe.target => null\n"},
      {"inactive object found by name", "active Shelf/Hidden\nactive Shelf",
       "active Shelf/Hidden => false\nactive Shelf => true\n"},
      {"children in order", "children Shelf", "children Shelf => [Box, Hidden]\n"},
      {"field through an object field", "position Probe.Probe.target",
       "position Probe.Probe.target => (1, 2, 3)\n"},
      {"per-frame steps from the first frame", "frames 5\nget Probe.Probe.ticks",
       "get Probe.Probe.ticks => 5\n"},
      {"seconds of real time at 1/60", "seconds 0.5\nget Probe.Probe.ticks",
       "get Probe.Probe.ticks => 30\n"},
      {"spawned clones and list entries",
       "call Probe.Probe.SpawnCrates 2\ncount Crate(\nget Probe.Probe.crates[1]\n"
       "position Probe.Probe.crates[1]",
       "count Crate( => 2\nget Probe.Probe.crates[1] => Crate(Clone)\n"
       "position Probe.Probe.crates[1] => (2, 0, 0)\n"},
      {"destroyed at the end of the frame",
       "call Probe.Probe.SpawnCrates 2\ncall Probe.Probe.DestroyCrates\ncount Crate(\nframes 1\n"
       "count Crate(",
       "count Crate( => 2\ncount Crate( => 0\n"},
      {"delayed call by name",
       "call Probe.Probe.TickLater 0.5\nframes 29\nget Probe.Probe.delayedCalls\n"
       "frames 1\nget Probe.Probe.delayedCalls",
       "get Probe.Probe.delayedCalls => 0\nget Probe.Probe.delayedCalls => 1\n"},
      {"routine stands still at time scale 0",
       "call Probe.Probe.CountHalfSeconds\nseconds 1\ncall Probe.Probe.SetTimeScale 0\nseconds 5\n"
       "get Probe.Probe.routineSteps\ncall Probe.Probe.SetTimeScale 1\nseconds 1\n"
       "get Probe.Probe.routineSteps",
       "get Probe.Probe.routineSteps => 2\nget Probe.Probe.routineSteps => 4\n"},
      {"key press lasts one frame", "press q\nframes 3\nget Probe.Probe.keyPresses",
       "get Probe.Probe.keyPresses => 1\n"},
      {"held axis moves the object",
       "set Probe.Probe.speed 60\naxis Horizontal 1\nframes 3\naxis Horizontal 0\nframes 2\n"
       "position Probe",
       "position Probe => (3, 0, 0)\n"},
      {"common enabled field", "set Probe.Probe.enabled false\nframes 3\nget Probe.Probe.ticks",
       "get Probe.Probe.ticks => 0\n"},
      {"store in the script", "store set int Kept 7\nstore int Kept\nstore float Missing",
       "store int Kept => 7\nstore float Missing => 0\n"},
      {"scene load at the end of the frame",
       "call Probe.Probe.LoadScene GameScene\nscene\nframes 1\nscene\ncount GameData",
       "scene => TestScene\nscene => GameScene\ncount GameData => 1\n"},
  };
  for (const QueryCase& c : cases) {
    SCOPED_TRACE(c.what);
    VorkRun run = TestScene(c.script);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.expected);
  }
}

struct ErrorCase {
  const char* what;
  const char* script;
  const char* named;  // what the error line must name
};

// Only a fragment of each message is matched here, so a row stays short; the tests further down
// compare whole messages.
TEST_F(Automation, ABadLineNamesItselfAndEndsTheRunWithStatus2) {
  const ErrorCase cases[] = {
      {"unknown command", "frames 1\njump 3", "script line 2: unknown command \"jump\""},
      {"unknown object", "get Nobody.Probe.count", "unknown object \"Nobody\""},
      {"unknown component", "get Probe.Engine.count", "unknown component \"Engine\""},
      {"unknown field", "get Probe.Probe.colour", "unknown field \"colour\""},
      {"unknown operation", "call Probe.Probe.Explode", "unknown operation \"Explode\""},
      {"malformed int", "set Probe.Probe.count many", "malformed int value \"many\""},
      {"malformed position", "set Probe.Probe.spot (1, 2)", "malformed position value"},
      {"malformed frame count", "frames -2", "script line 1: frames needs a count"},
      {"wrong argument count", "call Probe.Probe.SpawnCrates", "takes 1 argument(s), 0 given"},
      {"unclosed quote", "set Probe.Probe.text \"open", "unclosed quote"},
      {"index past the end", "get Probe.Probe.crates[3]", "has no entry 3"},
      {"store value of the wrong type", "store set int K 1.5",
       "store needs a whole number from -2147483648 to 2147483647 for VALUE, not \"1.5\""},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.what);
    VorkRun run = TestScene(c.script);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
  }
}

// A numeric argument, at "@" in its line, and what the line needs there.
struct NumericArgument {
  const char* line;
  // For a coordinate the limit is the command's own: -100001 fits a float easily but lies just
  // outside the allowed range.
  const char* huge;        // a value past what its type holds
  const char* huge_needs;  // what the error says the line needs instead of `huge`
  const char* needs;       // ... instead of a value that is not finite
  // The argument's name as the message prints it, after "for".
  const char* slot;
};

// Takes the line by value, so the table's template stays intact for the next value. The line must
// hold an "@", since replace throws when find reports none, and only the first one is filled in.
std::string Replaced(std::string line, const std::string& value) {
  return line.replace(line.find('@'), 1, value);
}

// These phrases are compared word for word with the binary's messages, so a change of wording
// there has to be made here too.
constexpr const char* kWhole = "a whole number from -2147483648 to 2147483647";
constexpr const char* kFinite = "a finite number";
constexpr const char* kCoordinate = "a coordinate from -100000 to 100000";

// Twelve lines with three values each make 36 runs, every one of which must be refused.
TEST_F(Automation, EveryNumericArgumentRefusesHugeAndNonFiniteValuesBeforeAnythingRuns) {
  // The seconds row has its own limit because it is checked as frames: 100000000 frames at 1/60
  // second are 1666666.67 seconds, given as 1666666. Its nan and -inf fail an earlier demand, a
  // number of 0 or more, hence the two different phrases.
  const NumericArgument arguments[] = {
      {"frames @", "99999999999999999999", "a count from 0 to 100000000",
       "a count from 0 to 100000000", "N"},
      {"seconds @", "1e30", "at most 1666666 seconds at this frame time (100000000 frames)",
       "a number of 0 or more", "S"},
      {"axis Horizontal @", "1e39", kFinite, kFinite, "VALUE"},
      {"touch down @ 10 10", "3000000000", kWhole, kWhole, "ID"},
      {"touch move 1 @ 10", "1e39", kFinite, kFinite, "X"},
      {"touch up 1 10 @", "-1e39", kFinite, kFinite, "Y"},
      {"slide Probe @", "1e39", kFinite, kFinite, "VALUE"},
      {"place Probe @ 0 0", "1e39", kCoordinate, kCoordinate, "X"},
      {"place Probe 0 @ 0", "-100001", kCoordinate, kCoordinate, "Y"},
      {"place Probe 0 0 @", "3e38", kCoordinate, kCoordinate, "Z"},
      {"store set int Early @", "-3000000000", kWhole, kWhole, "VALUE"},
      {"store set float Early @", "1e39", kFinite, kFinite, "VALUE"},
  };
  for (const NumericArgument& argument : arguments) {
    // The message opens with the command word alone, so "touch down @ 10 10" gives "touch".
    const std::string verb =
        std::string(argument.line).substr(0, std::string(argument.line).find(' '));
    const std::pair<const char*, const char*> values[] = {
        {argument.huge, argument.huge_needs}, {"nan", argument.needs}, {"-inf", argument.needs}};
    for (const auto& [value, needs] : values) {
      const std::string line = Replaced(argument.line, value);
      SCOPED_TRACE(line);
      // The valid store line comes first as a tell-tale: had it run before the second line was
      // checked, the store would hold 1 for Early.
      VorkRun run = TestScene("store set int Early 1\n" + line + "\n");
      EXPECT_EQ(run.status, 2);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, "vork: script line 2: " + verb + " needs " + needs + " for " +
                             argument.slot + ", not \"" + value + "\" in \"" + line + "\"\n");
    }
  }
  // All the runs above shared this store, so one look after the loop covers them; a key that was
  // never stored reads as 0.
  EXPECT_EQ(TestScene("store int Early").out, "store int Early => 0\n");  // nothing ran
}

struct HostileCase {
  const char* what;
  // A std::string rather than a C string, because one script holds a zero byte that would cut it
  // short.
  std::string script;
  // Without its newline, which the comparison adds.
  std::string err;  // the one line it ends with
};

// The line as a message quotes it: cut after 160 bytes, with its length.
std::string QuotedLine(const std::string& line) {
  // Fits only lines longer than 160 bytes that hold nothing the message would escape. The size is
  // that of the full line, not of the part shown.
  return "\"" + line.substr(0, 160) + "…\" (" + std::to_string(line.size()) + " bytes)";
}

TEST_F(Automation, HostileLinesEndTheRunWithStatus2AndOneLineNamingThem) {
  // The loops below add whole pieces until 163840 bytes are reached, so the final length may
  // overshoot: "get a" plus two bytes at a time ends at 163841. The expected messages therefore
  // take lengths from size().
  std::string dots = "get a", slashes = "position Shelf", list = "set Probe.Probe.crates [";
  while (dots.size() < 160 * 1024) dots += ".a";
  while (slashes.size() < 160 * 1024) slashes += "/Shelf";
  while (list.size() < 160 * 1024) list += "a.b, ";
  const HostileCase cases[] = {
      {"a long dotted path that names nothing", dots + "\n",
       "vork: script line 1: unknown object \"a\" in " + QuotedLine(dots)},
      {"a long path of children that are not there", slashes + "\n",
       "vork: script line 1: unknown object \"" + slashes.substr(9, 80) + "…\" (" +
           std::to_string(slashes.size() - 9) + " bytes) in " + QuotedLine(slashes)},
      {"a long list of unknown objects", list + "x]\n",
       "vork: script line 1: unknown object \"a\" in " + QuotedLine(list + "x]")},
      {"binary bytes", "scene\n" + std::string(1, '\0') + "\x01\xfe\xff\x1b[2J\n",
       "vork: script line 2: unknown command \"\\x00\\x01\\xfe\\xff\\x1b[2J\" in "
       "\"\\x00\\x01\\xfe\\xff\\x1b[2J\""},
      {"control bytes in a quoted name",
       "get \"Pro\x07"
       "be\tx.Probe.count\"\n",
       "vork: script line 1: unknown object \"Pro\\x07be\\tx\" in "
       "\"get \"Pro\\x07be\\tx.Probe.count\"\""},
      {"a byte-order mark, then a bad line",
       "\xef\xbb\xbf"
       "frames x\n",
       "vork: script line 1: frames needs a count from 0 to 100000000 for N, not \"x\" in "
       "\"frames x\""},
      {"more frames in all than a run can do", "frames 60000000\nframes 60000000\n",
       "vork: script line 2: the script runs past 100000000 frames, more than a run can do, in "
       "\"frames 60000000\""},
      {"an unclosed list", "call Probe.Probe.SpawnCrates [Crate, Lid\n",
       "vork: script line 1: a list argument has no closing ] in \"[Crate, Lid\" in "
       "\"call Probe.Probe.SpawnCrates [Crate, Lid\""},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.what);
    VorkRun run = TestScene(c.script);
    EXPECT_EQ(run.status, 2);
    // Holds even for the binary bytes, which follow a valid scene query: that line is refused
    // before the query gets to print.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err + "\n");
  }
}

TEST_F(Automation, AFolderAsTheScriptIsAnError) {
  // Built by hand because the fixture's helper always reads the script from standard input.
  VorkRun run = RunVork({"--headless", "--script", folder_.path(), "--scene", "TestScene",
                         "--store", folder_.File("store.db")});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "vork: cannot read script \"" + folder_.path() + "\": it is a folder\n");
}

TEST_F(Automation, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
  // The mark is the three-byte UTF-8 form. Had it stayed on the line, the first command would be
  // unknown; the second query shows that the rest is read as usual.
  VorkRun run = TestScene("\xef\xbb\xbfscene\nget Probe.Probe.text\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "scene => TestScene\nget Probe.Probe.text => ready\n");
}

// How many crates there are is known only while the script runs, so this error cannot be found
// beforehand as a malformed line is. The lines before it have already taken effect, and the scene
// query after it must print nothing.
TEST_F(Automation, ARunTimeErrorLeavesTheQueriesBeforeItPrinted) {
  VorkRun run =
      TestScene("scene\nframes 2\nget Probe.Probe.ticks\nget Probe.Probe.crates[5]\nscene\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "scene => TestScene\nget Probe.Probe.ticks => 2\n");
  EXPECT_EQ(run.err,
            "vork: script line 4: \"crates\" has no entry 5 (it has 0) in "
            "\"get Probe.Probe.crates[5]\"\n");
}

// The counterpart of the test above: "frames x" is wrong by its form alone, so the valid store
// line two lines earlier must not run either. The second run reads the same store and would print
// 1 if it had.
TEST_F(Automation, AMalformedLineStopsTheScriptBeforeAnythingRuns) {
  VorkRun bad = TestScene("store set int Early 1\nframes 1\nframes x\n");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("script line 3"), std::string::npos) << bad.err;
  VorkRun check = TestScene("store int Early");
  EXPECT_EQ(check.out, "store int Early => 0\n");
}

TEST_F(Automation, TheStoreOutlivesTheRun) {
  // Asserted, because reading the values back means nothing if the run that stores them failed.
  ASSERT_EQ(TestScene("store set int TopScore1 12\nstore set float VolumeT 0.25\n").status, 0);
  // Goes without TestScene, so the values are shown to outlive a change of scene as well as of
  // process.
  VorkRun next = Script("store int TopScore1\nstore float VolumeT\n");
  EXPECT_EQ(next.out, "store int TopScore1 => 12\nstore float VolumeT => 0.25\n");
}

TEST_F(Automation, TheSeedDecidesTheDraws) {
  const std::string script = "call Probe.Probe.Roll 8\nget Probe.Probe.rolls\n";
  VorkRun first = Script(script, {"--scene", "TestScene", "--seed", "42"});
  VorkRun again = Script(script, {"--scene", "TestScene", "--seed", "42"});
  VorkRun other = Script(script, {"--scene", "TestScene", "--seed", "43"});
  // Without this check, two runs that failed alike with empty output would count as equal draws.
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, again.out);
  EXPECT_NE(first.out, other.out);
}

// With an answer about advert personalisation stored, the loading screen asks nothing and
// asks for the game scene after its 2 seconds.
TEST_F(Automation, TheLoadingSceneSwapsInTheGameSceneInTheBackground) {
  // At 1/60 second a frame the 2 seconds take 120 frames, and the 121st leaves room for the swap.
  // The answer is stored on the first line, before any frame has run.
  VorkRun run = Script("store set int npa 1\nscene\nframes 121\nscene\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "scene => Loading\nscene => GameScene\n");
}

TEST_F(Automation, AScriptFileWorksLikeStandardInput) {
  const std::string path = folder_.File("script.txt");
  {
    // The inner block closes the file, which writes it out before the binary opens it.
    std::ofstream file(path);
    // The comment and the blank line must be passed over without output or error.
    file << "# a comment line\n\nget Probe.Probe.text\n";
  }
  VorkRun run = RunVork({"--headless", "--script", path, "--scene", "TestScene", "--store",
                         folder_.File("store.db")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "get Probe.Probe.text => ready\n");
}

// The start of a first-level run in the game scene, staff spawned.
constexpr const char* kIntoARun =
    "frames 2\nclick playButton\nframes 1\nclick normalButton\nframes 3\n";

// "position X => (1, 2.5, -3)" read back as its three numbers.
std::vector<float> PositionIn(const std::string& line) {
  // Numbers that cannot be read stay NaN, which fails both EXPECT_EQ and EXPECT_NEAR, so a misread
  // line cannot pass for a position at 0.
  std::vector<float> xyz(3, NAN);
  // Scanning starts at "=> (" to skip the object's path, which may hold digits and brackets of its
  // own. The line must contain that text, since its offset is used as it is.
  std::sscanf(line.c_str() + line.find("=> ("), "=> (%f, %f, %f)", &xyz[0], &xyz[1], &xyz[2]);
  return xyz;
}

// A newline at the end adds no empty last entry, and empty text gives no lines, so the size is the
// number of lines printed.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(Automation, PlaceTakesAStaffMembersAgentAndTheCreaturesMoverAlong) {
  VorkRun run = Script(std::string(kIntoARun) +
                           "place GameData.MainScript.npcs[0] 30 0 17.5\n"
                           "position GameData.MainScript.npcs[0]\n"
                           "place Vork 30 0.19 20\n"
                           "position Vork\n"
                           "frames 10\n"
                           "position Vork\n"
                           "place GameData.MainScript.npcs[0] 300 0 17.5\n",
                       {"--scene", "GameScene"});
  // The last place is meant to fail. Its 300 is within the range for coordinates, so it passes the
  // check made before the run and fails only when no floor is found, after the three positions
  // have printed.
  EXPECT_EQ(run.status, 2);
  const std::vector<std::string> lines = Lines(run.out);
  // Asserted, since the lines are indexed from here on.
  ASSERT_EQ(lines.size(), 3u) << run.out;
  ASSERT_TRUE(lines[0].starts_with("position GameData.MainScript.npcs[0] => ")) << lines[0];
  const std::vector<float> staff = PositionIn(lines[0]);
  // Compared exactly: no frame runs between placing and asking, and 30 and 17.5 have exact float
  // forms.
  EXPECT_EQ(staff[0], 30);
  EXPECT_NEAR(staff[1], 0, 0.3f);  // seated on the floor by its agent
  EXPECT_EQ(staff[2], 17.5f);
  EXPECT_EQ(lines[1], "position Vork => (30, 0.19, 20)");
  // Ten frames later the creature still stands there: its mover went with it.
  ASSERT_TRUE(lines[2].starts_with("position Vork => ")) << lines[2];
  const std::vector<float> creature = PositionIn(lines[2]);
  // After ten frames a small drift is allowed, and only across the floor; the height is not
  // checked.
  EXPECT_NEAR(creature[0], 30, 0.05f);
  EXPECT_NEAR(creature[2], 20, 0.05f);
  // The fragment stops before the agent's name, so the test does not depend on which staff member
  // came first.
  EXPECT_NE(run.err.find("vork: script line 12: no floor near (300, 0, 17.5) for the "
                         "path-finding agent of \""),
            std::string::npos)
      << run.err;
}

TEST_F(Automation, CallTakesAListOfObjects) {
  VorkRun run =
      Script(std::string(kIntoARun) +
                 "call GameData.MainScript.GetKills [GameData.MainScript.npcs[0], "
                 "GameData.MainScript.npcs[1]]\n"
                 "call GameData.MainScript.GetKills \"[GameData.MainScript.npcs[2], Vork]\"\n"
                 "call GameData.MainScript.GetKills []\n"
                 "scene\n"
                 "call GameData.MainScript.GetKills [GameData.MainScript.npcs[0], Nobody]\n",
             {"--scene", "GameScene"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "scene => GameScene\n");
  EXPECT_NE(run.err.find("vork: script line 10: unknown object \"Nobody\" in "), std::string::npos)
      << run.err;
}

struct CommandLineCase {
  std::vector<std::string> arguments;
  int status;
  // May appear on either stream.
  const char* named;
};

TEST(CommandLine, UnknownFlagsAndMalformedValuesGiveTheUsageAndStatus2) {
  const CommandLineCase cases[] = {
      {{"--help"}, 0, "usage: vork"},
      {{"--bogus"}, 2, "unknown option \"--bogus\""},
      {{"--headless", "--script", "-", "--seed", "-1"}, 2, "--seed needs"},
      {{"--headless", "--script", "-", "--dt", "0"}, 2, "--dt needs"},
      {{"--headless", "--script", "-", "--dt", "abc"}, 2, "--dt needs"},
      {{"--headless", "--script", "-", "--size", "1280"}, 2, "--size needs"},
      {{"--headless", "--script"}, 2, "--script needs"},
      {{"--headless"}, 2, "--headless needs --script"},
      {{"--headless", "--script", "-", "--scene", "Moon"}, 2, "unknown scene \"Moon\""},
      {{"--headless", "--script", "/nonexistent/script"}, 2, "cannot read script"},
  };
  for (const CommandLineCase& c : cases) {
    // Several rows start with "--headless" and share this trace; the output printed on failure
    // tells them apart.
    SCOPED_TRACE(c.arguments.front() + " …");
    VorkRun run = RunVork(c.arguments);
    EXPECT_EQ(run.status, c.status);
    // Both streams are searched as one, so the same check serves the help text, which ends with
    // status 0, and the errors.
    EXPECT_NE((run.out + run.err).find(c.named), std::string::npos) << run.out << run.err;
  }
}

TEST(CommandLine, ADesktopRunWithoutADisplaySaysSoInOneLine) {
  // The list covers X11, Wayland and SDL's own choice of driver. SDL_VIDEODRIVER matters because
  // it can select a driver that needs no display, with which the run would not end in this error.
  VorkRun run = RunVork({}, "", {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
  // Counting newlines means that a usage text or a library's own message on standard error would
  // fail the test too.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

}  // namespace
}  // namespace vork::testing
