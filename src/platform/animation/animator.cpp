#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/frame_phases.h"
#include "platform/engine/engine.h"
#include "platform/scene/refusal.h"
#include "platform/scene/scene_object.h"

namespace vork {
namespace {

// (s) Frame times rarely sum to a fade or an exit time exactly; this much short counts as there.
constexpr double kClockTolerance = 1e-6;

const char* TypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::kBool:
      return "bool";
    case AnimatorParameterType::kTrigger:
      return "trigger";
    case AnimatorParameterType::kFloat:
      return "float";
  }
  return "parameter";
}

bool Holds(const AnimatorController::Condition& condition, float value) {
  switch (condition.mode) {
    case AnimatorConditionMode::kIsTrue:
      return value != 0;
    case AnimatorConditionMode::kIsFalse:
      return value == 0;
    case AnimatorConditionMode::kGreater:
      return value > condition.threshold;
    case AnimatorConditionMode::kLess:
      return value < condition.threshold;
  }
  return false;
}

}  // namespace

void Animator::Describe(TypeBuilder<Animator>& type) {
  // The state as a field, so that a script can read which animation plays (writing it jumps
  // there, as Play does).
  auto state = [](const Animator& animator) { return std::string(animator.currentState()); };
  type.Property("state", state, &Animator::Play)
      .Operation("SetBool", &Animator::SetBool)
      .Operation("GetBool", &Animator::GetBool)
      .Operation("SetTrigger", &Animator::SetTrigger)
      .Operation("ResetTrigger", &Animator::ResetTrigger)
      .Operation("SetFloat", &Animator::SetFloat)
      .Operation("GetFloat", &Animator::GetFloat)
      .Operation("Play", &Animator::Play)
      .Operation("Rebind", &Animator::Rebind)
      .Operation("currentState", &Animator::currentState)
      .Operation("IsInState", &Animator::IsInState)
      .Operation("normalizedTime", &Animator::normalizedTime)
      .Operation("isInTransition", &Animator::isInTransition);
}

void Animator::SetController(AnimatorControllerRef controller) {
  controller_ = std::move(controller);
  parameters_.clear();
  bones_.clear();
  bound_ = false;
  posed_ = false;
  from_state_ = -1;
  state_ = -1;
  state_time_ = 0;
  if (!controller_) return;
  for (const AnimatorParameterDef& parameter : controller_->parameters()) {
    parameters_.push_back(parameter.defaultValue != 0 &&
                                  parameter.type != AnimatorParameterType::kFloat
                              ? 1.0f
                              : parameter.defaultValue);
  }
  state_ = controller_->defaultState();
}

void Animator::SetBool(std::string_view name, bool value) {
  const int index = Parameter(name, AnimatorParameterType::kBool, "SetBool");
  if (index >= 0) parameters_[index] = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
  const int index = Parameter(name, AnimatorParameterType::kBool, "GetBool");
  return index >= 0 && parameters_[index] != 0;
}

void Animator::SetTrigger(std::string_view name) {
  const int index = Parameter(name, AnimatorParameterType::kTrigger, "SetTrigger");
  if (index >= 0) parameters_[index] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
  const int index = Parameter(name, AnimatorParameterType::kTrigger, "ResetTrigger");
  if (index >= 0) parameters_[index] = 0;
}

void Animator::SetFloat(std::string_view name, float value) {
  const int index = Parameter(name, AnimatorParameterType::kFloat, "SetFloat");
  if (index < 0) return;
  if (!std::isfinite(value)) {
    Report("nan:" + std::string(name),
           "SetFloat(\"" + std::string(name) + "\"): the value is not a number; ignored");
    return;
  }
  parameters_[index] = value;
}

float Animator::GetFloat(std::string_view name) const {
  const int index = Parameter(name, AnimatorParameterType::kFloat, "GetFloat");
  return index >= 0 ? parameters_[index] : 0.0f;
}

void Animator::Play(std::string_view state) {
  const int index = controller_ ? controller_->StateIndex(state) : -1;
  if (index < 0) {
    Report("state:" + std::string(state),
           "Play(\"" + std::string(state) + "\"): the controller has no such state; ignored");
    return;
  }
  state_ = index;
  state_time_ = 0;
  from_state_ = -1;
  posed_ = false;
}

std::string_view Animator::currentState() const {
  if (!controller_) return {};
  return controller_->states()[state_].name;
}

float Animator::normalizedTime() const {
  if (!controller_) return 0;
  return static_cast<float>(state_time_ / ClipLength(state_));
}

// Called every frame by the game with literal names, so the texts are only made on misuse.
int Animator::Parameter(std::string_view name, AnimatorParameterType type, const char* call) const {
  auto quoted = [&] { return std::string(call) + "(\"" + std::string(name) + "\"): "; };
  if (!controller_) {
    Report({}, quoted() + "the Animator has no controller; ignored");
    return -1;
  }
  const int index = controller_->ParameterIndex(name);
  if (index >= 0 && controller_->parameters()[index].type == type) return index;
  const std::string key = std::string(TypeName(type)) + ":" + std::string(name);
  if (index < 0) {
    Report(key, quoted() + "the controller has no " + TypeName(type) + " of that name; ignored");
    return -1;
  }
  Report(key, quoted() + "that is a " + TypeName(controller_->parameters()[index].type) +
                  ", not a " + TypeName(type) + "; ignored");
  return -1;
}

