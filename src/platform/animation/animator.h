#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/animation/bone_pose.h"
#include "platform/scene/component.h"
#include "platform/scene/component_type.h"

namespace vork {

/// Plays a shared AnimatorController on the bones below its object: the current state's clip
/// poses the bones once per frame in the per-frame step, with the frame's game time (at time
/// scale 0 the pose, the clocks and the state machine all stand still). Parameters (bools,
/// triggers, floats) steer the transitions; a transition cross-fades from the clip it leaves,
/// which keeps playing, to the one it enters.
///
/// Order within a frame. Per-frame steps run in the order components were added, so a
/// component that adjusts a bone after the animation (the creature bending its neck into its
/// turns) must be added to the scene after the creature's Animator: it then writes last and
/// its change is what is drawn. The Animator only writes the channels its clips key, so such a
/// component may own a channel outright (the roll of the neck) as long as no clip keys it.
/// Parameters set by a component that runs after the Animator take effect in the next frame.
///
/// In one frame the Animator advances its clocks, then fires at most one transition (a state
/// entered this frame shows its first key), then poses. A transition runs to the end of its
/// fade before another is considered; triggers set meanwhile wait for it. A trigger stays set
/// until a transition uses it or ResetTrigger clears it. Bones are looked up by path at the
/// first per-frame step after SetController and kept; their pose at that moment is the rest
/// pose a channel fades back to when the next clip does not key it.
///
/// A disabled Animator leaves its bones as they are (the ragdoll of a dead staff member takes
/// over) and its clocks stop; parameters can still be set. Names the controller does not know,
/// or that name a parameter of another type, are logged once per controller and ignored.
class Animator : public Component {
  VORK_COMPONENT(Animator)

 public:
  Animator() = default;
  explicit Animator(AnimatorControllerRef controller) { SetController(std::move(controller)); }
  static void Describe(TypeBuilder<Animator>& type);

  /// Starts over in the default state with every parameter at its default; null stops the
  /// animation and leaves the bones as they are.
  void SetController(AnimatorControllerRef controller);
  const AnimatorControllerRef& controller() const { return controller_; }

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;

  /// Jumps to the start of `state` without a fade. Unknown states are logged and ignored.
  void Play(std::string_view state);
  /// Looks the bones up again at the next per-frame step and takes their pose as the rest pose.
  void Rebind() { bound_ = false; }

  /// The current state's name; empty without a controller. During a fade, the state entered.
  std::string_view currentState() const;
  bool IsInState(std::string_view state) const { return controller_ && currentState() == state; }
  /// How many times the current state's clip has played through (1 at the end of a one-shot);
  /// not wrapped for looping clips.
  float normalizedTime() const;
  bool isInTransition() const { return from_state_ >= 0; }

 protected:
  void Update() override;

 private:
  /// The parameter of that name and type, or -1 after logging the misuse once.
  int Parameter(std::string_view name, AnimatorParameterType type, const char* call) const;
  void Report(const std::string& key, const std::string& message) const;
  void Bind();
  void Advance(float dt);
  const AnimatorController::Transition* ReadyTransition() const;
  bool Ready(const AnimatorController::Transition& transition) const;
  void Fire(const AnimatorController::Transition& transition);
  void Pose();
  float FadeWeight() const;
  float ClipLength(int state) const;

  AnimatorControllerRef controller_;
  std::vector<float> parameters_;    // bools and triggers as 0 or 1
  std::vector<AnimatedBone> bones_;  // as the controller's bonePaths()
  int state_ = -1;
  // Clocks in double: a looping idle keeps its frame-sized steps after an hour of play.
  double state_time_ = 0;     // (s) of clip time played in the current state
  int from_state_ = -1;       // the state being faded out, or -1
  double from_time_ = 0;      // (s) of clip time played in it
  double fade_elapsed_ = 0;   // (s)
  double fade_duration_ = 0;  // (s)
  bool bound_ = false;
  bool posed_ = false;  // false until the first pose of the current state: its clock waits
  mutable bool reported_no_controller_ = false;
};

}  // namespace vork
