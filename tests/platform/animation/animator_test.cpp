// The state machine: the "Walking" bool between the loops, one-shot attacks on a trigger,
// cross-fades, looping, and the operations the automation calls by name.

#include "platform/animation/animator.h"

#include <gtest/gtest.h>

#include "platform/animation/animator_test_scene.h"
#include "platform/scene/component_type.h"
#include "platform/scene/value.h"

namespace vork::animation_test {
namespace {

TEST_F(AnimatorTest, WalkingSwitchesFromIdleToTheWalkCycleAndBack) {
  Animator& animator = LoadRig(Build(LocomotionDef()));
  Step();
  EXPECT_EQ(animator.currentState(), "Idle");
  EXPECT_NEAR(Pitch(animator, kLeg), kIdleLeg, kAngleTolerance);

  animator.SetBool("Walking", true);
  Step();  // the walk starts with its first key in this frame
  EXPECT_EQ(animator.currentState(), "Walk");
  EXPECT_TRUE(animator.GetBool("Walking"));
  float walked = 0;
  for (int frames : {0, 15, 15, 15, 9}) {
    Step(frames);
    walked += frames * kDt;
    EXPECT_NEAR(Pitch(animator, kLeg), WalkLegAt(walked), kAngleTolerance) << walked << " s";
  }

  animator.SetBool("Walking", false);
  Step();
  EXPECT_EQ(animator.currentState(), "Idle");
  EXPECT_NEAR(Pitch(animator, kLeg), kIdleLeg, kAngleTolerance);
}

TEST_F(AnimatorTest, WalkCycleWrapsAroundItsLoop) {
  Animator& animator = LoadRig(Build(LocomotionDef()));
  animator.SetBool("Walking", true);
  Step();
  Step(75);  // 1.25 s into a 1 s loop
  EXPECT_NEAR(animator.normalizedTime(), 1.25f, 1e-4f);
  EXPECT_NEAR(Pitch(animator, kLeg), WalkLegAt(0.25f), kAngleTolerance);
  Step(120);
  EXPECT_NEAR(Pitch(animator, kLeg), WalkLegAt(0.25f), kAngleTolerance);
}

TEST_F(AnimatorTest, TriggerPlaysTheAttackOnceAndReturnsToTheLoopTheBoolSelects) {
  struct Case {
    bool walking;
    const char* back_to;
  };
  for (const Case& c : {Case{false, "Idle"}, Case{true, "Walk"}}) {
    SCOPED_TRACE(c.back_to);
    Animator& animator = LoadRig(Build(LocomotionDef()));
    animator.SetBool("Walking", c.walking);
    Step(10);
    animator.SetTrigger("Attack");
    Step();
    EXPECT_EQ(animator.currentState(), "Attack");
    EXPECT_NEAR(Pitch(animator, kNeck), 0, kAngleTolerance);
    EXPECT_NEAR(Pitch(animator, kLeg), kAttackLeg, kAngleTolerance);
    Step(15);
    EXPECT_NEAR(Pitch(animator, kNeck), kAttackNeckEnd / 2, kAngleTolerance);

    const int frames = StepUntil([&] { return !animator.IsInState("Attack"); }, 60);
    EXPECT_NEAR(frames, 15, 1);  // the rest of the half second
    EXPECT_EQ(animator.currentState(), c.back_to);
    // The neck only moves in the attack: without a fade it is back at rest at once.
    EXPECT_NEAR(Pitch(animator, kNeck), 0, kAngleTolerance);

    // The trigger was used up: the attack does not come round again.
    EXPECT_EQ(StepUntil([&] { return animator.IsInState("Attack"); }, 120), 120);
    EXPECT_EQ(animator.currentState(), c.back_to);
  }
}

TEST_F(AnimatorTest, CrossFadeBlendsTheOutgoingAndIncomingClips) {
  Animator& animator = LoadRig(Build(LocomotionDef(0.2f)));
  Step();
  animator.SetBool("Walking", true);
  Step();
  EXPECT_TRUE(animator.isInTransition());
  EXPECT_EQ(animator.currentState(), "Walk");
  EXPECT_NEAR(Pitch(animator, kLeg), kIdleLeg, kAngleTolerance);  // weight 0 as it begins

  Step(6);  // halfway through the fade, 0.1 s into the walk
  const float halfway = kIdleLeg + (WalkLegAt(0.1f) - kIdleLeg) * 0.5f;
  EXPECT_NEAR(Pitch(animator, kLeg), halfway, 1e-2f);

  Step(6);
  EXPECT_FALSE(animator.isInTransition());
  EXPECT_NEAR(Pitch(animator, kLeg), WalkLegAt(0.2f), 1e-2f);
}

TEST_F(AnimatorTest, TriggerSetDuringACrossFadeWaitsForItAndFiresOnce) {
  Animator& animator = LoadRig(Build(LocomotionDef(0.2f)));
  Step();
  animator.SetBool("Walking", true);
  Step(3);
  ASSERT_TRUE(animator.isInTransition());
  animator.SetTrigger("Attack");

  const int fading = StepUntil([&] { return !animator.isInTransition(); }, 60);
  EXPECT_EQ(animator.currentState(), "Walk");
  EXPECT_NEAR(fading, 10, 1);  // the fade ran its full 0.2 s
  Step();
  EXPECT_EQ(animator.currentState(), "Attack");

  // Half a second of attack, 0.2 s of fade back into the walk, and no second attack.
  EXPECT_LT(StepUntil([&] { return animator.IsInState("Walk"); }, 60), 60);
  EXPECT_EQ(StepUntil([&] { return animator.IsInState("Attack"); }, 120), 120);
}

TEST_F(AnimatorTest, AnyStateTransitionRestartsItsOwnStateOnlyWhenAllowed) {
  for (bool restart : {false, true}) {
    SCOPED_TRACE(restart);
    AnimatorControllerDef def = LocomotionDef();
    def.transitions[2].canTransitionToSelf = restart;
    Animator& animator = LoadRig(Build(def));
    animator.SetTrigger("Attack");
    Step(10);
    ASSERT_EQ(animator.currentState(), "Attack");
    animator.SetTrigger("Attack");
    Step();
    EXPECT_NEAR(animator.normalizedTime(), restart ? 0 : 10 * kDt / kAttackLength, 1e-4f);
  }
}

TEST_F(AnimatorTest, OperationsAreCallableByName) {
  Animator& animator = LoadRig(Build(LocomotionDef()));
  const ComponentType& type = animator.Type();
  auto call = [&](const char* name, ValueList arguments) {
    const OperationInfo* operation = type.FindOperation(name);
    EXPECT_NE(operation, nullptr) << name;
    if (!operation || !operation->Accepts(arguments)) return Value();
    return operation->invoke(animator, arguments);
  };
  call("SetBool", {std::string("Walking"), true});
  Step();
  EXPECT_EQ(FormatValue(call("currentState", {})), "Walk");
  EXPECT_EQ(FormatValue(call("GetBool", {std::string("Walking")})), "true");
  call("Play", {std::string("Attack")});
  Step();
  EXPECT_EQ(FormatValue(call("IsInState", {std::string("Attack")})), "true");
  EXPECT_NE(type.FindField("enabled"), nullptr);
}

}  // namespace
}  // namespace vork::animation_test
