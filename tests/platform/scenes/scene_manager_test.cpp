// Registering, loading and swapping scenes.

#include "platform/scenes/scene_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "platform/scene/test_scene.h"

namespace vork::test {
namespace {

// Checks that a requested scene replaces the current one only as a frame ends, and that nothing of
// the old scene runs after that. Recorders write their life steps with frame numbers into the
// shared log, so the tests can tell exactly in which frame a swap fell. Direct loads, refused
// loads and loads built on another thread go through the same engine, stepped by hand. The
// background test holds its builder at a gate, so that it can look at the states before, during
// and after the build.
class SceneManagerTest : public SceneTest {
 protected:
  // The base fixture has already loaded scene 0. This one is only registered, so no "W" entry
  // appears in the log until a test loads it.
  SceneManagerTest() {
    engine().scenes().Register(1, "Other", [](Scene& scene) {
      scene.CreateObject("Welcome").AddComponent<Recorder>("W");
    });
  }
};

// Has no end of its own, so its ticks stop only when the scene drops it. Started before frame 1,
// it first ticks in frame 1.
Routine TickForever(Recorder* self) {
  for (;;) {
    co_await NextFrame();
    self->Note("Tick");
  }
}

// Its frame outlives nothing it points at: when the routine is dropped with its scene, the
// guard writes to the component that owns it.
struct Guard {
  Recorder* owner;
  // Runs when the suspended routine is destroyed. If the component were freed first, this would
  // write through a dangling pointer.
  ~Guard() { owner->speed = -1; }
};

// Ten seconds are 600 frames, far more than the test steps, so the routine is still waiting when
// its scene goes.
Routine GuardedWait(Recorder* self) {
  Guard guard{self};
  co_await WaitSeconds(10);
  self->Note("Never");
}

// Notes the thread its creation step runs on.
class ThreadRecorder : public Component {
  VORK_COMPONENT(ThreadRecorder)

 public:
  static void Describe(TypeBuilder<ThreadRecorder>&) {}
  // Static, so the test can read it without a reference to the component. Until Created runs it
  // holds an id that matches no thread.
  static inline std::thread::id created_on;

