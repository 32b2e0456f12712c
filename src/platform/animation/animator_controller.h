#pragma once

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/core/result.h"

namespace vork {

using AnimationClipRef = std::shared_ptr<const AnimationClip>;

enum class AnimatorParameterType {
  kBool,
  kTrigger,  ///< set by SetTrigger, cleared by the transition it fires (or ResetTrigger)
  kFloat,
};

struct AnimatorParameterDef {
  std::string name = {};
  AnimatorParameterType type = AnimatorParameterType::kBool;
  float defaultValue = 0;  ///< bools and triggers: non-zero is set
};

enum class AnimatorConditionMode {
  kIsTrue,   ///< a bool is true, or a trigger is set
  kIsFalse,  ///< a bool is false
  kGreater,  ///< a float is above the threshold
  kLess,     ///< a float is below the threshold
};

struct AnimatorConditionDef {
  std::string parameter = {};
  AnimatorConditionMode mode = AnimatorConditionMode::kIsTrue;
  float threshold = 0;  ///< floats only

  static AnimatorConditionDef IsTrue(std::string name) { return {std::move(name)}; }
  static AnimatorConditionDef IsFalse(std::string name) {
    return {std::move(name), AnimatorConditionMode::kIsFalse};
  }
  static AnimatorConditionDef Triggered(std::string name) { return IsTrue(std::move(name)); }
  static AnimatorConditionDef Greater(std::string name, float threshold) {
    return {std::move(name), AnimatorConditionMode::kGreater, threshold};
  }
  static AnimatorConditionDef Less(std::string name, float threshold) {
    return {std::move(name), AnimatorConditionMode::kLess, threshold};
  }
};

struct AnimatorStateDef {
  std::string name = {};
  AnimationClipRef clip = {};  ///< null: the state poses nothing
  float speed = 1;             ///< playback rate of the clip [Limit: >= 0]
};

struct AnimatorTransitionDef {
  std::string from = {};  ///< the state it leaves; empty for any state
  std::string to = {};
  std::vector<AnimatorConditionDef> conditions = {};  ///< all must hold
  /// Fraction of the clip played before the transition may fire (1: at the end of a one-shot);
  /// below 0 for none. A transition needs conditions, an exit time or both.
  float exitTime = -1;
  float fadeDuration = 0.1f;         ///< (s) of cross-fade [Limit: >= 0]
  bool canTransitionToSelf = false;  ///< any-state transitions only: may restart the state
};

/// A state machine as plain data, the way content authors it.
struct AnimatorControllerDef {
  std::vector<AnimatorParameterDef> parameters = {};
  std::vector<AnimatorStateDef> states = {};
  std::vector<AnimatorTransitionDef> transitions = {};
  std::string defaultState = {};  ///< empty for the first state
};

/// A state machine checked and resolved to indices, shared read-only by every Animator that
/// runs it: a thousand staff members hold one controller and keep only their own state,
/// clock and parameter values. Built once from an AnimatorControllerDef.
class AnimatorController {
 public:
  struct Condition {
    int parameter;
    AnimatorConditionMode mode;
    float threshold;
  };
  struct Transition {
    int to;
    std::vector<Condition> conditions;
    float exit_time;  // below 0: none
    float fade_duration;
    bool can_transition_to_self;
  };
  struct State {
    std::string name;
    AnimationClipRef clip;
    float speed;
    std::vector<Transition> transitions;  // in authored order
    // For every bone of bonePaths(), the index of its curve in the clip, or -1.
    std::vector<int> curve_of_bone;
  };

  /// Fails, naming the fault, for empty or repeated names, references to unknown states or
  /// parameters, conditions that do not fit their parameter's type, transitions that could
  /// never wait, negative speeds or fades, and clips that ValidateClip refuses.
  static Result<std::shared_ptr<const AnimatorController>> Build(const AnimatorControllerDef& def);

  const std::vector<AnimatorParameterDef>& parameters() const { return parameters_; }
  const std::vector<State>& states() const { return states_; }
  /// Checked before the current state's own transitions, in authored order.
  const std::vector<Transition>& anyStateTransitions() const { return any_state_; }
  int defaultState() const { return default_state_; }
  /// Every bone path that some state's clip animates, each once.
  const std::vector<std::string>& bonePaths() const { return bone_paths_; }

  /// -1 when there is none.
  int ParameterIndex(std::string_view name) const;
  int StateIndex(std::string_view name) const;

  /// True the first time `what` is asked about, so that a misuse repeated every frame by
  /// every animator of this controller is logged once.
  bool FirstReport(std::string_view what) const;

 private:
  AnimatorController() = default;
  // Each fails, naming the fault, when its part of the definition is not sound.
  Result<void> AddStates(const AnimatorControllerDef& def);
  Result<void> AddTransition(const AnimatorControllerDef& def,
                             const AnimatorTransitionDef& transition);
  int BoneIndex(std::string_view path) const;

  std::vector<AnimatorParameterDef> parameters_;
  std::vector<State> states_;
  std::vector<Transition> any_state_;
  int default_state_ = 0;
  std::vector<std::string> bone_paths_;

  mutable std::mutex reported_mutex_;
  mutable std::set<std::string, std::less<>> reported_;
};

using AnimatorControllerRef = std::shared_ptr<const AnimatorController>;

}  // namespace vork
