/*
 * Authors the creature's clips in code and wires them into one state machine. Each clip is a set
 * of angle curves, in degrees, on bones named by path, with keys spread evenly by a shared helper.
 * Idle and walk loop and follow a bool; the three bites share one recipe with different neck yaw
 * and snap count, are entered by triggers and leave for whichever loop fits. The controller is
 * built on first use and kept.
 */
#include "content/creature/creature_animation.h"

#include <cassert>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

namespace vork {
namespace {

using namespace creature_bones;

// Evenly spaced keys over the clip, first to last.
std::vector<AngleKey> Keys(float length, std::initializer_list<float> degrees) {
  std::vector<AngleKey> keys;
  // Three keys over 2.4 s fall at 0, 1.2 and 2.4. A single key sits at 0, and the test keeps its
  // step from dividing by zero.
  const float step = degrees.size() > 1 ? length / static_cast<float>(degrees.size() - 1) : 0;
  float time = 0;
  for (float value : degrees) {
    keys.push_back({time, value});
    time += step;
  }
  return keys;
}

AnimationClipRef Idle() {
  AnimationClip clip{"Idle", 2.4f, true, {}};
  clip.Curve(kBone11).angleX = Keys(clip.length, {0, -3, 0});  // breathing lifts the neck
  clip.Curve(kJaw).angleX = Keys(clip.length, {0, 4, 0});
  clip.Curve(kTail1).angleY = Keys(clip.length, {-6, 6, -6});
  clip.Curve(kTail2).angleY = Keys(clip.length, {-4, 8, -4});
  return std::make_shared<const AnimationClip>(std::move(clip));
}

AnimationClipRef Walk() {
  AnimationClip clip{"Walk", 1.0f, true, {}};
  const float n = clip.length;
  // Each hip swings with the opposite shoulder, a diagonal gait. First and last keys match so the
  // loop joins without a jerk.
  clip.Curve(kHipL).angleX = Keys(n, {20, -20, 20});
  clip.Curve(kHipR).angleX = Keys(n, {-20, 20, -20});
  clip.Curve(kShoulderL).angleX = Keys(n, {-18, 18, -18});
  clip.Curve(kShoulderR).angleX = Keys(n, {18, -18, 18});
  clip.Curve(kBone11).angleX = Keys(n, {0, 4, 0, 4, 0});  // the head bobs with every step
  clip.Curve(kTail1).angleY = Keys(n, {12, -12, 12});
  clip.Curve(kTail2).angleY = Keys(n, {-10, 14, -10});
  return std::make_shared<const AnimationClip>(std::move(clip));
}

// A lunge with the head swung to one side (degrees of neck yaw: + right, − left, 0 ahead) and
// the jaw snapping `bites` times.
AnimationClipRef Bite(std::string name, float neck_yaw, int bites) {
  AnimationClip clip{std::move(name), 0.7f, false, {}};
  const float n = clip.length;
  clip.Curve(kBone11).angleX = Keys(n, {0, 6, 4, 0});
  clip.Curve(kNeck).angleY = Keys(n, {0, neck_yaw, neck_yaw, 0});
  // A positive angle opens the jaw. Two bites open it at 0.175 s and 0.525 s with a near-close
  // between; one bite opens it once, at about 0.23 s.
  clip.Curve(kJaw).angleX = bites > 1 ? Keys(n, {0, 40, 2, 40, 0}) : Keys(n, {0, 45, 0, 0});
  clip.Curve(kTail1).angleY = Keys(n, {0, -neck_yaw * 0.5f, 0});
  return std::make_shared<const AnimationClip>(std::move(clip));
}

AnimatorControllerDef Definition() {
  AnimatorControllerDef def;
  def.parameters = {{"Walking", AnimatorParameterType::kBool},
                    {"AttackRight", AnimatorParameterType::kTrigger},
                    {"AttackLeft", AnimatorParameterType::kTrigger},
                    {"AttackAll", AnimatorParameterType::kTrigger}};
  def.states = {{"Idle", Idle()},
                {"Walk", Walk()},
                {"AttackRight", Bite("AttackRight", 35, 1)},
                {"AttackLeft", Bite("AttackLeft", -35, 1)},
                {"AttackAll", Bite("AttackAll", 0, 2)}};
  def.defaultState = "Idle";
  def.transitions = {
      {"Idle", "Walk", {AnimatorConditionDef::IsTrue("Walking")}, -1, 0.2f},
      {"Walk", "Idle", {AnimatorConditionDef::IsFalse("Walking")}, -1, 0.2f},
  };
  for (const char* attack : {"AttackRight", "AttackLeft", "AttackAll"}) {
    // A bite during a bite starts it over, so a trigger is never left waiting for later.
    def.transitions.push_back(
        {"", attack, {AnimatorConditionDef::Triggered(attack)}, -1, 0.05f, true});
    // These two cover both values of Walking, so a bite that has run its course always has a state
    // to go to.
    def.transitions.push_back(
        {attack, "Walk", {AnimatorConditionDef::IsTrue("Walking")}, 1, 0.15f});
    def.transitions.push_back(
        {attack, "Idle", {AnimatorConditionDef::IsFalse("Walking")}, 1, 0.15f});
  }
  return def;
}

}  // namespace

AnimatorControllerRef CreatureAnimatorController() {
  static const AnimatorControllerRef shared = [] {
    // A failed build trips the assert in debug; with asserts off, null is kept and handed to every
    // later caller.
    auto built = AnimatorController::Build(Definition());
    assert(built.ok() && "the creature's animator controller is authored wrongly");
    return built.ok() ? built.value() : nullptr;
  }();
  return shared;
}

}  // namespace vork
