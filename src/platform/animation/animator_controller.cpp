/*
 * Turns an authored state machine into one resolved to indices, or stops at the first fault with a
 * message saying where it lies. Build checks the parameters, then adds the states, then the
 * transitions; that order matters, because a transition looks its names up in the states and
 * parameters already stored. Messages grow on the way out: a check supplies the fault, its caller
 * puts the state or transition in front, and Build adds the common prefix. Once built, only the
 * set of reported misuses still changes, and a mutex guards it.
 */
#include "platform/animation/animator_controller.h"

#include <algorithm>
#include <cmath>

namespace vork {
namespace {

using BuildResult = Result<std::shared_ptr<const AnimatorController>>;
using Check = Result<void>;

// Linear search that returns the first match; CheckNames depends on getting the first one.
template <class Def>
int IndexByName(const std::vector<Def>& list, std::string_view name) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

template <class Def>
Check CheckNames(const std::vector<Def>& list, const char* what) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].name.empty()) {
      return Check::Fail(std::string(what) + " " + std::to_string(i) + " has no name");
    }
    // A repeated name finds its earlier entry instead of itself: with "idle", "walk", "idle", the
    // entry at 2 looks up 0 and fails.
    if (IndexByName(list, list[i].name) != static_cast<int>(i)) {
      return Check::Fail(std::string("two ") + what + "s are named \"" + list[i].name + "\"");
    }
  }
  return Check::Ok();
}

Check CheckParameters(const std::vector<AnimatorParameterDef>& parameters) {
  if (Check names = CheckNames(parameters, "parameter"); !names) return names;
  for (const AnimatorParameterDef& parameter : parameters) {
    if (!std::isfinite(parameter.defaultValue)) {
      return Check::Fail("parameter \"" + parameter.name + "\" has a default that is not a number");
    }
  }
  return Check::Ok();
}

// The messages have no subject, because AddTransition puts the transition's label before them. The
// threshold is checked for floats only; for the other types it is not looked at.
Check CheckCondition(const AnimatorConditionDef& condition, const AnimatorParameterDef& parameter) {
  using Mode = AnimatorConditionMode;
  const bool on_float = condition.mode == Mode::kGreater || condition.mode == Mode::kLess;
  switch (parameter.type) {
    case AnimatorParameterType::kFloat:
      if (!on_float) return Check::Fail("tests the float \"" + parameter.name + "\" as a bool");
      if (!std::isfinite(condition.threshold)) {
        return Check::Fail("has a threshold that is not a number");
      }
      return Check::Ok();
    case AnimatorParameterType::kTrigger:
      // A trigger can only be tested for being set, so kIsFalse is refused here although a bool
      // accepts it.
      if (condition.mode != Mode::kIsTrue) {
        return Check::Fail("tests the trigger \"" + parameter.name +
                           "\" for anything but being set");
      }
      return Check::Ok();
    case AnimatorParameterType::kBool:
      if (on_float) {
        return Check::Fail("compares the bool \"" + parameter.name + "\" with a number");
      }
      return Check::Ok();
  }
  return Check::Ok();
}

Check CheckTiming(const AnimatorTransitionDef& transition) {
  if (!std::isfinite(transition.exitTime)) {
    return Check::Fail("has an exit time that is not a number");
  }
  // The finite test is needed beside the comparison: NaN < 0 is false, so a NaN fade would
  // otherwise pass.
  if (!std::isfinite(transition.fadeDuration) || transition.fadeDuration < 0) {
    return Check::Fail("needs a fade of 0 seconds or more");
  }
  // An exit time of exactly 0 counts as one, so a transition without conditions passes with 0 but
  // fails with the default of -1.
  if (transition.conditions.empty() && transition.exitTime < 0) {
    return Check::Fail("has neither conditions nor an exit time, so it would never wait");
  }
  return Check::Ok();
}

}  // namespace

