// When destroyed objects and components go, and what goes with them.

#include <gtest/gtest.h>

#include "test_scene.h"

namespace vork::test {
namespace {

// Pins down when destroyed things stop running, stop being found and get their OnDestroy. The
// tests build objects with Recorder components, end them with Destroy (at the end of a frame, or
// after some game time) or DestroyNow (at once), then step frames and compare the call log, the
// weak references and the scene's counts. The later tests destroy from inside running code: an
// update, an OnDestroy, a routine or a delayed call.
class DestructionTest : public SceneTest {};

// The text is taken by value because the coroutine outlives the caller's temporary. The component
// is a bare pointer, so this must not be resumed once the component is gone.
Routine NoteAfter(Recorder* self, float seconds, std::string what) {
  co_await WaitSeconds(seconds);
  self->Note(what);
}

TEST_F(DestructionTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  Recorder& killer = Add("A");
  Recorder& victim = Add("B");
  ObjectRef victim_ref = &victim.object();
  ComponentRef<Recorder> victim_component = &victim;
  bool found_later_in_frame = false;
  // A updates before B, so B's update in frame 2 comes after the Destroy call and must still run,
  // with B still found by name.
  killer.on_update = [&](Recorder& self) {
    if (self.engine().time().frameCount() != 2) return;
    self.scene().Destroy(victim.object());
    found_later_in_frame = self.scene().Find("B") == &victim.object();
  };
  victim.on_update = [&](Recorder& self) {
    if (self.engine().time().frameCount() == 2) {
      EXPECT_EQ(self.scene().Find("B"), &self.object());
      EXPECT_TRUE(victim_ref);
    }
  };
  // The third frame would show an update or a second OnDestroy that came too late.
  Step(3);
  EXPECT_TRUE(found_later_in_frame);
  EXPECT_EQ(LogOf("B."), Strings({At("B", "Created", 0), At("B", "Start", 1), At("B", "Update", 1),
                                  At("B", "Update", 2), At("B", "OnDestroy", 2)}));
  EXPECT_EQ(scene().Find("B"), nullptr);
  EXPECT_EQ(scene().FindAny("B"), nullptr);
  EXPECT_FALSE(victim_ref);
  EXPECT_EQ(victim_ref.get(), nullptr);
  EXPECT_EQ(victim_component.get(), nullptr);
  EXPECT_EQ(scene().object_count(), 1u);
}

TEST_F(DestructionTest, DestroyAfterSecondsCountsGameTime) {
  struct Case {
    const char* name;
    float delay;        // (s)
    int frames_before;  // frames at 60 fps after which the object still exists
  };
  // A delay of n frames ends in the nth frame: 0.1 s is 6 frames, so the object is there after 5
  // and gone after one more; 0.25 s is 15. Rounding must not add a frame.
  for (const Case& c :
       {Case{"one frame", 1.0f / 60, 0}, Case{"0.1 s", 0.1f, 5}, Case{"0.25 s", 0.25f, 14}}) {
    SCOPED_TRACE(c.name);
    SceneObject& object = scene().CreateObject(c.name);
    ObjectRef ref = &object;
    scene().Destroy(object, c.delay);
    Step(c.frames_before);
    EXPECT_TRUE(ref);
    Step(1);
    EXPECT_FALSE(ref);
  }
}

TEST_F(DestructionTest, DestroyAfterSecondsWaitsWhileTimeStandsStill) {
  SceneObject& object = scene().CreateObject("Paused");
  ObjectRef ref = &object;
  // 0.05 s is three frames: one runs before the pause and two after it. The 120 frames between
  // them add no game time.
  scene().Destroy(object, 0.05f);
  Step(1);  // 1/60 s gone
  engine().time().SetTimeScale(0);
  Step(120);
  EXPECT_TRUE(ref);
  engine().time().SetTimeScale(1);
  Step(1);
  EXPECT_TRUE(ref);
  Step(1);  // 3/60 s of game time now
  EXPECT_FALSE(ref);
}

TEST_F(DestructionTest, DestroyNowIsImmediateEvenLaterInTheSameUpdatePass) {
  Recorder& killer = Add("A");
  Recorder& victim = Add("B");
  ObjectRef victim_ref = &victim.object();
  // B's turn in this update pass is still to come when it is destroyed, so the pass has to cope
  // with an entry that vanishes under it. The log shows this as an OnDestroy in frame 2 with no
  // Update before it.
  killer.on_update = [&](Recorder& self) {
    if (self.engine().time().frameCount() != 2) return;
    self.scene().DestroyNow(victim.object());
    EXPECT_EQ(self.scene().Find("B"), nullptr);
    EXPECT_EQ(self.scene().FindAny("B"), nullptr);
    EXPECT_FALSE(victim_ref);
  };
  Step(3);
  EXPECT_EQ(LogOf("B."), Strings({At("B", "Created", 0), At("B", "Start", 1), At("B", "Update", 1),
                                  At("B", "OnDestroy", 2)}));
}

TEST_F(DestructionTest, DescendantsGoWithTheirAncestor) {
  struct Case {
    const char* name;
    bool now;
  };
  for (const Case& c : {Case{"Destroy", false}, Case{"DestroyNow", true}}) {
    SCOPED_TRACE(c.name);
    // A fresh scene gives each case its own object count. The log is cleared after the load, so
    // that whatever the old scene logs on its way out is dropped too.
    Load([](Scene&) {});
    CallLog().clear();
    Recorder& root = Add("Root");
    Recorder& child = Add("Child", &root.object());
    Recorder& grandchild = Add("Grandchild", &child.object());
    Recorder& bystander = Add("Bystander");
    std::vector<ObjectRef> refs = {&root.object(), &child.object(), &grandchild.object()};
    ComponentRef<Recorder> grandchild_component = &grandchild;
    Step(1);
    // Step(1) has given the grandchild one update. DestroyNow leaves it at that; Destroy lets one
    // more frame run to its end, which makes two.
    if (c.now) {
      scene().DestroyNow(root.object());
    } else {
      scene().Destroy(root.object());
      EXPECT_TRUE(refs[2]);
      Step(1);
    }
    for (const ObjectRef& ref : refs) EXPECT_FALSE(ref);
    EXPECT_EQ(grandchild_component.get(), nullptr);
    EXPECT_EQ(scene().object_count(), 1u);
    EXPECT_EQ(scene().Objects(), std::vector<SceneObject*>{&bystander.object()});
    EXPECT_EQ(LogOf("Grandchild.OnDestroy").size(), 1u);
    Step(2);
    EXPECT_EQ(LogOf("Grandchild.Update").size(), c.now ? 1u : 2u);  // Destroy: updated to the end
  }
}

TEST_F(DestructionTest, OnDestroyDestroyingASiblingDuringACascade) {
  // Each child's OnDestroy destroys the next sibling while the parent's children are walked.
  SceneObject& parent = scene().CreateObject("Parent");
  std::vector<Recorder*> children;
  for (const char* name : {"C1", "C2", "C3", "C4"}) children.push_back(&Add(name, &parent));
  // The bound is written as i + 1 because the last child has no next sibling. Each lambda holds
  // the pointer by value, since it runs after the loop's variable is gone.
  for (std::size_t i = 0; i + 1 < children.size(); ++i) {
    SceneObject* next = &children[i + 1]->object();
    children[i]->on_destroy = [next](Recorder& self) { self.scene().DestroyNow(*next); };
  }
  // C2 to C4 can be reached twice, from a sibling's OnDestroy and from the parent's own walk, yet
  // each may log OnDestroy only once.
  scene().DestroyNow(parent);
  EXPECT_EQ(scene().object_count(), 0u);
  for (const char* name : {"C1", "C2", "C3", "C4"}) {
    EXPECT_EQ(LogOf(std::string(name) + ".OnDestroy").size(), 1u) << name;
  }
  Step(1);
  EXPECT_TRUE(scene().Objects().empty());
}

TEST_F(DestructionTest, DestroyedChildLeavesItsParent) {
  SceneObject& parent = scene().CreateObject("Parent");
  SceneObject& first = scene().CreateObject("First", &parent);
  SceneObject& second = scene().CreateObject("Second", &parent);
  scene().DestroyNow(first);
  EXPECT_EQ(parent.children(), std::vector<SceneObject*>{&second});
  EXPECT_EQ(parent.FindChild("First"), nullptr);
  Step(1);
  // Second was at index 1 and moves up once First has left the list.
  EXPECT_EQ(second.SiblingIndex(), 0);
}

TEST_F(DestructionTest, DestroyingOneComponentKeepsItsObject) {
  SceneObject& object = scene().CreateObject("Holder");
  Recorder& gone = object.AddComponent<Recorder>("Gone");
  Recorder& kept = object.AddComponent<Recorder>("Kept");
  ComponentRef<Recorder> gone_ref = &gone;
  // 0.02 s is 1.2 frames, so Ping would come in frame 2. The component goes after frame 1, and its
  // log must end there.
  gone.Invoke("Ping", 0.02f);
  Step(1);
  scene().DestroyNow(gone);
  EXPECT_EQ(gone_ref.get(), nullptr);
  EXPECT_EQ(object.GetComponent<Recorder>(), &kept);
  EXPECT_EQ(object.components().size(), 1u);
  // Both components have the same type, so the lookups must have forgotten the destroyed one to
  // give this answer.
  EXPECT_EQ(object.FindComponent("Recorder"), &kept);
  Step(3);
  EXPECT_EQ(LogOf("Gone."), Strings({At("Gone", "Created", 0), At("Gone", "Start", 1),
                                     At("Gone", "Update", 1), At("Gone", "OnDestroy", 1)}));
  EXPECT_EQ(LogOf("Kept.Update").size(), 4u);
}

TEST_F(DestructionTest, DelayedCallsAndRoutinesOfDestroyedComponentsNeverRun) {
  struct Case {
    const char* name;
    // The lambdas capture nothing, so a plain function pointer holds them. Scene and component
    // come as arguments because each case makes its own.
    void (*destroy)(Scene&, Recorder&);
  };
  const Case cases[] = {
      {"Destroy", [](Scene& s, Recorder& p) { s.Destroy(p.object()); }},
      {"Destroy after 0.02 s", [](Scene& s, Recorder& p) { s.Destroy(p.object(), 0.02f); }},
      {"DestroyNow object", [](Scene& s, Recorder& p) { s.DestroyNow(p.object()); }},
      {"DestroyNow component", [](Scene& s, Recorder& p) { s.DestroyNow(p); }},
      {"DestroyNow parent", [](Scene& s, Recorder& p) { s.DestroyNow(*p.object().parent()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load([](Scene&) {});
    CallLog().clear();
    SceneObject& parent = scene().CreateObject("Parent");
    Recorder& doomed = Add("D", &parent);
    // Both the call and the routine are due after 0.1 s, or 6 frames. Every case destroys the
    // component earlier than that, and the 12 frames below run well past the due time.
    doomed.Invoke("Ping", 0.1f);
    doomed.StartRoutine(NoteAfter(&doomed, 0.1f, "Routine"));
    EXPECT_EQ(scene().scheduler().live_routines(), 1u);
    Step(1);
    c.destroy(scene(), doomed);
    Step(12);
    EXPECT_TRUE(LogOf("D.Ping").empty());
    EXPECT_TRUE(LogOf("D.Routine").empty());
    EXPECT_EQ(scene().scheduler().live_routines(), 0u);
  }
}

TEST_F(DestructionTest, CancelInvokeDropsOnlyCallsScheduledBefore) {
  Recorder& probe = Add("A");
  probe.Invoke("Ping", 0.02f);
  probe.CancelInvoke();
  probe.Invoke("Pong", 0.02f);
  Step(3);
  // The prefix "A.P" matches Ping as well as Pong, so a Ping that escaped the cancel would show up
  // here.
  EXPECT_EQ(LogOf("A.P"), Strings({At("A", "Pong", 2)}));
}

// Destroys its own object from inside a running routine, so both the component and the coroutine's
// frame must last until the next wait.
Routine DestroyOwnObjectThenWait(Recorder* self, bool now) {
  self->Note("RoutineBegan");
  co_await NextFrame();
  if (now) {
    self->scene().DestroyNow(self->object());
  } else {
    self->scene().Destroy(self->object());
  }
  self->Note("AfterDestroy");  // the component is still there until this routine waits again
  // The routine ends at this wait: it must be dropped, not resumed, and the test then expects no
  // live routines.
  co_await NextFrame();
  self->Note("Never");
}

TEST_F(DestructionTest, ComponentDestroyingItsOwnObjectIsSafe) {
  struct Case {
    const char* name;
    bool from_routine;
    bool now;
  };
  for (const Case& c :
       {Case{"Update, Destroy", false, false}, Case{"Update, DestroyNow", false, true},
        Case{"routine, Destroy", true, false}, Case{"routine, DestroyNow", true, true}}) {
    SCOPED_TRACE(c.name);
    Load([](Scene&) {});
    CallLog().clear();
    Recorder& self = Add("S");
    Add("T", &self.object());
    Recorder& after = Add("Z");
    if (c.from_routine) {
      self.StartRoutine(DestroyOwnObjectThenWait(&self, c.now));
    } else {
      self.on_update = [now = c.now](Recorder& me) {
        // Testing for exactly the second update makes the destruction happen once, even if the
        // component were updated again.
        if (me.updates != 2) return;
        if (now) {
          me.scene().DestroyNow(me.object());
        } else {
          me.scene().Destroy(me.object());
        }
        me.label += "!";  // still safe to touch itself for the rest of this step
        me.Note("AfterDestroy");
      };
    }
    Step(4);
    EXPECT_EQ(scene().object_count(), 1u);
    EXPECT_EQ(scene().Objects(), std::vector<SceneObject*>{&after.object()});
    EXPECT_TRUE(LogOf("S.Never").empty());
    // S updates before its child T. Destroy from the update lets T finish frame 2, giving two
    // updates; DestroyNow takes T away before its turn, leaving one. The routine acts in frame 1,
    // after T's update, so both forms give one.
    EXPECT_EQ(LogOf("T.Update").size(), c.now || c.from_routine ? 1u : 2u);
    EXPECT_EQ(scene().scheduler().live_routines(), 0u);
  }
}

TEST_F(DestructionTest, DelayedCallDestroyingItsOwnObjectIsSafe) {
  class SelfDestruct : public Component {
    VORK_COMPONENT(SelfDestruct)

   public:
    // Invoke looks the method up by its name, so "Go" has to be registered here.
    static void Describe(TypeBuilder<SelfDestruct>& t) { t.Operation("Go", &SelfDestruct::Go); }
    void Go() {
      scene().DestroyNow(object());
      Invoke("Go", 0);  // refused quietly: it is destroyed
      // Nothing reads this flag; the write itself matters, as it touches the component after its
      // destruction while its delayed call is still running.
      gone = true;
    }
    bool gone = false;
  };
  SceneObject& object = scene().CreateObject("Bomb");
  object.AddComponent<SelfDestruct>().Invoke("Go", 0.02f);
  ObjectRef ref = &object;
  Step(3);
  EXPECT_FALSE(ref);
  EXPECT_EQ(scene().scheduler().pending_calls(), 0u);
}

}  // namespace
}  // namespace vork::test