 protected:
  void Created() override { created_on = std::this_thread::get_id(); }
};

TEST_F(SceneManagerTest, NamesAndIndices) {
  // Index 2 is left out: names() must list three scenes without a gap entry.
  engine().scenes().Register(3, "Third", nullptr);
  EXPECT_EQ(engine().scenes().names(), (Strings{"Test", "Other", "Third"}));
  EXPECT_EQ(engine().scenes().IndexOf("Other"), 1);
  EXPECT_EQ(engine().scenes().IndexOf("Nope"), -1);
  EXPECT_EQ(scene().name(), "Test");
  EXPECT_EQ(scene().index(), 0);
}

TEST_F(SceneManagerTest, LoadSwapsAtTheEndOfTheFrameAndDiscardsTheOldScene) {
  Recorder& old = Add("A");
  Recorder& after = Add("B");
  ObjectRef old_ref = &old.object();
  old.StartRoutine(TickForever(&old));
  old.StartRoutine(GuardedWait(&old));
  // Due around frame 6, so this call and the delayed Destroy below are both still pending when the
  // scene is swapped in frame 2.
  old.Invoke("Ping", 0.1f);
  after.Invoke("Ping", 1.0f / 60 + 0.02f);  // due in frame 3, after the swap
  scene().Destroy(after.object(), 0.1f);
  engine().store().SetInt("best", 12);
  SettingsStore* store = &engine().store();
  bool accepted = false;
  old.on_update = [&](Recorder& self) {
    if (self.engine().time().frameCount() != 2) return;
    accepted = self.engine().scenes().Load("Other");
    EXPECT_EQ(self.engine().scene().name(), "Test");  // not yet
  };
  // The hook asks for the load in frame 2. After this line `old` and `after` refer to destroyed
  // components; only old_ref and the log may still be used.
  Step(2);
  EXPECT_TRUE(accepted);
  EXPECT_EQ(scene().name(), "Other");
  EXPECT_EQ(scene().index(), 1);
  EXPECT_FALSE(old_ref);
  EXPECT_EQ(scene().Find("A"), nullptr);
  EXPECT_NE(scene().Find("Welcome"), nullptr);
  EXPECT_EQ(scene().object_count(), 1u);
  EXPECT_EQ(scene().scheduler().live_routines(), 0u);
  EXPECT_EQ(scene().scheduler().pending_calls(), 0u);
  // The rest of frame 2 ran in the old scene; the new one was created as it ended.
  EXPECT_EQ(LogOf("B.Update"), (Strings{At("B", "Update", 1), At("B", "Update", 2)}));
  // Created runs during the swap, still in frame 2, while Start waits for the new scene's first
  // full frame, 3.
  EXPECT_EQ(LogOf("W."), (Strings{At("W", "Created", 2)}));
  // Runs on to frame 12, past the 0.1 s delays, so a call left over from the old scene would have
  // shown up by now.
  Step(10);
  EXPECT_EQ(LogOf("A.Tick"), (Strings{At("A", "Tick", 1), At("A", "Tick", 2)}));
  EXPECT_TRUE(LogOf("A.Never").empty());
  EXPECT_TRUE(LogOf("A.Ping").empty());
  EXPECT_TRUE(LogOf("B.Ping").empty());
  EXPECT_EQ(LogOf("W."),
            (Strings{At("W", "Created", 2), At("W", "Start", 3), At("W", "Update", 3),
                     At("W", "Update", 4), At("W", "Update", 5), At("W", "Update", 6),
                     At("W", "Update", 7), At("W", "Update", 8), At("W", "Update", 9),
                     At("W", "Update", 10), At("W", "Update", 11), At("W", "Update", 12)}));
  // Only the settings store survives.
  EXPECT_EQ(&engine().store(), store);
  EXPECT_EQ(engine().store().GetInt("best"), 12);
}

TEST_F(SceneManagerTest, LoadByIndexAndReloadOfTheSameScene) {
  Add("A");
  // The builder of "Test" creates nothing, so "A", added by hand, disappears only if the scene is
  // really built anew.
  EXPECT_TRUE(engine().scenes().Load(0));
  Step(1);
  EXPECT_EQ(scene().name(), "Test");
  EXPECT_EQ(scene().Find("A"), nullptr);
  EXPECT_TRUE(engine().scenes().Load(1));
  Step(1);
  EXPECT_EQ(scene().name(), "Other");
}

TEST_F(SceneManagerTest, UnknownScenesAreLoggedAndRefused) {
  Add("A");
  struct Case {
    const char* name;
    std::function<bool()> load;  // true when refused
  };
  const Case cases[] = {
      {"Load by name", [&] { return !engine().scenes().Load("Nope"); }},
      {"Load by index", [&] { return !engine().scenes().Load(42); }},
      {"LoadNow", [&] { return !engine().scenes().LoadNow(-1); }},
      {"LoadInBackground by name",
       [&] { return engine().scenes().LoadInBackground("Nope") == nullptr; }},
      {"LoadInBackground by index",
       [&] { return engine().scenes().LoadInBackground(7) == nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearErrorLog();
    EXPECT_TRUE(c.load());
    EXPECT_EQ(ErrorLogLines().size(), 1u);
    // A refused load must not leave a swap waiting for the frame's end either.
    Step(1);
    EXPECT_EQ(scene().name(), "Test");
    EXPECT_NE(scene().Find("A"), nullptr);
  }
}

TEST_F(SceneManagerTest, LoadInBackgroundBuildsOffTheMainThreadAndSwapsAtAFrameEnd) {
  // Shared with the builder's thread, which may outlive this body when a check fails.
  struct Shared {
    std::promise<void> gate;
    std::atomic<bool> building{false};
    std::atomic<bool> built_elsewhere{false};
  };
  auto shared = std::make_shared<Shared>();
  // A std::function needs a copyable callable, and a shared_future can be copied where a plain
  // future cannot.
  std::shared_future<void> open = shared->gate.get_future().share();
  const std::thread::id main_thread = std::this_thread::get_id();
  engine().scenes().Register(2, "Slow", [shared, open, main_thread](Scene& scene) {
    shared->building = true;
    shared->built_elsewhere = std::this_thread::get_id() != main_thread;
    // Holds the build open until release() is called, so the checks in between do not depend on
    // timing.
    open.wait();
    SceneObject& built = scene.CreateObject("Built");
    built.AddComponent<Recorder>("S");
    built.AddComponent<ThreadRecorder>();
  });
  bool released = false;
  auto release = [&released, shared] {
    // Setting a promise twice throws, and release runs both in the body and from the guard below;
    // the flag lets only the first call through.
    if (!released) shared->gate.set_value();
    released = true;
  };
  // A failed ASSERT leaves the body early. The guard still opens the gate then, before the
  // fixture's engine is destroyed, so the builder is not left waiting forever.
  struct Release {
    std::function<void()> run;
    ~Release() { run(); }
  } release_on_exit{release};

  Recorder& old = Add("A");
  old.StartRoutine(TickForever(&old));
  std::shared_ptr<SceneLoad> load = engine().scenes().LoadInBackground("Slow");
  ASSERT_NE(load, nullptr);
  // Waits up to 2 s (400 × 5 ms) for the builder's thread to start.
  for (int i = 0; i < 400 && !shared->building; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(shared->building);
  Step(3);  // the old scene runs on while the new one is built
  EXPECT_FALSE(load->isDone());
  EXPECT_EQ(load->progress(), 0.0f);
  EXPECT_EQ(scene().name(), "Test");
  EXPECT_EQ(LogOf("A.Tick").size(), 3u);

  release();
  // Progress stops at 0.9 once the scene is built; the rest comes with the swap, which needs a
  // frame to end.
  for (int i = 0; i < 400 && load->progress() < 0.9f; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  EXPECT_FALSE(load->isDone());
  EXPECT_EQ(scene().name(), "Test");  // swaps only as a frame ends

  std::uint64_t swapped_in = 0;
  for (int i = 0; i < 400 && !load->isDone(); ++i) {
    Step(1);
    // Keeps the number of the frame that swapped, since the log checks below are counted from it.
    if (load->isDone()) swapped_in = frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(load->isDone());
  EXPECT_EQ(load->progress(), 1.0f);
  EXPECT_TRUE(shared->built_elsewhere);
  // Only the building happens on the other thread: the component was added there, but its Created
  // step runs on the main thread at the swap.
  EXPECT_EQ(ThreadRecorder::created_on, main_thread);
  EXPECT_EQ(scene().name(), "Slow");
  EXPECT_NE(scene().Find("Built"), nullptr);
  EXPECT_EQ(LogOf("S."), (Strings{At("S", "Created", swapped_in)}));
  Step(2);
  // One tick for each frame from 1 to the swap, so the count equals the frame number; the two
  // extra frames add none.
  EXPECT_EQ(LogOf("A.Tick").size(), swapped_in);  // nothing of the old scene after the swap
  EXPECT_EQ(LogOf("S.Start"), (Strings{At("S", "Start", swapped_in + 1)}));
}

TEST_F(SceneManagerTest, HeadlessRunsSwapABackgroundLoadInTheFrameThatAskedForIt) {
  engine().scenes().SetWaitForBackgroundLoads(true);
  engine().scenes().Register(2, "Slow", [](Scene& scene) {
    // Makes the build outlast a frame, so the swap in frame 1 shows that the frame waited for it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    scene.CreateObject("Built").AddComponent<Recorder>("S");
  });
  std::shared_ptr<SceneLoad> load = engine().scenes().LoadInBackground(2);
  ASSERT_NE(load, nullptr);
  Step(1);
  EXPECT_TRUE(load->isDone());
  EXPECT_EQ(scene().name(), "Slow");
  EXPECT_EQ(LogOf("S."), (Strings{At("S", "Created", 1)}));
}

TEST_F(SceneManagerTest, EngineRunsNoSceneUntilOneIsLoaded) {
  // A separate engine, because the fixture's own has a scene loaded from the start. A frame
  // without a scene must simply pass.
  Engine bare;
  bare.Frame(1.0 / 60);
  EXPECT_FALSE(bare.scenes().has_current());
  bare.scenes().Register(0, "Test", [](Scene& scene) { scene.CreateObject("Only"); });
  EXPECT_TRUE(bare.scenes().Load("Test"));
  bare.Frame(1.0 / 60);
  ASSERT_TRUE(bare.scenes().has_current());
  EXPECT_NE(bare.scene().Find("Only"), nullptr);
}

}  // namespace
}  // namespace vork::test
