// Timed routines and delayed calls: when they resume, what stops them, in which order.

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "test_scene.h"

namespace vork::test {
namespace {

class RoutineTest : public SceneTest {};

// The text is taken by value because parameters are copied into the coroutine, which outlives the
// call. A reference to the caller's temporary string would dangle after the wait. The first note
// is written when the routine starts, the second when the wait is over.
Routine WaitGame(Recorder* self, float seconds, std::string what) {
  self->Note(what + "Began");
  co_await WaitSeconds(seconds);
  self->Note(what);
}

// Notes nothing before its wait, so one entry in the log means that the wait has ended.
Routine WaitReal(Recorder* self, float seconds, std::string what) {
  co_await WaitRealSeconds(seconds);
  self->Note(what);
}

Routine WaitRealNamed(Recorder* self, float seconds, std::string what) {
  co_await WaitRealSeconds(seconds);
  self->Note(what);
}

// Leaves one "Began" when started, then one "Tick" in each of the given number of following
// frames.
Routine EveryFrame(Recorder* self, int frames) {
  self->Note("Began");
  for (int i = 0; i < frames; ++i) {
    co_await NextFrame();
    self->Note("Tick");
  }
}

TEST_F(RoutineTest, GameSecondWaitResumesInTheFirstFrameWithEnoughTime) {
  struct Case {
    float seconds;
    int frames;  // frames after the one it began in
  };
  // A frame lasts 1/60 s, so the count is the wait times 60, rounded up: 0.02 s is 1.2 frames and
  // takes 2. Waits such as 0.1 s fill a whole number of frames, 6, and rounding errors in the
  // summed time must not add a seventh.
  for (const Case& c :
       {Case{1.0f / 60, 1}, Case{0.02f, 2}, Case{0.05f, 3}, Case{0.1f, 6}, Case{0.5f, 30}}) {
    SCOPED_TRACE(c.seconds);
    CallLog().clear();
    Recorder& probe = Add("R");
    probe.on_update = [s = c.seconds](Recorder& self) {
      // Update runs in each frame, so the count of updates limits this to a single start.
      if (self.updates == 1) self.StartRoutine(WaitGame(&self, s, "Done"));
    };
    // The component gets its first update in the next frame, and that is where the routine begins.
    const std::uint64_t began = frame() + 1;
    Step(c.frames + 2);
    // The filter is a prefix, so "R.Done" finds both the "DoneBegan" and the "Done" entry.
    EXPECT_EQ(LogOf("R.Done"),
              Strings({At("R", "DoneBegan", began), At("R", "Done", began + c.frames)}));
    scene().DestroyNow(probe.object());
  }
}

TEST_F(RoutineTest, WaitOfFiftyMillisecondsResumesInTheThirdFrameWhereverItBegan) {
  struct Case {
    const char* name;
    int begin_frame;  // frame whose step starts it; 0: between frames, before frame 1
    bool from_start;
  };
  // The frame in which a wait begins does not count towards it. A wait begun in Start of frame 1
  // and one begun in Update of frame 1 both end in frame 4.
  for (const Case& c : {Case{"between frames", 0, false}, Case{"in Start", 1, true},
                        Case{"in Update", 1, false}, Case{"in a later Update", 5, false}}) {
    SCOPED_TRACE(c.name);
    Load([](Scene&) {});
    CallLog().clear();
    const std::uint64_t base = frame();
    Recorder& probe = Add("R");
    auto begin = [](Recorder& self) { self.StartRoutine(WaitGame(&self, 0.05f, "Fade")); };
    if (c.begin_frame == 0) {
      begin(probe);
    } else if (c.from_start) {
      probe.on_start = begin;
    } else {
      probe.on_update = [&, begin](Recorder& self) {
        if (frame() == base + c.begin_frame) begin(self);
      };
    }
    Step(c.begin_frame + 5);
    EXPECT_EQ(LogOf("R.Fade"), Strings({At("R", "FadeBegan", base + c.begin_frame),
                                        At("R", "Fade", base + c.begin_frame + 3)}));
  }
}

TEST_F(RoutineTest, NextFrameResumesInTheFollowingFrame) {
  struct Case {
    const char* name;
    int begin_frame;  // 0: between frames
    bool from_start;
  };
  // A routine begun in Start or Update must not be resumed later in that same frame, although due
  // routines run after the updates.
  for (const Case& c :
       {Case{"between frames", 0, false}, Case{"in Start", 1, true}, Case{"in Update", 2, false}}) {
    SCOPED_TRACE(c.name);
    Load([](Scene&) {});
    CallLog().clear();
    const std::uint64_t base = frame();
    Recorder& probe = Add("R");
    auto begin = [](Recorder& self) { self.StartRoutine(EveryFrame(&self, 3)); };
    if (c.begin_frame == 0) {
      begin(probe);
    } else if (c.from_start) {
      probe.on_start = begin;
    } else {
      probe.on_update = [&, begin](Recorder& self) {
        if (frame() == base + c.begin_frame) begin(self);
      };
    }
    Step(c.begin_frame + 5);
    const std::uint64_t b = base + c.begin_frame;
    EXPECT_EQ(LogOf("R.Began"), Strings({At("R", "Began", b)}));
    EXPECT_EQ(LogOf("R.Tick"),
              Strings({At("R", "Tick", b + 1), At("R", "Tick", b + 2), At("R", "Tick", b + 3)}));
  }
}

TEST_F(RoutineTest, TimeScaleZeroFreezesGameTimeButNotRealTime) {
  Recorder& probe = Add("P");
  probe.StartRoutine(WaitGame(&probe, 0.05f, "Game"));
  probe.StartRoutine(WaitReal(&probe, 0.05f, "Real"));
  probe.Invoke("Ping", 0.05f);
  // Set after the waits have begun, so waits already under way have to follow the change of scale.
  engine().time().SetTimeScale(0);
  Step(10);
  EXPECT_EQ(engine().time().deltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(engine().time().unscaledDeltaTime(), 1.0f / 60);
  EXPECT_EQ(LogOf("P.Game"), Strings({At("P", "GameBegan", 0)}));
  // Real time goes on, and 3 / 60 s completes the 0.05 s in frame 3.
  EXPECT_EQ(LogOf("P.Real"), Strings({At("P", "Real", 3)}));
  EXPECT_TRUE(LogOf("P.Ping").empty());

  engine().time().SetTimeScale(1);
  // The ten frozen frames added no game time, so the full 0.05 s is still to come: frames 11, 12
  // and 13.
  Step(3);
  EXPECT_EQ(LogOf("P.Game"), Strings({At("P", "GameBegan", 0), At("P", "Game", 13)}));
  EXPECT_EQ(LogOf("P.Ping"), Strings({At("P", "Ping", 13)}));
}

TEST_F(RoutineTest, HalfTimeScaleDoublesTheFramesOfAGameWait) {
  Recorder& probe = Add("P");
  engine().time().SetTimeScale(0.5f);
  probe.StartRoutine(WaitGame(&probe, 0.05f, "Game"));
  probe.StartRoutine(WaitReal(&probe, 0.05f, "Real"));
  // At half scale a frame adds 1/120 s of game time, so 0.05 s takes 6 frames, while the real-time
  // wait still takes 3.
  Step(7);
  EXPECT_EQ(LogOf("P.Game"), Strings({At("P", "GameBegan", 0), At("P", "Game", 6)}));
  EXPECT_EQ(LogOf("P.Real"), Strings({At("P", "Real", 3)}));
}

TEST_F(RoutineTest, StopAllRoutinesAndDeactivationEndThem) {
  struct Case {
    const char* name;
    void (*stop)(Recorder&);
  };
  const Case cases[] = {
      {"StopAllRoutines", [](Recorder& p) { p.StopAllRoutines(); }},
      {"SetActive(false)", [](Recorder& p) { p.object().SetActive(false); }},
      {"parent SetActive(false)", [](Recorder& p) { p.object().parent()->SetActive(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load([](Scene&) {});
    CallLog().clear();
    SceneObject& parent = scene().CreateObject("Parent");
    Recorder& probe = Add("P", &parent);
    Recorder& other = Add("O");
    probe.StartRoutine(WaitGame(&probe, 0.05f, "Game"));
    probe.StartRoutine(EveryFrame(&probe, 100));
    other.StartRoutine(EveryFrame(&other, 100));
    // One frame gives each EveryFrame routine a tick and leaves the 0.05 s wait unfinished, so
    // both of P's routines are waiting when they are stopped.
    Step(1);
    c.stop(probe);
    // Checked before the next frame: both routines of P are gone at once and the one on O is left.
    EXPECT_EQ(scene().scheduler().live_routines(), 1u);
    // Coming back does not bring them back.
    probe.object().SetActive(true);
    parent.SetActive(true);
    Step(5);
    // Six frames have run in this case, so the start lies at frame() - 6 and the single tick
    // before the stop at frame() - 5. O ticked in all six.
    EXPECT_EQ(LogOf("P.Game"), Strings({At("P", "GameBegan", frame() - 6)}));
    EXPECT_EQ(LogOf("P.Tick"), Strings({At("P", "Tick", frame() - 5)}));
    EXPECT_EQ(LogOf("O.Tick").size(), 6u);
  }
}

TEST_F(RoutineTest, RoutineOnInactiveObjectIsRefusedWithALogLine) {
  Recorder& probe = Add("P");
  probe.object().SetActive(false);
  probe.StartRoutine(EveryFrame(&probe, 3));
  EXPECT_EQ(ErrorLogLines().size(), 1u);
  EXPECT_EQ(scene().scheduler().live_routines(), 0u);
  // Calling the coroutine function only builds the routine. Its body waits for StartRoutine, so a
  // refused one has not run even its first line.
  EXPECT_TRUE(LogOf("P.Began").empty());
}

Routine StopSelfThenWait(Recorder* self, bool deactivate) {
  self->Note("BeforeStop");
  co_await NextFrame();
  // The routine stops itself while its own code is running. Its frame has to stay alive until it
  // reaches the next wait, because destroying it here would pull self and the other parameters
  // from under the lines below.
  if (deactivate) {
    self->object().SetActive(false);
  } else {
    self->StopAllRoutines();
  }
  self->Note("AfterStop");  // runs on to its next wait
  co_await NextFrame();
  self->Note("Never");
}

TEST_F(RoutineTest, RoutineStoppingItsOwnComponentEndsCleanly) {
  struct Case {
    const char* name;
    bool deactivate;
  };
  for (const Case& c : {Case{"StopAllRoutines", false}, Case{"SetActive(false)", true}}) {
    SCOPED_TRACE(c.name);
    Load([](Scene&) {});
    CallLog().clear();
    const std::uint64_t base = frame();
    Recorder& probe = Add("P");
    probe.StartRoutine(WaitGame(&probe, 0.5f, "Sibling"));
    probe.StartRoutine(StopSelfThenWait(&probe, c.deactivate));
    EXPECT_EQ(scene().scheduler().live_routines(), 2u);
    // The sibling's 0.5 s would end after 30 frames, so 40 frames without its second note show
    // that it was stopped and not merely late.
    Step(40);
    EXPECT_EQ(LogOf("P.BeforeStop"), Strings({At("P", "BeforeStop", base)}));
    EXPECT_EQ(LogOf("P.AfterStop"), Strings({At("P", "AfterStop", base + 1)}));
    EXPECT_TRUE(LogOf("P.Never").empty());
    EXPECT_EQ(LogOf("P.Sibling"), Strings({At("P", "SiblingBegan", base)}));
    EXPECT_EQ(scene().scheduler().live_routines(), 0u);
    // The component can start routines again afterwards.
    probe.object().SetActive(true);
    probe.StartRoutine(EveryFrame(&probe, 1));
    Step(1);
    // The new routine begins after frame base + 40 and ticks one frame later.
    EXPECT_EQ(LogOf("P.Tick"), Strings({At("P", "Tick", base + 41)}));
  }
}

Routine Nested(Recorder* self) {
  self->Note("Outer");
  self->StartRoutine(EveryFrame(self, 2));  // may move the scheduler's slots
  co_await NextFrame();
  self->Note("OuterDone");
}

TEST_F(RoutineTest, RoutineStartingAnotherKeepsBothRunning) {
  Recorder& probe = Add("P");
  // Twenty outer routines, each starting an inner one with two ticks, make the scheduler take in
  // new routines while it is running others: 20 "OuterDone" and 2 * 20 = 40 ticks must come out.
  for (int i = 0; i < 20; ++i) probe.StartRoutine(Nested(&probe));
  Step(3);
  EXPECT_EQ(LogOf("P.OuterDone").size(), 20u);
  EXPECT_EQ(LogOf("P.Tick").size(), 40u);
  EXPECT_EQ(scene().scheduler().live_routines(), 0u);
}

Routine NoWait(Recorder* self) {
  self->Note("Ran");
  co_return;
}

TEST_F(RoutineTest, RoutineWithoutAWaitRunsAtOnceAndEnds) {
  Recorder& probe = Add("P");
  // With nothing to wait for, the routine runs to its end inside StartRoutine and leaves nothing
  // live in the scheduler.
  probe.StartRoutine(NoWait(&probe));
  EXPECT_EQ(LogOf("P.Ran"), Strings({At("P", "Ran", 0)}));
  EXPECT_EQ(scene().scheduler().live_routines(), 0u);
}

TEST_F(RoutineTest, ABrokenWaitDoesNotHoldUpTheOthers) {
  // A wait of 0/0 seconds (a distance of zero at a speed of zero, say) must not freeze every
  // other routine behind it; it is logged and taken as no wait.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    Routine (*wait)(Recorder*, float, std::string);
  };
  for (const Case& c : {Case{"game time", &WaitGame}, Case{"real time", &WaitRealNamed}}) {
    SCOPED_TRACE(c.name);
    Load([](Scene&) {});
    CallLog().clear();
    ClearErrorLog();
    const std::uint64_t base = frame();
    Recorder& probe = Add("P");
    // The broken wait is started first, ahead of the valid one it could hold up.
    probe.StartRoutine(c.wait(&probe, nan, "NaN"));
    probe.StartRoutine(c.wait(&probe, 0.05f, "Later"));
    probe.StartRoutine(c.wait(&probe, -1, "Negative"));
    // No frame has run yet, so the NaN is noticed as the wait begins. A negative wait is taken as
    // no wait without a log line.
    EXPECT_EQ(ErrorLogLines().size(), 1u);
    Step(4);
    // The "@" ends the name in the filter and keeps out the "NaNBegan" entry that the game-time
    // routine also writes. Taken as no wait, it still resumes in the next frame and not at once.
    EXPECT_EQ(LogOf("P.NaN@"), Strings({At("P", "NaN", base + 1)}));
    EXPECT_EQ(LogOf("P.Negative@"), Strings({At("P", "Negative", base + 1)}));
    EXPECT_EQ(LogOf("P.Later@"), Strings({At("P", "Later", base + 3)}));
  }
}

Routine Throws(Recorder* self) {
  co_await NextFrame();
  self->Note("Throwing");
  throw std::runtime_error("boom");
}

TEST_F(RoutineTest, RoutineThatThrowsIsLoggedAndEnded) {
  Recorder& probe = Add("P");
  probe.StartRoutine(Throws(&probe));
  // The exception comes in the first frame. The second shows that the ended routine is not resumed
  // and that nothing more is logged.
  Step(2);
  EXPECT_EQ(LogOf("P.Throwing").size(), 1u);
  ASSERT_EQ(ErrorLogLines().size(), 1u);
  EXPECT_NE(ErrorLogLines()[0].find("boom"), std::string::npos);
  EXPECT_EQ(scene().scheduler().live_routines(), 0u);
}

TEST_F(RoutineTest, DueDelayedCallsRunBeforeRoutinesAndInSchedulingOrder) {
  Recorder& probe = Add("P");
  // All are due in frame 3 (0.04 s and 0.05 s at 60 fps), the routine scheduled first.
  probe.StartRoutine(WaitGame(&probe, 0.05f, "First"));
  probe.Invoke("Pong", 0.05f);
  probe.Invoke("Ping", 0.04f);
  probe.StartRoutine(WaitGame(&probe, 0.04f, "Second"));
  Step(3);
  // Within frame 3 the update comes first, then the delayed calls, then the routines. Pong was
  // scheduled before Ping and runs first although its delay is longer, and First precedes Second
  // in the same way.
  EXPECT_EQ(CallLog(),
            Strings({At("P", "Created", 0), At("P", "FirstBegan", 0), At("P", "SecondBegan", 0),
                     At("P", "Start", 1), At("P", "Update", 1), At("P", "Update", 2),
                     At("P", "Update", 3), At("P", "Pong", 3), At("P", "Ping", 3),
                     At("P", "First", 3), At("P", "Second", 3)}));
}

TEST_F(RoutineTest, DelayedCallTiming) {
  struct Case {
    float seconds;
    int frame;
  };
  // Delays of zero and below run in the next frame, never inside Invoke. Otherwise the delay is
  // rounded up to whole frames, as for a routine's wait: 0.02 s takes 2.
  for (const Case& c :
       {Case{0, 1}, Case{1.0f / 60, 1}, Case{0.02f, 2}, Case{0.05f, 3}, Case{-1, 1}}) {
    SCOPED_TRACE(c.seconds);
    Load([](Scene&) {});
    CallLog().clear();
    Recorder& probe = Add("P");
    const std::uint64_t base = frame();
    probe.Invoke("Ping", c.seconds);
    Step(4);
    EXPECT_EQ(LogOf("P.Ping"), Strings({At("P", "Ping", base + c.frame)}));
  }
}

TEST_F(RoutineTest, DelayedCallStillRunsOnADisabledComponent) {
  Recorder& probe = Add("P");
  // Disabling stops the component's updates but leaves its delayed calls pending.
  probe.SetEnabled(false);
  probe.Invoke("Ping", 0.02f);
  Step(2);
  EXPECT_EQ(LogOf("P.Ping"), Strings({At("P", "Ping", 2)}));
}

TEST_F(RoutineTest, UnknownDelayedCallIsLoggedAndIgnored) {
  Recorder& probe = Add("P");
  probe.Invoke("NoSuchOperation", 0.02f);
  // The name is looked up when Invoke is called, not when the delay has passed, so the line is
  // there before any frame runs and no call is queued.
  EXPECT_EQ(ErrorLogLines().size(), 1u);
  EXPECT_EQ(scene().scheduler().pending_calls(), 0u);
  Step(3);
}

}  // namespace
}  // namespace vork::test
