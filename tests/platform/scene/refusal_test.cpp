// A refused misuse is one log line naming who refused it: `Type on "object": …` for a
// component, `object "name": …` for an object's own state.

#include "platform/scene/refusal.h"

#include <cmath>
#include <stdexcept>

#include "platform/scene/test_scene.h"

namespace vork::test {
namespace {

// The wait puts the throw into a later frame, so the exception leaves the routine inside the frame
// loop and not inside StartRoutine. That is why its case runs frames.
Routine Throws() {
  co_await NextFrame();
  throw std::runtime_error("boom");
}

Routine WaitsNaN() {
  co_await WaitSeconds(std::nanf(""));
}

// Started on an inactive object in the table below, where the start is refused whatever the
// routine contains.
Routine Idle() {
  co_return;
}

using RefusalTest = SceneTest;

TEST_F(RefusalTest, EveryRefusalNamesTheTypeAndTheObject) {
  Recorder& probe = Add("Probe");
  SceneObject& crate = scene().CreateObject("Crate");
  // Lid hangs below Crate, so making Lid the parent of Crate would close a loop.
  SceneObject& lid = scene().CreateObject("Lid", &crate);
  // A component of its own, because its object must be inactive for the refused start while Probe
  // stays active for the other cases.
  Recorder& asleep = Add("Asleep");
  asleep.object().SetActive(false);
  const float nan = std::nanf("");
  struct Case {
    const char* what;
    std::function<void()> misuse;
    int frames;  // run after the misuse, for what is refused in the frame loop
    const char* logged;
  };
  // Most misuses are refused within the call and need no frame. The routine that throws is refused
  // only when the frame loop resumes it.
  const Case cases[] = {
      {"by hand", [&] { Refuse(probe, "no such thing"); }, 0,
       "Recorder on \"Probe\": no such thing"},
      {"an object by hand", [&] { Refuse(crate, "no such thing"); }, 0,
       "object \"Crate\": no such thing"},
      {"a layer out of range", [&] { crate.SetLayer(32); }, 0,
       "object \"Crate\": layer 32 refused (0 to 31)"},
      {"a loop of parents", [&] { crate.SetParent(&lid); }, 0,
       "object \"Crate\": cannot become a child of its own descendant"},
      {"a position", [&] { crate.SetLocalPosition({nan, 0, 0}); }, 0,
       "object \"Crate\": non-finite position refused"},
      {"a rotation", [&] { crate.SetLocalRotation({0, nan, 0, 1}); }, 0,
       "object \"Crate\": non-finite rotation refused"},
      {"a scale", [&] { crate.SetLocalScale({1, 1, nan}); }, 0,
       "object \"Crate\": non-finite scale refused"},
      {"a delayed call", [&] { probe.Invoke("Nothing", 1); }, 0,
       "Recorder on \"Probe\": delayed call refused: no operation \"Nothing\" without arguments"},
      {"a routine on an inactive object", [&] { asleep.StartRoutine(Idle()); }, 0,
       "Recorder on \"Asleep\": routine not started: the object is inactive or destroyed"},
      {"a routine that throws", [&] { probe.StartRoutine(Throws()); }, 2,
       "Recorder on \"Probe\": routine failed: boom"},
      {"a wait of NaN", [&] { probe.StartRoutine(WaitsNaN()); }, 1,
       "Recorder on \"Probe\": a routine's wait of NaN seconds is taken as 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The log is emptied for each case, so a line left by one misuse cannot satisfy or spoil the
    // next.
    ClearErrorLog();
    c.misuse();
    Step(c.frames);
    // Comparing the whole list asks for exactly one line with exactly this text; a second line
    // logged during the frames would fail too.
    EXPECT_EQ(ErrorLogLines(), Strings{c.logged});
  }
}

}  // namespace
}  // namespace vork::test
