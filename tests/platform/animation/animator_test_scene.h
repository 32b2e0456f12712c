#pragma once

// The shared fixture of the animation tests: a headless engine with one test scene, a small
// skeleton ("Rig" > "Hips" > "Leg" and "Hips" > "Neck") and the controller the creature and the
// staff use in spirit: idle and walk loops switched by the bool "Walking", and a one-shot
// attack started by the trigger "Attack" that returns to whichever loop "Walking" selects.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/animation/animation_clip.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/math/smoothing.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace vork::animation_test {

constexpr float kDt = 1.0f / 60;
constexpr float kAngleTolerance = 1e-3f;  // (degrees)

constexpr char kLeg[] = "Hips/Leg";
constexpr char kNeck[] = "Hips/Neck";

// Idle holds the leg at 5 degrees of pitch.
constexpr float kIdleLeg = 5;
// Walk swings the leg 0 → +30 (0.25 s) → −30 (0.75 s) → 0 (1 s), looping.
constexpr float kWalkLength = 1;
// Attack holds the leg at 10 degrees and lifts the neck 0 → 60 over its half second, once.
constexpr float kAttackLength = 0.5f;
constexpr float kAttackLeg = 10;
constexpr float kAttackNeckEnd = 60;

/// The walk clip's leg angle (degrees) at `t` seconds into one cycle.
inline float WalkLegAt(float t) {
  if (t <= 0.25f) return 120 * t;
  if (t <= 0.75f) return 30 - 120 * (t - 0.25f);
  return -30 + 120 * (t - 0.75f);
}

/// An angle in degrees as a signed value, (-180, 180].
inline float Signed(float degrees) {
  return DeltaAngle(0, degrees);
}

inline std::shared_ptr<AnimationClip> AngleClip(std::string name, float length, bool looping,
                                                const std::string& path,
                                                std::vector<AngleKey> pitch) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::move(name);
  clip->length = length;
  clip->looping = looping;
  clip->Curve(path).angleX = std::move(pitch);
  return clip;
}

inline AnimationClipRef IdleClip() {
  return AngleClip("idle", 1, true, kLeg, {{0, kIdleLeg}});
}
inline AnimationClipRef WalkClip() {
  return AngleClip("walk", kWalkLength, true, kLeg, {{0, 0}, {0.25f, 30}, {0.75f, -30}, {1, 0}});
}
inline AnimationClipRef AttackClip() {
  auto clip = AngleClip("attack", kAttackLength, false, kLeg, {{0, kAttackLeg}});
  clip->Curve(kNeck).angleX = {{0, 0}, {kAttackLength, kAttackNeckEnd}};
  return clip;
}

/// Idle, Walk and Attack as described above, every transition with the same fade (s).
inline AnimatorControllerDef LocomotionDef(float fade = 0) {
  using C = AnimatorConditionDef;
  AnimatorControllerDef def;
  def.parameters = {{"Walking", AnimatorParameterType::kBool},
                    {"Attack", AnimatorParameterType::kTrigger}};
  def.states = {{"Idle", IdleClip()}, {"Walk", WalkClip()}, {"Attack", AttackClip()}};
  def.transitions = {
      {.from = "Idle", .to = "Walk", .conditions = {C::IsTrue("Walking")}, .fadeDuration = fade},
      {.from = "Walk", .to = "Idle", .conditions = {C::IsFalse("Walking")}, .fadeDuration = fade},
      {.to = "Attack", .conditions = {C::Triggered("Attack")}, .fadeDuration = fade},
      {.from = "Attack",
       .to = "Walk",
       .conditions = {C::IsTrue("Walking")},
       .exitTime = 1,
       .fadeDuration = fade},
      {.from = "Attack",
       .to = "Idle",
       .conditions = {C::IsFalse("Walking")},
       .exitTime = 1,
       .fadeDuration = fade},
  };
  return def;
}

inline AnimatorControllerRef Build(const AnimatorControllerDef& def) {
  Result<AnimatorControllerRef> built = AnimatorController::Build(def);
  EXPECT_TRUE(built.ok()) << built.error();
  return built.ok() ? built.value() : nullptr;
}

/// "Rig" > "Hips" > ("Leg", "Neck"), with an Animator on "Rig" running `controller`.
inline Animator& AddRig(Scene& scene, AnimatorControllerRef controller,
                        const std::string& name = "Rig", bool with_neck = true) {
  SceneObject& rig = scene.CreateObject(name);
  SceneObject& hips = scene.CreateObject("Hips", &rig);
  scene.CreateObject("Leg", &hips);
  if (with_neck) scene.CreateObject("Neck", &hips);
  return rig.AddComponent<Animator>(std::move(controller));
}

inline SceneObject& Bone(Animator& animator, const char* path) {
  SceneObject* bone = animator.object().FindChild(path);
  EXPECT_NE(bone, nullptr) << path;
  return *bone;
}

inline float Pitch(Animator& animator, const char* path) {
  return Signed(Bone(animator, path).localEulerAngles().x);
}

/// A headless engine whose test scene is built by the test, stepped at 60 frames a second.
class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() { ClearErrorLog(); }

  void Load(std::function<void(Scene&)> build) {
    engine_.scenes().Register(0, "Test", std::move(build));
    engine_.scenes().LoadNow(0);
  }
  /// Loads a scene holding one rig with `controller`, and returns its Animator.
  Animator& LoadRig(AnimatorControllerRef controller) {
    Animator* animator = nullptr;
    Load([&](Scene& scene) { animator = &AddRig(scene, controller); });
    return *animator;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_.Frame(kDt);
  }
  /// Steps until `done` holds, at most `max_frames` frames; the frames it took.
  int StepUntil(const std::function<bool()>& done, int max_frames) {
    for (int i = 0; i < max_frames; ++i) {
      if (done()) return i;
      Step();
    }
    return max_frames;
  }
  /// Error-log lines that contain `text`.
  static int LoggedLines(const std::string& text) {
    int count = 0;
    for (const std::string& line : ErrorLogLines()) count += line.find(text) != std::string::npos;
    return count;
  }

  Engine engine_;
};

}  // namespace vork::animation_test
