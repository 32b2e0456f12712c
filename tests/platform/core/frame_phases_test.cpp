// The phase accounting that benchmarks read: nested marks charge the innermost phase, the
// phases add up to the time between Enable and Take, and marks do nothing where it is off.

#include "platform/core/frame_phases.h"

#include <gtest/gtest.h>

#include <chrono>
#include <numeric>
#include <thread>

namespace vork {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kBusy = 0.002;  // (s) spent in each mark, at the least

void SpendAtLeast(double seconds) {
  const Clock::time_point until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(seconds));
  while (Clock::now() < until) {
  }
}

double Spent(const FramePhases::Seconds& spent, FramePhase phase) {
  return spent[static_cast<std::size_t>(phase)];
}

double Sum(const FramePhases::Seconds& spent) {
  return std::accumulate(spent.begin(), spent.end(), 0.0);
}

TEST(FramePhasesTest, NestedMarksChargeTheInnermostAndThePhasesAddUpToTheTimeTaken) {
  const Clock::time_point before = Clock::now();
  FramePhases::Enable(true);
  {
    PhaseMark behaviour(FramePhase::kBehaviour);
    SpendAtLeast(kBusy);
    {
      PhaseMark sensing(FramePhase::kSensing);
      SpendAtLeast(kBusy);
    }
    SpendAtLeast(kBusy);
  }
  SpendAtLeast(kBusy);  // in no mark
  const FramePhases::Seconds spent = FramePhases::Take();
  const double taken = std::chrono::duration<double>(Clock::now() - before).count();
  FramePhases::Enable(false);

  EXPECT_GE(Spent(spent, FramePhase::kBehaviour), 2 * kBusy);
  EXPECT_GE(Spent(spent, FramePhase::kSensing), kBusy);
  EXPECT_GE(Spent(spent, FramePhase::kOther), kBusy);
  EXPECT_EQ(Spent(spent, FramePhase::kAudio), 0);
  // Time charged twice, to a mark and to the one round it, would make more than was taken.
  EXPECT_LE(Sum(spent), taken);

  // Take starts over.
  FramePhases::Enable(true);
  const FramePhases::Seconds again = FramePhases::Take();
  FramePhases::Enable(false);
  EXPECT_LT(Sum(again), kBusy);
}

TEST(FramePhasesTest, MarksCountNothingWhileOffOrOnAnotherThread) {
  {
    PhaseMark off(FramePhase::kPhysics);
    SpendAtLeast(kBusy);
  }
  FramePhases::Enable(true);
  std::thread elsewhere([] {
    PhaseMark audio(FramePhase::kAudio);
    SpendAtLeast(kBusy);
  });
  elsewhere.join();
  const FramePhases::Seconds spent = FramePhases::Take();
  FramePhases::Enable(false);
  EXPECT_EQ(Spent(spent, FramePhase::kPhysics), 0);
  EXPECT_EQ(Spent(spent, FramePhase::kAudio), 0) << "another thread's mark";
  EXPECT_GE(Spent(spent, FramePhase::kOther), kBusy) << "the wait for the thread";
}

TEST(FramePhasesTest, EveryPhaseHasAName) {
  EXPECT_STREQ(PhaseName(FramePhase::kBehaviour), "behaviour");
  EXPECT_STREQ(PhaseName(FramePhase::kSensing), "sensing");
  EXPECT_STREQ(PhaseName(FramePhase::kCrowd), "crowd");
  EXPECT_STREQ(PhaseName(FramePhase::kPhysics), "physics");
  EXPECT_STREQ(PhaseName(FramePhase::kAnimation), "animation");
  EXPECT_STREQ(PhaseName(FramePhase::kAudio), "audio");
  EXPECT_STREQ(PhaseName(FramePhase::kOther), "other");
}

}  // namespace
}  // namespace vork
