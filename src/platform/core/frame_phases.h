#pragma once

#include <array>
#include <chrono>
#include <cstddef>

namespace vork {

/// What a frame's time is spent on. The engine marks its steps and a few facilities mark their
/// own work inside them; time in no mark is kOther (starts, destruction, the scene swap).
enum class FramePhase : std::size_t {
  kOther,
  kBehaviour,  ///< components' per-frame steps, delayed calls and routines
  kSensing,    ///< physics queries: sphere checks and overlaps, ray casts, sweeps
  kCrowd,      ///< the path-finding agents' step
  kPhysics,    ///< the fixed physics steps and their contact callbacks
  kAnimation,  ///< animators posing bones
  kAudio,      ///< the audio step: starting, moving and mixing sounds
  kCount,
};

/// The name of a phase, in lower case ("behaviour", "sensing", …).
const char* PhaseName(FramePhase phase);

/// Time spent in each phase, for benchmarks and profiling. Off until Enable(true), and then
/// only on the thread that enabled it: a mark elsewhere costs one test of a flag. Marks nest,
/// and time is charged to the innermost one, so the phases add up to the time measured.
class FramePhases {
 public:
  using Seconds = std::array<double, static_cast<std::size_t>(FramePhase::kCount)>;

  /// Starts (or stops) the accounting on the calling thread, from zero.
  static void Enable(bool on);
  /// (s) in each phase since Enable or the last Take, charging the time until now; starts over.
  static Seconds Take();
};

/// Charges the time from its making until it goes to `phase` (less what nested marks take).
class PhaseMark {
 public:
  explicit PhaseMark(FramePhase phase) {
    if (Active()) Enter(phase);
  }
  ~PhaseMark() {
    if (entered_) Leave();
  }
  PhaseMark(const PhaseMark&) = delete;
  PhaseMark& operator=(const PhaseMark&) = delete;

 private:
  static bool Active();
  void Enter(FramePhase phase);
  void Leave();

  FramePhase outer_ = FramePhase::kOther;
  bool entered_ = false;
};

}  // namespace vork
