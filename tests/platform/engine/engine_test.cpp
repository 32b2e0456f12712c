// The frame loop: the order of its steps and the fixed physics steps.

#include "platform/engine/engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/scene/test_scene.h"

namespace vork::test {
namespace {

// Counts the fixed steps of each frame and logs the service steps.
class StepCounter : public SceneService {
 public:
  explicit StepCounter(Scene& scene) : scene_(scene) {}
  void FixedStep(float dt) override {
    ++steps_this_frame;
    last_dt = dt;
    if (log) Record("Fixed@" + std::to_string(scene_.engine().time().frameCount()));
  }
  void LateStep(float dt) override {
    late_dt = dt;
    if (log) Record("Late@" + std::to_string(scene_.engine().time().frameCount()));
  }
  void SceneBuilt() override { Record("SceneBuilt"); }

  int steps_this_frame = 0;
  float last_dt = 0, late_dt = -1;
  bool log = false;

 private:
  Scene& scene_;
};

class EngineTest : public SceneTest {};

Routine NoteNextFrame(Recorder* self) {
  co_await NextFrame();
  self->Note("Routine");
}

TEST_F(EngineTest, FrameStepsRunInOrder) {
  Load([](Scene& scene) {
    scene.Service<StepCounter>().log = true;
    scene.CreateObject("P").AddComponent<Recorder>("P");
  });
  EXPECT_EQ(CallLog(), (Strings{At("P", "Created", 0), "SceneBuilt"}));
  Recorder& probe = *scene().Find("P")->GetComponent<Recorder>();
  probe.StartRoutine(NoteNextFrame(&probe));
  probe.Invoke("Ping", 0);
  scene().Destroy(probe.object());
  engine().Frame(0.02);  // one fixed step
  EXPECT_EQ(CallLog(), (Strings{At("P", "Created", 0), "SceneBuilt", At("P", "Start", 1), "Fixed@1",
                                At("P", "Update", 1), At("P", "Ping", 1), At("P", "Routine", 1),
                                "Late@1", At("P", "OnDestroy", 1)}));
  EXPECT_FLOAT_EQ(scene().Service<StepCounter>().late_dt, 0.02f);
}

TEST_F(EngineTest, FixedStepsPerFrameAccumulateGameTime) {
  struct Case {
    const char* name;
    double real;  // (s) per frame
    float scale;
    std::vector<int> pattern;  // steps in the first frames, repeating; empty: not pinned
  };
  const Case cases[] = {
      {"60 fps", 1.0 / 60, 1, {0, 1, 1, 1, 1, 1}},  // 5 steps every 6 frames
      {"50 fps", 0.02, 1, {1}},
      {"20 fps", 0.05, 1, {2, 3}},
      {"30 fps", 1.0 / 30, 1, {1, 2, 2}},
      {"60 fps at double speed", 1.0 / 60, 2, {1, 2, 2}},
      {"60 fps at half speed", 1.0 / 60, 0.5f, {0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1}},
      {"paused", 1.0 / 60, 0, {0}},
      {"long frames, capped at 1/3 s", 1.0, 1, {16, 17, 17}},
      {"144 fps", 1.0 / 144, 1, {}},
      {"75 fps at quarter speed", 1.0 / 75, 0.25f, {}},
  };
  constexpr int kFrames = 576;  // long enough for rounding to build up
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;  // a fresh one: nothing owed from an earlier case
    engine.scenes().Register(0, "Steps", [](Scene& scene) { scene.Service<StepCounter>(); });
    engine.scenes().LoadNow(0);
    engine.time().SetTimeScale(c.scale);
    StepCounter& counter = engine.scene().Service<StepCounter>();
    const double game_dt = std::min(c.real, 1.0 / 3) * static_cast<double>(c.scale);
    std::vector<int> seen, expected;
    int total = 0;
    for (int frame = 1; frame <= kFrames; ++frame) {
      counter.steps_this_frame = 0;
      engine.Frame(c.real);
      seen.push_back(counter.steps_this_frame);
      total += counter.steps_this_frame;
      // Every step that fits in the game time so far has run, and no more.
      const int due = static_cast<int>(std::floor(frame * game_dt / 0.02 + 1e-6));
      if (total != due) {
        ADD_FAILURE() << "after frame " << frame << ": " << total << " steps, " << due << " due";
        break;
      }
      if (!c.pattern.empty()) {
        expected.push_back(c.pattern[static_cast<std::size_t>(frame - 1) % c.pattern.size()]);
      }
    }
    if (!c.pattern.empty()) {
      seen.resize(expected.size());
      EXPECT_EQ(seen, expected);
    }
    if (c.scale > 0) {
      EXPECT_FLOAT_EQ(counter.last_dt, 0.02f);
    }
  }
}

TEST_F(EngineTest, SlowFramesDoNotSnowball) {
  // At double speed a capped frame holds 0.67 s of game time, more than the 17 steps a frame
  // may run; what is left over is dropped rather than owed to later frames.
  StepCounter& counter = scene().Service<StepCounter>();
  engine().time().SetTimeScale(2);
  std::vector<int> seen;
  for (int frame = 0; frame < 5; ++frame) {
    counter.steps_this_frame = 0;
    engine().Frame(1.0);
    seen.push_back(counter.steps_this_frame);
  }
  engine().time().SetTimeScale(1);
  for (int frame = 0; frame < 6; ++frame) {
    counter.steps_this_frame = 0;
    engine().Frame(1.0 / 60);
    seen.push_back(counter.steps_this_frame);
  }
  EXPECT_EQ(seen, (std::vector<int>{17, 17, 17, 17, 17, 0, 1, 1, 1, 1, 1}));
}

}  // namespace
}  // namespace vork::test
