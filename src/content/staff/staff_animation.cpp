#include "content/staff/staff_animation.h"

#include <cassert>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/error_log.h"

namespace vork {
namespace {

constexpr float kWalkLength = 0.8f;    // (s) one stride of each leg
constexpr float kIdleLength = 2.4f;    // (s) one breath
constexpr float kAttackLength = 0.6f;  // (s) wind-up, blow and back; the punch lands at 0.59 s
constexpr float kShootLength = 0.7f;   // (s) gun up, a burst, and down again
constexpr float kGunRaise = 60;        // (degrees) of the upper arm forward, the forearm back
constexpr float kLegSwing = 28;        // (degrees) of a thigh either side of hanging straight
constexpr float kArmSwing = 22;        // (degrees) of an upper arm, against the legs

// A swing from `amount` to −`amount` and back over `length`, starting at `amount`.
std::vector<AngleKey> Swing(float length, float amount) {
  return {{0, amount}, {length / 2, -amount}, {length, amount}};
}

AnimationClipRef WalkClip() {
  AnimationClip clip{"Walk", kWalkLength, true, {}};
  clip.Curve("Hips/LeftThigh").angleX = Swing(kWalkLength, -kLegSwing);
  clip.Curve("Hips/RightThigh").angleX = Swing(kWalkLength, kLegSwing);
  // The shin bends as its leg swings back and straightens as it reaches forward.
  clip.Curve("Hips/LeftThigh/LeftShin").angleX = {{0, 5}, {kWalkLength / 2, 35}, {kWalkLength, 5}};
  clip.Curve("Hips/RightThigh/RightShin").angleX = {
      {0, 35}, {kWalkLength / 2, 5}, {kWalkLength, 35}};
  clip.Curve("Hips/Spine/LeftUpperArm").angleX = Swing(kWalkLength, kArmSwing);
  clip.Curve("Hips/Spine/RightUpperArm").angleX = Swing(kWalkLength, -kArmSwing);
  return std::make_shared<const AnimationClip>(std::move(clip));
}

AnimationClipRef IdleClip() {
  AnimationClip clip{"Idle", kIdleLength, true, {}};
  clip.Curve("Hips/Spine").angleX = {{0, 0}, {kIdleLength / 2, 3}, {kIdleLength, 0}};
  clip.Curve("Hips/Spine/Head").angleX = {{0, 0}, {kIdleLength / 2, -2}, {kIdleLength, 0}};
  clip.Curve("Hips/Spine/LeftUpperArm").angleZ = {{0, 4}, {kIdleLength / 2, 7}, {kIdleLength, 4}};
  clip.Curve("Hips/Spine/RightUpperArm").angleZ = {
      {0, -4}, {kIdleLength / 2, -7}, {kIdleLength, -4}};
  return std::make_shared<const AnimationClip>(std::move(clip));
}

// The right arm winds back, then drives forward: the same motion reads as a punch for the
// unarmed staff and as bringing the gun up for a Site Guard.
AnimationClipRef AttackClip() {
  AnimationClip clip{"Attack", kAttackLength, false, {}};
  clip.Curve("Hips/Spine/RightUpperArm").angleX = {{0, 0}, {0.25f, 40}, {0.45f, -85}, {0.6f, 0}};
  clip.Curve("Hips/Spine/RightUpperArm/RightForearm").angleX = {
      {0, 0}, {0.25f, -70}, {0.45f, 0}, {0.6f, 0}};
  clip.Curve("Hips/Spine").angleY = {{0, 0}, {0.25f, -15}, {0.45f, 20}, {0.6f, 0}};
  return std::make_shared<const AnimationClip>(std::move(clip));
}

// The right arm swings forward and the forearm back by as much: the gun comes up in front of the
// chest and stays level (the arm's turns cancel), so the muzzle keeps one lean to the guard
// while the burst is fired.
AnimationClipRef ShootClip() {
  AnimationClip clip{"Attack", kShootLength, false, {}};
  clip.Curve("Hips/Spine/RightUpperArm").angleX = {
      {0, -kGunRaise}, {0.4f, -kGunRaise}, {kShootLength, 0}};
  clip.Curve("Hips/Spine/RightUpperArm/RightForearm").angleX = {
      {0, kGunRaise}, {0.4f, kGunRaise}, {kShootLength, 0}};
  clip.Curve("Hips/Spine/LeftUpperArm").angleX = {{0, -30}, {0.4f, -30}, {kShootLength, 0}};
  return std::make_shared<const AnimationClip>(std::move(clip));
}

AnimatorControllerDef ControllerDef(AnimationClipRef attack) {
  AnimatorControllerDef def;
  def.parameters = {{"Walking", AnimatorParameterType::kBool},
                    {"Attack", AnimatorParameterType::kTrigger}};
  def.states = {{"Idle", IdleClip()}, {"Walk", WalkClip()}, {"Attack", std::move(attack)}};
  def.transitions = {
      {"", "Attack", {AnimatorConditionDef::Triggered("Attack")}, -1, 0.05f},
      {"Idle", "Walk", {AnimatorConditionDef::IsTrue("Walking")}},
      {"Walk", "Idle", {AnimatorConditionDef::IsFalse("Walking")}},
      {"Attack", "Idle", {}, 1, 0.1f},
  };
  def.defaultState = "Idle";
  return def;
}

AnimatorControllerRef BuildController(AnimationClipRef attack) {
  auto built = AnimatorController::Build(ControllerDef(std::move(attack)));
  // The definition above is fixed; a refusal is a mistake in it, found by the tests.
  if (!built) LogError("staff animation: " + built.error());
  assert(built && "the staff's animator controller is refused");
  return built ? built.value() : nullptr;
}

}  // namespace

const AnimatorControllerRef& StaffAnimatorController() {
  static const AnimatorControllerRef controller = BuildController(AttackClip());
  return controller;
}

const AnimatorControllerRef& GuardAnimatorController() {
  static const AnimatorControllerRef controller = BuildController(ShootClip());
  return controller;
}

}  // namespace vork
