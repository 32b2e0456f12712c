// The automation script through the real binary: what a test or the bot sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "e2e/run_vork.h"

namespace vork::testing {
namespace {

class Automation : public ::testing::Test {
 protected:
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
  const char* what;
  const char* script;
  const char* expected;
};

TEST_F(Automation, QueriesPrintTheLineAsWrittenAndTheValue) {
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

TEST_F(Automation, AMalformedLineStopsTheScriptBeforeAnythingRuns) {
  VorkRun bad = TestScene("store set int Early 1\nframes 1\nframes x\n");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("script line 3"), std::string::npos) << bad.err;
  VorkRun check = TestScene("store int Early");
  EXPECT_EQ(check.out, "store int Early => 0\n");
}

TEST_F(Automation, TheStoreOutlivesTheRun) {
  ASSERT_EQ(TestScene("store set int TopScore1 12\nstore set float VolumeT 0.25\n").status, 0);
  VorkRun next = Script("store int TopScore1\nstore float VolumeT\n");
  EXPECT_EQ(next.out, "store int TopScore1 => 12\nstore float VolumeT => 0.25\n");
}

TEST_F(Automation, TheSeedDecidesTheDraws) {
  const std::string script = "call Probe.Probe.Roll 8\nget Probe.Probe.rolls\n";
  VorkRun first = Script(script, {"--scene", "TestScene", "--seed", "42"});
  VorkRun again = Script(script, {"--scene", "TestScene", "--seed", "42"});
  VorkRun other = Script(script, {"--scene", "TestScene", "--seed", "43"});
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, again.out);
  EXPECT_NE(first.out, other.out);
}

TEST_F(Automation, TheLoadingSceneSwapsInTheGameSceneInTheBackground) {
  VorkRun run = Script("scene\nframes 30\nscene\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "scene => Loading\nscene => GameScene\n");
}

TEST_F(Automation, AScriptFileWorksLikeStandardInput) {
  const std::string path = folder_.File("script.txt");
  {
    std::ofstream file(path);
    file << "# a comment line\n\nget Probe.Probe.text\n";
  }
  VorkRun run = RunVork({"--headless", "--script", path, "--scene", "TestScene", "--store",
                         folder_.File("store.db")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "get Probe.Probe.text => ready\n");
}

struct CommandLineCase {
  std::vector<std::string> arguments;
  int status;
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
    SCOPED_TRACE(c.arguments.front() + " …");
    VorkRun run = RunVork(c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE((run.out + run.err).find(c.named), std::string::npos) << run.out << run.err;
  }
}

TEST(CommandLine, ADesktopRunWithoutADisplaySaysSoInOneLine) {
  VorkRun run = RunVork({}, "", {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

}  // namespace
}  // namespace vork::testing