// Without a controller there is nobody to share the note with, so the Animator keeps it.
void Animator::Report(const std::string& key, const std::string& message) const {
  if (controller_ ? !controller_->FirstReport(key) : reported_no_controller_) return;
  if (!controller_) reported_no_controller_ = true;
  Refuse(*this, message);
}

void Animator::Update() {
  if (!controller_) return;
  PhaseMark animation(FramePhase::kAnimation);
  const float dt = engine().time().deltaTime();
  if (posed_ && !(dt > 0)) return;
  if (!bound_) Bind();
  if (posed_) Advance(dt);
  if (from_state_ < 0) {
    if (const AnimatorController::Transition* transition = ReadyTransition()) Fire(*transition);
  }
  Pose();
  if (from_state_ >= 0 && FadeWeight() >= 1) from_state_ = -1;
  posed_ = true;
}

void Animator::Bind() {
  bound_ = true;
  const std::vector<std::string>& paths = controller_->bonePaths();
  bones_.assign(paths.size(), AnimatedBone{});
  std::string missing;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    SceneObject* bone = paths[i].empty() ? &object() : object().FindChild(paths[i]);
    if (bone) {
      bones_[i].Bind(*bone);
      continue;
    }
    missing += (missing.empty() ? "\"" : ", \"") + paths[i] + "\"";
  }
  if (!missing.empty()) {
    Report("bones:" + missing, "no bone at " + missing + "; their curves are skipped");
  }
}

void Animator::Advance(float dt) {
  const auto& states = controller_->states();
  state_time_ += static_cast<double>(dt) * states[state_].speed;
  if (from_state_ < 0) return;
  from_time_ += static_cast<double>(dt) * states[from_state_].speed;
  fade_elapsed_ += dt;
}

const AnimatorController::Transition* Animator::ReadyTransition() const {
  for (const AnimatorController::Transition& transition : controller_->anyStateTransitions()) {
    if (transition.to == state_ && !transition.can_transition_to_self) continue;
    if (Ready(transition)) return &transition;
  }
  for (const AnimatorController::Transition& transition :
       controller_->states()[state_].transitions) {
    if (Ready(transition)) return &transition;
  }
  return nullptr;
}

bool Animator::Ready(const AnimatorController::Transition& transition) const {
  if (transition.exit_time >= 0 &&
      state_time_ + kClockTolerance < transition.exit_time * ClipLength(state_)) {
    return false;
  }
  return std::all_of(transition.conditions.begin(), transition.conditions.end(),
                     [this](const AnimatorController::Condition& condition) {
                       return Holds(condition, parameters_[condition.parameter]);
                     });
}

void Animator::Fire(const AnimatorController::Transition& transition) {
  for (const AnimatorController::Condition& condition : transition.conditions) {
    if (controller_->parameters()[condition.parameter].type == AnimatorParameterType::kTrigger) {
      parameters_[condition.parameter] = 0;
    }
  }
  from_state_ = state_;
  from_time_ = state_time_;
  fade_elapsed_ = 0;
  fade_duration_ = transition.fade_duration;
  state_ = transition.to;
  state_time_ = 0;
}

void Animator::Pose() {
  const auto& states = controller_->states();
  const AnimatorController::State& to = states[state_];
  const AnimatorController::State* from = from_state_ >= 0 ? &states[from_state_] : nullptr;
  const float weight = FadeWeight();
  const float to_time = to.clip ? to.clip->LocalTime(state_time_) : 0;
  const float from_time = from && from->clip ? from->clip->LocalTime(from_time_) : 0;
  for (std::size_t bone = 0; bone < bones_.size(); ++bone) {
    const int to_curve = to.curve_of_bone[bone];
    const int from_curve = from ? from->curve_of_bone[bone] : -1;
    if (to_curve < 0 && from_curve < 0) continue;
    SceneObject* object = bones_[bone].object.get();
    if (!object) continue;
    const CurveSample to_sample{to_curve >= 0 ? &to.clip->curves[to_curve] : nullptr, to_time};
    const CurveSample from_sample{from_curve >= 0 ? &from->clip->curves[from_curve] : nullptr,
                                  from_time};
    PoseBone(bones_[bone], *object, from_sample, to_sample, weight);
  }
}

float Animator::FadeWeight() const {
  if (from_state_ < 0 || fade_elapsed_ + kClockTolerance >= fade_duration_) return 1;
  return static_cast<float>(fade_elapsed_ / fade_duration_);
}

float Animator::ClipLength(int state) const {
  const AnimationClipRef& clip = controller_->states()[state].clip;
  return clip ? clip->length : 1.0f;
}

}  // namespace vork
