// The test scene's probe: its counters keep counting at the ends of their 32-bit range.
#include "content/test_scene/probe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// GoogleTest builds a new fixture for each test, so each test gets its own engine with the scene
// loaded and one frame already run.
class ProbeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_.scenes().Register(2, "TestScene", BuildTestScene);
    engine_.scenes().LoadNow(2);
    Step();  // The start step, which zeroes the ticks.
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_.Frame(1.0 / 60);
  }
  // Looked up afresh on each call and dereferenced unchecked, so the scene must be loaded and hold
  // an object "Probe" with this component.
  Probe& probe() { return *engine_.scene().Find("Probe")->GetComponent<Probe>(); }

  Engine engine_;
};

// Each counter, and what makes it count once (within a second of frames).
struct Counter {
  const char* name;
  // A pointer to member lets one loop set and read whichever counter the row names.
  std::int32_t Probe::*field;
  void (*count_once)(Engine& engine, Probe& probe);
};

const Counter kCounters[] = {
    {"ticks", &Probe::ticks, [](Engine&, Probe&) {}},
    {"keyPresses", &Probe::keyPresses,
     [](Engine& engine, Probe&) { engine.input().FeedPress("q"); }},
    {"delayedCalls", &Probe::delayedCalls, [](Engine&, Probe& probe) { probe.TickLater(0.1f); }},
    {"routineSteps", &Probe::routineSteps,
     [](Engine&, Probe& probe) { probe.StartRoutine(probe.CountHalfSeconds()); }},
};

TEST_F(ProbeTest, CountersWrapAroundAtTheEndOfTheirRange) {
  for (const Counter& counter : kCounters) {
    SCOPED_TRACE(counter.name);
    // The first pair crosses the end of the range, the second crosses from negative to zero.
    for (const auto& [from, to] : {std::pair{kMax, kMin}, std::pair{-1, 0}}) {
      // Ends a routine left from the previous round, so that only the one started below can add
      // steps.
      probe().StopAllRoutines();
      probe().*counter.field = from;
      counter.count_once(engine_, probe());
      // Ticks count every frame; the others once in these 40 frames (0.67 s).
      const int frames = counter.field == &Probe::ticks ? 1 : 40;
      const std::int32_t before_ticks = probe().ticks;
      Step(frames);
      EXPECT_EQ(probe().*counter.field, to);
      if (counter.field != &Probe::ticks) {
        // Ticks come first in the table and end at 0, so over the six later rounds before_ticks
        // runs 0, 40, up to 200 and the sum stays small.
        EXPECT_EQ(probe().ticks, static_cast<std::int32_t>(before_ticks + frames));
      }
    }
  }
}

TEST_F(ProbeTest, AskingForMoreCratesOrRollsThanAtOnceDoesNothingAndSaysSo) {
  ClearErrorLog();
  // 10000 is the largest count accepted, so neither call may log anything.
  probe().SpawnCrates(10000);
  probe().Roll(10000);
  EXPECT_EQ(probe().crates.size(), 10000u);
  EXPECT_EQ(probe().rolls.size(), 10000u);
  EXPECT_TRUE(ErrorLogLines().empty());

  // One request far over the limit and one just over it: both are refused whole.
  probe().SpawnCrates(kMax);
  probe().Roll(10001);
  EXPECT_EQ(probe().crates.size(), 10000u);
  EXPECT_EQ(probe().rolls.size(), 10000u);
  // The whole log is compared: one line for each refused call, in call order, giving the count
  // asked for.
  EXPECT_EQ(ErrorLogLines(),
            (std::vector<std::string>{
                "Probe: SpawnCrates 2147483647: at most 10000 at once; nothing done",
                "Probe: Roll 10001: at most 10000 at once; nothing done"}));
}

}  // namespace
}  // namespace vork
