#include "platform/core/frame_phases.h"

namespace vork {
namespace {

using Clock = std::chrono::steady_clock;

// Per thread, so that a scene built in the background never touches the main thread's sums.
struct Account {
  bool on = false;
  FramePhase current = FramePhase::kOther;
  Clock::time_point since;
  FramePhases::Seconds spent{};

  // Charges the time since the last switch to the phase that was running.
  void Charge(Clock::time_point now) {
    spent[static_cast<std::size_t>(current)] += std::chrono::duration<double>(now - since).count();
    since = now;
  }
};

thread_local Account account;

}  // namespace

const char* PhaseName(FramePhase phase) {
  switch (phase) {
    case FramePhase::kOther:
      return "other";
    case FramePhase::kBehaviour:
      return "behaviour";
    case FramePhase::kSensing:
      return "sensing";
    case FramePhase::kCrowd:
      return "crowd";
    case FramePhase::kPhysics:
      return "physics";
    case FramePhase::kAnimation:
      return "animation";
    case FramePhase::kAudio:
      return "audio";
    case FramePhase::kCount:
      break;
  }
  return "?";
}

void FramePhases::Enable(bool on) {
  account = Account{};
  account.on = on;
  account.since = Clock::now();
}

FramePhases::Seconds FramePhases::Take() {
  account.Charge(Clock::now());
  Seconds taken = account.spent;
  account.spent = {};
  return taken;
}

bool PhaseMark::Active() {
  return account.on;
}

void PhaseMark::Enter(FramePhase phase) {
  account.Charge(Clock::now());
  outer_ = account.current;
  account.current = phase;
  entered_ = true;
}

void PhaseMark::Leave() {
  account.Charge(Clock::now());
  account.current = outer_;
}

}  // namespace vork
