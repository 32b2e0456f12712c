// What the Animator does to bones: only the channels its clips key, a roll that another
// component owns left alone in either update order, fades back to the rest pose, whole-rotation
// slerps, and hands off when paused, disabled, or missing its bones.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/animator.h"
#include "platform/animation/animator_test_scene.h"

namespace vork::animation_test {
namespace {

// Bends a bone sideways every frame as the creature's controller bends its neck into turns:
// it keeps the local x and y angles it finds and writes its own roll.
class Bender : public Component {
  VORK_COMPONENT(Bender)

 public:
  ObjectRef bone;
  float roll = 0;  // (degrees) written in the last frame

  static void Describe(TypeBuilder<Bender>&) {}

 protected:
  void Update() override {
    roll = 20 * std::sin(0.3f * static_cast<float>(++frame_));
    const Vector3 angles = bone->localEulerAngles();
    bone->SetLocalEulerAngles({angles.x, angles.y, roll});
  }

 private:
  int frame_ = 0;
};

// "Look" raises the neck 0 → 40 and turns it −20 → +20 over a second; "Idle" holds it at
// (10, 0). Neither keys the roll.
AnimatorControllerRef NeckController() {
  using C = AnimatorConditionDef;
  auto idle = std::make_shared<AnimationClip>();
  idle->name = "idle";
  idle->Curve(kNeck).angleX = {{0, 10}};
  idle->Curve(kNeck).angleY = {{0, 0}};
  auto look = std::make_shared<AnimationClip>();
  look->name = "look";
  look->Curve(kNeck).angleX = {{0, 0}, {1, 40}};
  look->Curve(kNeck).angleY = {{0, -20}, {1, 20}};
  AnimatorControllerDef def;
  def.parameters = {{"Walking"}};
  def.states = {{"Idle", idle}, {"Look", look}};
  def.transitions = {
      {.from = "Idle", .to = "Look", .conditions = {C::IsTrue("Walking")}, .fadeDuration = 0.2f},
      {.from = "Look", .to = "Idle", .conditions = {C::IsFalse("Walking")}, .fadeDuration = 0.2f},
  };
  return Build(def);
}

TEST_F(AnimatorTest, RollThatAnotherComponentWritesIsNeverTouched) {
  for (bool bender_first : {true, false}) {
    SCOPED_TRACE(bender_first ? "bender updates before the animator" : "bender updates after");
    Animator* animator = nullptr;
    Bender* bender = nullptr;
    Load([&](Scene& scene) {
      if (bender_first) bender = &scene.CreateObject("Creature").AddComponent<Bender>();
      animator = &AddRig(scene, NeckController());
      if (!bender_first) bender = &scene.CreateObject("Creature").AddComponent<Bender>();
      bender->bone = animator->object().FindChild(kNeck);
    });
    SceneObject& neck = Bone(*animator, kNeck);
    auto expect_roll_kept = [&](int frames) {
      for (int i = 0; i < frames; ++i) {
        Step();
        ASSERT_NEAR(DeltaAngle(neck.localEulerAngles().z, bender->roll), 0, kAngleTolerance)
            << "frame " << engine_.time().frameCount();
      }
    };
    expect_roll_kept(10);
    EXPECT_NEAR(Signed(neck.localEulerAngles().x), 10, kAngleTolerance);
    EXPECT_NEAR(Signed(neck.localEulerAngles().y), 0, kAngleTolerance);

    animator->SetBool("Walking", true);
    expect_roll_kept(31);  // through the fade, then 0.5 s into the look
    EXPECT_NEAR(Signed(neck.localEulerAngles().x), 20, kAngleTolerance);
    EXPECT_NEAR(Signed(neck.localEulerAngles().y), 0, kAngleTolerance);

    animator->SetBool("Walking", false);
    expect_roll_kept(20);
    EXPECT_NEAR(Signed(neck.localEulerAngles().x), 10, kAngleTolerance);
  }
}

TEST_F(AnimatorTest, ChannelOnlyTheOutgoingClipKeysFadesBackToTheRestPose) {
  Animator* animator = nullptr;
  Load([&](Scene& scene) {
    animator = &AddRig(scene, Build(LocomotionDef(0.2f)));
    animator->object().FindChild(kNeck)->SetLocalEulerAngles({15, 0, 0});
  });
  animator->SetTrigger("Attack");
  Step(31);  // the attack's half second, at its end the neck stands at 60
  ASSERT_TRUE(animator->isInTransition());
  ASSERT_EQ(animator->currentState(), "Idle");
  EXPECT_NEAR(Pitch(*animator, kNeck), kAttackNeckEnd, 1e-2f);
  Step(6);
  EXPECT_NEAR(Pitch(*animator, kNeck), (kAttackNeckEnd + 15) / 2, 1e-2f);
  Step(6);
  EXPECT_FALSE(animator->isInTransition());
  EXPECT_NEAR(Pitch(*animator, kNeck), 15, kAngleTolerance);
  // Idle does not key the neck: from now on it is the neck's own.
  Bone(*animator, kNeck).SetLocalEulerAngles({-7, 0, 0});
  Step(10);
  EXPECT_NEAR(Pitch(*animator, kNeck), -7, kAngleTolerance);
}

TEST_F(AnimatorTest, CrossFadeTurnsHalfwayAtHalfTheFadeForAnglesAndWholeRotations) {
  using C = AnimatorConditionDef;
  for (bool whole : {false, true}) {
    SCOPED_TRACE(whole ? "whole rotations" : "angle channels");
    auto facing = [&](const char* name, float yaw) {
      auto clip = std::make_shared<AnimationClip>();
      clip->name = name;
      if (whole) {
        clip->Curve(kLeg).rotation = {{0, Quaternion::AngleAxis(yaw, Vector3::Up())}};
      } else {
        clip->Curve(kLeg).angleY = {{0, yaw}};
      }
      return clip;
    };
    AnimatorControllerDef def;
    def.parameters = {{"Walking"}};
    def.states = {{"Ahead", facing("ahead", 0)}, {"Side", facing("side", 90)}};
    def.transitions = {{.from = "Ahead",
                        .to = "Side",
                        .conditions = {C::IsTrue("Walking")},
                        .fadeDuration = 0.5f}};
    Animator& animator = LoadRig(Build(def));
    Step();
    animator.SetBool("Walking", true);
    Step(16);
    const Quaternion leg = Bone(animator, kLeg).localRotation();
    EXPECT_NEAR(Quaternion::Angle(leg, Quaternion::Identity()), 45, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(leg, Quaternion::AngleAxis(90, Vector3::Up())), 45, 1e-2f);
  }
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesPoseClockAndStateMachine) {
  Animator& animator = LoadRig(Build(LocomotionDef()));
  animator.SetBool("Walking", true);
  Step(10);
  const Quaternion leg = Bone(animator, kLeg).localRotation();
  const float played = animator.normalizedTime();

  engine_.time().SetTimeScale(0);
  animator.SetTrigger("Attack");
  Step(30);
  const Quaternion frozen = Bone(animator, kLeg).localRotation();
  EXPECT_EQ(frozen.x, leg.x);
  EXPECT_EQ(frozen.w, leg.w);
  EXPECT_EQ(animator.normalizedTime(), played);
  EXPECT_EQ(animator.currentState(), "Walk");

  engine_.time().SetTimeScale(1);
  Step();
  EXPECT_EQ(animator.currentState(), "Attack");  // the trigger waited out the pause
}

TEST_F(AnimatorTest, DisabledAnimatorLeavesItsBonesWhereTheyAre) {
  Animator& animator = LoadRig(Build(LocomotionDef()));
  animator.SetBool("Walking", true);
  Step(10);
  const float played = animator.normalizedTime();

  animator.SetEnabled(false);
  SceneObject& leg = Bone(animator, kLeg);
  leg.SetLocalEulerAngles({0, 45, 0});  // the ragdoll takes the leg
  animator.SetBool("Walking", false);
  Step(20);
  EXPECT_NEAR(Quaternion::Angle(leg.localRotation(), Quaternion::Euler(0, 45, 0)), 0, 1e-3f);
  EXPECT_EQ(animator.normalizedTime(), played);
  EXPECT_FALSE(animator.GetBool("Walking"));

  animator.SetEnabled(true);
  Step();
  EXPECT_EQ(animator.currentState(), "Idle");
  EXPECT_NEAR(Pitch(animator, kLeg), kIdleLeg, kAngleTolerance);
}

TEST_F(AnimatorTest, MissingBoneIsLoggedOnceAndDestroyedOnesAreSkipped) {
  const AnimatorControllerRef controller = Build(LocomotionDef());
  Animator* first = nullptr;
  Animator* second = nullptr;
  Load([&](Scene& scene) {
    first = &AddRig(scene, controller, "First", /*with_neck=*/false);
    second = &AddRig(scene, controller, "Second", /*with_neck=*/false);
  });
  first->SetTrigger("Attack");
  second->SetTrigger("Attack");
  Step(3);
  EXPECT_EQ(LoggedLines("\"Hips/Neck\""), 1);
  EXPECT_NEAR(Pitch(*first, kLeg), kAttackLeg, kAngleTolerance);
  EXPECT_NEAR(Pitch(*second, kLeg), kAttackLeg, kAngleTolerance);

  engine_.scene().DestroyNow(Bone(*first, kLeg));
  Step(40);
  EXPECT_EQ(first->currentState(), "Idle");
  EXPECT_NEAR(Pitch(*second, kLeg), kIdleLeg, kAngleTolerance);
}

}  // namespace
}  // namespace vork::animation_test
