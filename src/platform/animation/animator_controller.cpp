#include "platform/animation/animator_controller.h"

#include <algorithm>
#include <cmath>

namespace vork {
namespace {

using BuildResult = Result<std::shared_ptr<const AnimatorController>>;

template <class Def>
int IndexByName(const std::vector<Def>& list, std::string_view name) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

template <class Def>
std::string NameFault(const std::vector<Def>& list, const char* what) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].name.empty()) return std::string(what) + " " + std::to_string(i) + " has no name";
    if (IndexByName(list, list[i].name) != static_cast<int>(i)) {
      return std::string("two ") + what + "s are named \"" + list[i].name + "\"";
    }
  }
  return {};
}

std::string ParameterFault(const std::vector<AnimatorParameterDef>& parameters) {
  if (std::string fault = NameFault(parameters, "parameter"); !fault.empty()) return fault;
  for (const AnimatorParameterDef& parameter : parameters) {
    if (!std::isfinite(parameter.defaultValue)) {
      return "parameter \"" + parameter.name + "\" has a default that is not a number";
    }
  }
  return {};
}

std::string ConditionFault(const AnimatorConditionDef& condition,
                           const AnimatorParameterDef& parameter) {
  using Mode = AnimatorConditionMode;
  const bool on_float = condition.mode == Mode::kGreater || condition.mode == Mode::kLess;
  switch (parameter.type) {
    case AnimatorParameterType::kFloat:
      if (!on_float) return "tests the float \"" + parameter.name + "\" as a bool";
      if (!std::isfinite(condition.threshold)) return "has a threshold that is not a number";
      return {};
    case AnimatorParameterType::kTrigger:
      if (condition.mode != Mode::kIsTrue) {
        return "tests the trigger \"" + parameter.name + "\" for anything but being set";
      }
      return {};
    case AnimatorParameterType::kBool:
      if (on_float) return "compares the bool \"" + parameter.name + "\" with a number";
      return {};
  }
  return {};
}

std::string TransitionTimingFault(const AnimatorTransitionDef& transition) {
  if (!std::isfinite(transition.exitTime)) return "has an exit time that is not a number";
  if (!std::isfinite(transition.fadeDuration) || transition.fadeDuration < 0) {
    return "needs a fade of 0 seconds or more";
  }
  if (transition.conditions.empty() && transition.exitTime < 0) {
    return "has neither conditions nor an exit time, so it would never wait";
  }
  return {};
}

}  // namespace

BuildResult AnimatorController::Build(const AnimatorControllerDef& def) {
  auto fail = [](const std::string& why) {
    return BuildResult::Fail("animator controller: " + why);
  };
  if (def.states.empty()) return fail("it has no states");
  if (std::string fault = ParameterFault(def.parameters); !fault.empty()) return fail(fault);

  std::shared_ptr<AnimatorController> built(new AnimatorController());
  built->parameters_ = def.parameters;
  if (std::string fault = built->AddStates(def); !fault.empty()) return fail(fault);
  for (const AnimatorTransitionDef& transition : def.transitions) {
    if (std::string fault = built->AddTransition(def, transition); !fault.empty()) {
      return fail(fault);
    }
  }
  return BuildResult::Ok(std::move(built));
}

std::string AnimatorController::AddStates(const AnimatorControllerDef& def) {
  if (std::string fault = NameFault(def.states, "state"); !fault.empty()) return fault;
  for (const AnimatorStateDef& state : def.states) {
    if (!std::isfinite(state.speed) || state.speed < 0) {
      return "state \"" + state.name + "\" needs a speed of 0 or more";
    }
    if (state.clip) {
      const Result<void> checked = ValidateClip(*state.clip);
      if (!checked) return "state \"" + state.name + "\": " + checked.error();
      for (const BoneCurve& curve : state.clip->curves) {
        if (BoneIndex(curve.path) < 0) bone_paths_.push_back(curve.path);
      }
    }
    states_.push_back(State{state.name, state.clip, state.speed, {}, {}});
  }
  for (State& state : states_) {
    state.curve_of_bone.assign(bone_paths_.size(), -1);
    if (!state.clip) continue;
    for (std::size_t curve = 0; curve < state.clip->curves.size(); ++curve) {
      state.curve_of_bone[BoneIndex(state.clip->curves[curve].path)] = static_cast<int>(curve);
    }
  }
  if (def.defaultState.empty()) return {};
  default_state_ = IndexByName(def.states, def.defaultState);
  if (default_state_ < 0) {
    return "the default state \"" + def.defaultState + "\" is not one of its states";
  }
  return {};
}

std::string AnimatorController::AddTransition(const AnimatorControllerDef& def,
                                              const AnimatorTransitionDef& transition) {
  const std::string label = "the transition \"" +
                            (transition.from.empty() ? "any state" : transition.from) + "\" -> \"" +
                            transition.to + "\" ";
  const int from = transition.from.empty() ? -1 : StateIndex(transition.from);
  const int to = StateIndex(transition.to);
  if ((!transition.from.empty() && from < 0) || to < 0) return label + "names an unknown state";
  if (std::string fault = TransitionTimingFault(transition); !fault.empty()) return label + fault;

  Transition resolved{
      to, {}, transition.exitTime, transition.fadeDuration, transition.canTransitionToSelf};
  for (const AnimatorConditionDef& condition : transition.conditions) {
    const int parameter = ParameterIndex(condition.parameter);
    if (parameter < 0) return label + "tests the unknown parameter \"" + condition.parameter + "\"";
    std::string fault = ConditionFault(condition, def.parameters[parameter]);
    if (!fault.empty()) return label + fault;
    resolved.conditions.push_back({parameter, condition.mode, condition.threshold});
  }
  (from < 0 ? any_state_ : states_[from].transitions).push_back(std::move(resolved));
  return {};
}

int AnimatorController::BoneIndex(std::string_view path) const {
  auto found = std::find(bone_paths_.begin(), bone_paths_.end(), path);
  return found == bone_paths_.end() ? -1 : static_cast<int>(found - bone_paths_.begin());
}

int AnimatorController::ParameterIndex(std::string_view name) const {
  return IndexByName(parameters_, name);
}

int AnimatorController::StateIndex(std::string_view name) const {
  return IndexByName(states_, name);
}

bool AnimatorController::FirstReport(std::string_view what) const {
  std::lock_guard lock(reported_mutex_);
  if (reported_.find(what) != reported_.end()) return false;
  reported_.emplace(what);
  return true;
}

}  // namespace vork
