// Parameters: misuse logged once and ignored, and a thousand staff members sharing one
// controller while each keeps its own state.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/animation/animator_test_scene.h"

namespace vork::animation_test {
namespace {

// Drives animators through the test fixture: Load fills a scene with rigs, Step advances frames,
// and the captured error log is counted afterwards. Bad calls are repeated over several frames and
// animators to show that they neither flood the log nor change state. The last test gives a crowd
// different inputs and checks that nothing leaks between animators through the shared controller.
TEST_F(AnimatorTest, UnknownOrMistypedParameterIsLoggedOnceAndIgnored) {
  struct Case {
    const char* what;
    std::function<void(Animator&)> call;
    const char* logged;
  };
  const Case cases[] = {
      {"unknown bool", [](Animator& a) { a.SetBool("Run", true); }, "SetBool(\"Run\")"},
      {"unknown bool read", [](Animator& a) { EXPECT_FALSE(a.GetBool("Run")); },
       "GetBool(\"Run\")"},
      {"unknown trigger", [](Animator& a) { a.SetTrigger("Jump"); }, "SetTrigger(\"Jump\")"},
      {"unknown trigger reset", [](Animator& a) { a.ResetTrigger("Jump"); }, "ResetTrigger"},
      {"unknown float", [](Animator& a) { a.SetFloat("Speed", 2); }, "SetFloat(\"Speed\")"},
      {"trigger set as a bool", [](Animator& a) { a.SetBool("Attack", true); }, "is a trigger"},
      {"bool set as a trigger", [](Animator& a) { a.SetTrigger("Walking"); }, "is a bool"},
      {"unknown state", [](Animator& a) { a.Play("Swim"); }, "Play(\"Swim\")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Lines left by the previous case would upset the total counted below.
    ClearErrorLog();
    const AnimatorControllerRef controller = Build(LocomotionDef());
    Animator* first = nullptr;
    Animator* second = nullptr;
    Load([&](Scene& scene) {
      first = &AddRig(scene, controller, "First");
      second = &AddRig(scene, controller, "Second");
    });
    // Five frames with two animators make ten bad calls, which must leave a single line, even
    // though the second animator never logged it itself.
    for (int frame = 0; frame < 5; ++frame) {
      c.call(*first);
      c.call(*second);
      Step();
    }
    EXPECT_EQ(LoggedLines(c.logged), 1);
    // The total catches what the first count cannot: an additional error with different wording.
    EXPECT_EQ(ErrorLogLines().size(), 1u);
    for (Animator* animator : {first, second}) {
      // A mistyped call must not work by accident: SetBool on "Attack" may not start the attack,
      // nor SetTrigger on "Walking" switch the bool on.
      EXPECT_EQ(animator->currentState(), "Idle");
      EXPECT_FALSE(animator->GetBool("Walking"));
    }
  }
}

TEST_F(AnimatorTest, AnimatorWithoutControllerLogsOnceAndPosesNothing) {
  Animator* animator = nullptr;
  Load([&](Scene& scene) { animator = &AddRig(scene, nullptr); });
  // A pose set by hand, so that anything the animator wrote to the leg would show as a change from
  // 12.
  Bone(*animator, kLeg).SetLocalEulerAngles({12, 0, 0});
  for (int frame = 0; frame < 3; ++frame) {
    animator->SetBool("Walking", true);
    animator->SetTrigger("Attack");
    Step();
  }
  EXPECT_EQ(LoggedLines("has no controller"), 1);
  EXPECT_EQ(animator->currentState(), "");
  EXPECT_NEAR(Pitch(*animator, kLeg), 12, kAngleTolerance);
}

TEST_F(AnimatorTest, NonFiniteFloatIsRefused) {
  AnimatorControllerDef def = LocomotionDef();
  // The default is neither 0 nor NaN, so the check below can tell a kept value from one that was
  // reset or overwritten.
  def.parameters.push_back({"Speed", AnimatorParameterType::kFloat, 1.5f});
  Animator& animator = LoadRig(Build(def));
  animator.SetFloat("Speed", std::nanf(""));
  EXPECT_EQ(animator.GetFloat("Speed"), 1.5f);
  EXPECT_EQ(LoggedLines("SetFloat(\"Speed\")"), 1);
}

TEST_F(AnimatorTest, ThousandStaffShareOneControllerAndKeepTheirOwnState) {
  constexpr int kStaff = 1000;
  const AnimatorControllerRef controller = Build(LocomotionDef());
  std::vector<Animator*> staff;
  Load([&](Scene& scene) {
    for (int i = 0; i < kStaff; ++i) {
      staff.push_back(&AddRig(scene, controller, "Staff" + std::to_string(i)));
    }
  });
  // One reference for each animator plus the local one: the controller is shared, not copied for
  // each rig.
  EXPECT_EQ(controller.use_count(), kStaff + 1);
  // Dividing by 3 and by 5 gives all four mixes: 0 walks and attacks, 3 just walks, 5 just
  // attacks, 1 does neither.
  auto walks = [](int i) { return i % 3 == 0; };
  auto attacks = [](int i) { return i % 5 == 0; };
  Step();
  for (int i = 0; i < kStaff; ++i) {
    staff[i]->SetBool("Walking", walks(i));
    if (attacks(i)) staff[i]->SetTrigger("Attack");
  }
  // The first of the 16 frames enters the new state at time 0, and the other 15 at 1/60 s each add
  // up to 0.25 s.
  Step(16);  // 0.25 s into whatever each one plays
  for (int i = 0; i < kStaff; ++i) {
    SCOPED_TRACE(i);
    Animator& one = *staff[i];
    // Tested first because the attack wins over walking: number 15 has both set and must be
    // attacking.
    if (attacks(i)) {
      ASSERT_EQ(one.currentState(), "Attack");
      // A quarter second is half of the attack, so the neck is halfway to its end angle.
      ASSERT_NEAR(Pitch(one, kNeck), kAttackNeckEnd / 2, kAngleTolerance);
    } else {
      ASSERT_EQ(one.currentState(), walks(i) ? "Walk" : "Idle");
      ASSERT_NEAR(Pitch(one, kLeg), walks(i) ? WalkLegAt(0.25f) : kIdleLeg, kAngleTolerance);
    }
  }
  // That makes 46 frames since the triggers were set; an attack needs about 31, its entry frame
  // and 30 for its half second. Those who attacked must now be in the loop their own bool selects.
  Step(30);  // every attack is over
  for (int i = 0; i < kStaff; ++i) {
    ASSERT_EQ(staff[i]->currentState(), walks(i) ? "Walk" : "Idle") << i;
  }
}

}  // namespace
}  // namespace vork::animation_test