BuildResult AnimatorController::Build(const AnimatorControllerDef& def) {
  auto fail = [](const std::string& why) {
    return BuildResult::Fail("animator controller: " + why);
  };
  if (def.states.empty()) return fail("it has no states");
  if (Check parameters = CheckParameters(def.parameters); !parameters) {
    return fail(parameters.error());
  }

  // The constructor is private, which std::make_shared could not call. The object stays mutable
  // until it is returned as a pointer to const; on a failure the shared pointer frees it.
  std::shared_ptr<AnimatorController> built(new AnimatorController());
  // Copied in order, so an index from ParameterIndex fits def.parameters as well, which
  // AddTransition relies on.
  built->parameters_ = def.parameters;
  if (Check states = built->AddStates(def); !states) return fail(states.error());
  for (const AnimatorTransitionDef& transition : def.transitions) {
    if (Check added = built->AddTransition(def, transition); !added) return fail(added.error());
  }
  return BuildResult::Ok(std::move(built));
}

// Works in two passes: the first collects the states and the bone paths of all clips, the second
// maps bones to curves, since the number of bones is known only after the last clip has been read.
Result<void> AnimatorController::AddStates(const AnimatorControllerDef& def) {
  if (Check names = CheckNames(def.states, "state"); !names) return names;
  for (const AnimatorStateDef& state : def.states) {
    if (!std::isfinite(state.speed) || state.speed < 0) {
      return Check::Fail("state \"" + state.name + "\" needs a speed of 0 or more");
    }
    if (state.clip) {
      const Check checked = ValidateClip(*state.clip);
      if (!checked) return Check::Fail("state \"" + state.name + "\": " + checked.error());
      for (const BoneCurve& curve : state.clip->curves) {
        // Keeps each path once, in order of first appearance. Clips keying hip, neck and then
        // neck, tail give hip, neck, tail.
        if (BoneIndex(curve.path) < 0) bone_paths_.push_back(curve.path);
      }
    }
    states_.push_back(State{state.name, state.clip, state.speed, {}, {}});
  }
  for (State& state : states_) {
    // Starts with no curve for any bone, which is also what a state without a clip keeps. In the
    // example above the second clip ends up with -1, 0, 1.
    state.curve_of_bone.assign(bone_paths_.size(), -1);
    if (!state.clip) continue;
    for (std::size_t curve = 0; curve < state.clip->curves.size(); ++curve) {
      state.curve_of_bone[BoneIndex(state.clip->curves[curve].path)] = static_cast<int>(curve);
    }
  }
  // default_state_ then stays 0, a valid index because Build has already refused an empty list of
  // states.
  if (def.defaultState.empty()) return Check::Ok();
  default_state_ = IndexByName(def.states, def.defaultState);
  if (default_state_ < 0) {
    return Check::Fail("the default state \"" + def.defaultState + "\" is not one of its states");
  }
  return Check::Ok();
}

Result<void> AnimatorController::AddTransition(const AnimatorControllerDef& def,
                                               const AnimatorTransitionDef& transition) {
  const std::string label = "the transition \"" +
                            (transition.from.empty() ? "any state" : transition.from) + "\" -> \"" +
                            transition.to + "\" ";
  const int from = transition.from.empty() ? -1 : StateIndex(transition.from);
  const int to = StateIndex(transition.to);
  // An index of -1 in from means either any state or a name not found, so the authored name has to
  // be consulted to tell them apart. The target has no such wildcard: an empty one fails here.
  if ((!transition.from.empty() && from < 0) || to < 0) {
    return Check::Fail(label + "names an unknown state");
  }
  if (Check timing = CheckTiming(transition); !timing) return Check::Fail(label + timing.error());

  Transition resolved{
      to, {}, transition.exitTime, transition.fadeDuration, transition.canTransitionToSelf};
  for (const AnimatorConditionDef& condition : transition.conditions) {
    const int parameter = ParameterIndex(condition.parameter);
    if (parameter < 0) {
      return Check::Fail(label + "tests the unknown parameter \"" + condition.parameter + "\"");
    }
    const Check fits = CheckCondition(condition, def.parameters[parameter]);
    if (!fits) return Check::Fail(label + fits.error());
    resolved.conditions.push_back({parameter, condition.mode, condition.threshold});
  }
  (from < 0 ? any_state_ : states_[from].transitions).push_back(std::move(resolved));
  return Check::Ok();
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

// The controller is shared and const, so the set is mutable and locked. The set's transparent
// comparison lets a repeated report be found without building a string; only a new one is copied
// in.
bool AnimatorController::FirstReport(std::string_view what) const {
  std::lock_guard lock(reported_mutex_);
  if (reported_.find(what) != reported_.end()) return false;
  reported_.emplace(what);
  return true;
}

}  // namespace vork
