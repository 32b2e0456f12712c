// When the creation, start and per-frame steps of components run.

#include <gtest/gtest.h>

#include "test_scene.h"

namespace vork::test {
namespace {

// Step(n) runs n frames. What happens before the first Step is logged with frame 0, so the
// expected frame numbers count from there.
class LifecycleTest : public SceneTest {};

TEST_F(LifecycleTest, SpawnedDuringUpdateIsCreatedAtOnceAndStartsNextFrame) {
  TemplateRef kid =
      Template::Make("Kid", [](SceneObject& root) { root.AddComponent<Recorder>("K"); });
  Recorder& spawner = Add("A");
  Add("Z");  // after A in creation order: the spawned one must not slip into this frame's pass
  // Set inside the hook because the final log could not tell creation within Spawn from creation
  // just after the hook returns.
  bool created_inside_spawn = false;
  spawner.on_update = [&](Recorder& self) {
    // Without this guard A would spawn another copy in each of the three frames.
    if (self.engine().time().frameCount() != 2) return;
    SceneObject& copy = self.scene().Spawn(*kid, Vector3{1, 2, 3}, Quaternion::Identity());
    created_inside_spawn = LogOf("K.Created").size() == 1;
    EXPECT_EQ(copy.name(), "Kid(Clone)");
    EXPECT_EQ(copy.position(), (Vector3{1, 2, 3}));
  };
  Step(3);
  EXPECT_TRUE(created_inside_spawn);
  // In frame 3 K starts before A updates although K is the newest component: the pending starts of
  // a frame come before its updates.
  EXPECT_EQ(CallLog(), Strings({At("A", "Created", 0), At("Z", "Created", 0), At("A", "Start", 1),
                                At("Z", "Start", 1), At("A", "Update", 1), At("Z", "Update", 1),
                                At("A", "Update", 2), At("K", "Created", 2),
                                At("Z", "Update", 2),  // no K.Update@2
                                At("K", "Start", 3), At("A", "Update", 3), At("Z", "Update", 3),
                                At("K", "Update", 3)}));
}

TEST_F(LifecycleTest, ComponentAddedDuringStartStartsNextFrame) {
  Recorder& first = Add("A");
  // B is added while the starts of frame 1 are running. It is created on the spot, but its own
  // start waits for frame 2, and without a start it gets no update in frame 1.
  first.on_start = [](Recorder& self) { self.object().AddComponent<Recorder>("B"); };
  Step(2);
  EXPECT_EQ(LogOf("B."),
            Strings({At("B", "Created", 1), At("B", "Start", 2), At("B", "Update", 2)}));
}

TEST_F(LifecycleTest, DisabledComponentStartsAtTheFrameStartAfterItIsEnabled) {
  Recorder& sleeper = Add("B");
  // Disabling does not undo the creation step, which already ran inside Add; it holds back the
  // start and the updates.
  sleeper.SetEnabled(false);
  Step(3);
  EXPECT_EQ(LogOf("B."), Strings({At("B", "Created", 0)}));

  // Enabled between frames: starts as frame 4 begins.
  sleeper.SetEnabled(true);
  Step(1);
  EXPECT_EQ(LogOf("B."),
            Strings({At("B", "Created", 0), At("B", "Start", 4), At("B", "Update", 4)}));

  // Disabled again: no more per-frame steps, and no second start when re-enabled.
  sleeper.SetEnabled(false);
  // Frames 5 and 6 pass while B is disabled, so the next update is that of frame 7 and no Start
  // stands before it.
  Step(2);
  sleeper.SetEnabled(true);
  Step(1);
  EXPECT_EQ(LogOf("B."), Strings({At("B", "Created", 0), At("B", "Start", 4), At("B", "Update", 4),
                                  At("B", "Update", 7)}));
}

TEST_F(LifecycleTest, ComponentEnabledByAnotherDuringUpdateStartsNextFrame) {
  Recorder& waker = Add("A");
  Recorder& sleeper = Add("B");  // after A, so the pass of frame 2 reaches it after it is enabled
  sleeper.SetEnabled(false);
  // Being enabled in time for the pass of frame 2 is not enough: B has not started yet, and its
  // first update must not come before its start in frame 3.
  waker.on_update = [&](Recorder& self) {
    if (self.engine().time().frameCount() == 2) sleeper.SetEnabled(true);
  };
  Step(3);
  EXPECT_EQ(LogOf("B."),
            Strings({At("B", "Created", 0), At("B", "Start", 3), At("B", "Update", 3)}));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectIsCreatedWhenTheObjectBecomesActive) {
  struct Case {
    const char* name;
    bool deactivate_parent;  // else the object itself
  };
  // Both cases must behave alike: an object whose own switch is on still counts as inactive under
  // an inactive parent.
  for (const Case& c : {Case{"object inactive", false}, Case{"parent inactive", true}}) {
    SCOPED_TRACE(c.name);
    Load([](Scene&) {});
    CallLog().clear();
    SceneObject& parent = scene().CreateObject("Parent");
    SceneObject& object = scene().CreateObject("Holder", &parent);
    SceneObject& switched = c.deactivate_parent ? parent : object;
    switched.SetActive(false);
    object.AddComponent<Recorder>("C");
    // The second case need not begin at frame 0, so the expectations are relative. With first = 0
    // the creation is logged at frame 2 and the start and first update at frame 3.
    const std::uint64_t first = frame();
    Step(2);
    EXPECT_TRUE(CallLog().empty());

    switched.SetActive(true);
    // No Step lies between the activation and this check, so creation has to run inside SetActive.
    EXPECT_EQ(CallLog(), Strings({At("C", "Created", first + 2)}));
    Step(1);
    EXPECT_EQ(CallLog(), Strings({At("C", "Created", first + 2), At("C", "Start", first + 3),
                                  At("C", "Update", first + 3)}));

    // A second activation does not create it again.
    switched.SetActive(false);
    switched.SetActive(true);
    EXPECT_EQ(LogOf("C.Created").size(), 1u);
  }
}

TEST_F(LifecycleTest, InactiveObjectGetsNoUpdatesAndResumesWhenActivated) {
  Recorder& probe = Add("A");
  Step(1);
  probe.object().SetActive(false);
  Step(2);
  probe.object().SetActive(true);
  // Frames 2 and 3 pass while the object is inactive. Activated between frames, it is updated
  // again in the very next one, frame 4.
  Step(1);
  EXPECT_EQ(LogOf("A.Update"), Strings({At("A", "Update", 1), At("A", "Update", 4)}));
}

TEST_F(LifecycleTest, SceneBuiltObjectsAreCreatedAfterTheWholeBuildInCreationOrder) {
  bool nothing_created_during_build = false;
  std::string found_by_first;
  TemplateRef extra =
      Template::Make("Extra", [](SceneObject& root) { root.AddComponent<Recorder>("E"); });
  Load([&](Scene& scene) {
    // The hook can be set after AddComponent here because creation waits for the end of the build.
    // Outside a build, creation runs inside AddComponent and a hook set afterwards would miss it.
    Recorder& first = scene.CreateObject("First").AddComponent<Recorder>("First");
    // Its creation step looks for an object that is made after it.
    first.on_created = [&](Recorder& self) {
      SceneObject* second = self.scene().Find("Second");
      found_by_first = second ? second->name() : "null";
    };
    scene.Spawn(*extra);  // spawned while building: created with the rest, in order
    SceneObject& second = scene.CreateObject("Second");
    second.AddComponent<Recorder>("Second");
    scene.CreateObject("Third", &second).AddComponent<Recorder>("Third");
    nothing_created_during_build = CallLog().empty();
  });
  EXPECT_TRUE(nothing_created_during_build);
  EXPECT_EQ(found_by_first, "Second");
  // The spawned E takes its place between First and Second, by when it was made rather than by how
  // it was made.
  EXPECT_EQ(CallLog(), Strings({At("First", "Created", 0), At("E", "Created", 0),
                                At("Second", "Created", 0), At("Third", "Created", 0)}));
  Step(1);
  EXPECT_EQ(LogOf("Third."), Strings({At("Third", "Created", 0), At("Third", "Start", 1),
                                      At("Third", "Update", 1)}));
}

TEST_F(LifecycleTest, SpawnedTreeIsCreatedOnlyWhereActive) {
  // Off gets its component while still active and is switched off afterwards. Creation therefore
  // has to wait until the tree is complete, or Off would be logged along with Root and On.
  TemplateRef tree = Template::Make("Tree", [](SceneObject& root) {
    root.AddComponent<Recorder>("Root");
    SceneObject& off = root.scene().CreateObject("Off", &root);
    off.AddComponent<Recorder>("Off");
    off.SetActive(false);
    root.scene().CreateObject("On", &root).AddComponent<Recorder>("On");
  });
  SceneObject& copy = scene().Spawn(*tree);
  EXPECT_EQ(CallLog(), Strings({At("Root", "Created", 0), At("On", "Created", 0)}));
  // Root is active, so switching on the child alone is enough to run its creation step.
  copy.FindChild("Off")->SetActive(true);
  EXPECT_EQ(LogOf("Off."), Strings({At("Off", "Created", 0)}));
}

TEST_F(LifecycleTest, UpdatesRunInCreationOrder) {
  // The names are out of alphabetical order, so an order by name would fail the test.
  for (const char* name : {"C", "A", "B"}) Add(name);
  Step(1);
  EXPECT_EQ(LogOf(""), Strings({At("C", "Created", 0), At("A", "Created", 0), At("B", "Created", 0),
                                At("C", "Start", 1), At("A", "Start", 1), At("B", "Start", 1),
                                At("C", "Update", 1), At("A", "Update", 1), At("B", "Update", 1)}));
}

}  // namespace
}  // namespace vork::test
