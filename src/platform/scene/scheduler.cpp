/*
 * Runs delayed operation calls by name and coroutine routines against the scene's clocks. A
 * routine lives in a slot: it runs at once when started, and after each stretch it is either
 * queued again by the wait it left in its promise or freed. Queued wakes refer to a slot by index
 * and generation, so they may outlive the routine they were meant for. RunDue drains what is due
 * into a local batch before running it, so anything scheduled meanwhile waits for a later RunDue.
 * Calls and wakes draw their order from one shared counter.
 */
#include "platform/scene/scheduler.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/scene/component.h"
#include "platform/scene/refusal.h"
#include "platform/scene/scene_object.h"

namespace vork {
namespace {

// Frame times are sums of doubles; a wait that ends on a frame boundary (0.05 s at 60 fps)
// must not slip to the next frame through rounding.
constexpr double kClockTolerance = 1e-6;

}  // namespace

// Destroys the coroutine frames directly instead of through Free, which writes to the owner's
// routine count: an owner may be gone by now.
Scheduler::~Scheduler() {
  for (Slot& slot : slots_) {
    if (slot.handle) slot.handle.destroy();
  }
}

// A negative or NaN delay becomes 0, because std::max keeps its first argument when the comparison
// is false. The target's call generation is stored with the call; if the component's has changed
// by the due time, the call is dropped.
void Scheduler::ScheduleCall(Component& target, std::string operation, float seconds) {
  calls_.push(Call{time_.time() + std::max(0.0f, seconds), next_order_++,
                   ComponentRef<Component>(&target), target.call_generation_,
                   std::move(operation)});
}

// Release hands the coroutine frame over to this function, so the refusal path has to destroy it.
// The first stretch runs before this returns, and a routine that finishes without waiting has
// already freed its slot by then.
void Scheduler::StartRoutine(Component& owner, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) return;
  if (owner.IsDestroyed() || !owner.object().ActiveInHierarchy()) {
    Refuse(owner, "routine not started: the object is inactive or destroyed");
    handle.destroy();
    return;
  }
  std::uint32_t index;
  if (!free_slots_.empty()) {
    index = free_slots_.back();
    free_slots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  slot.handle = handle;
  slot.owner = &owner;
  slot.cancelled = false;
  // Counted before Resume, since Resume may call Free, which takes both counts down again.
  ++owner.routines_;
  ++live_routines_;
  Resume(index);
}

void Scheduler::StopRoutines(Component& owner) {
  if (owner.routines_ == 0) return;
  for (std::uint32_t index = 0; index < slots_.size(); ++index) {
    Slot& slot = slots_[index];
    if (!slot.handle || slot.owner != &owner || slot.cancelled) continue;
    slot.cancelled = true;
    // A running coroutine cannot have its frame destroyed under it. It is just marked here, and
    // Resume frees it once control comes back.
    if (!slot.running) Free(index);
  }
}

void Scheduler::Resume(std::uint32_t index) {
  slots_[index].running = true;
  slots_[index].handle.resume();
  // The routine may have started others, so the slot vector may have moved.
  Slot& slot = slots_[index];
  slot.running = false;
  if (slot.handle.promise().failure) {
    try {
      // Rethrown just to get at the message; the exception goes no further, so one failing routine
      // does not keep the others in the batch from running.
      std::rethrow_exception(slot.handle.promise().failure);
    } catch (const std::exception& error) {
      Refuse(*slot.owner, std::string("routine failed: ") + error.what());
    } catch (...) {
      Refuse(*slot.owner, "routine failed");
    }
    slot.cancelled = true;
  }
  if (slot.cancelled || slot.handle.done()) {
    Free(index);
    return;
  }
  Queue(index);
}

void Scheduler::Queue(std::uint32_t index) {
  const Slot& slot = slots_[index];
  const RoutineWait& wait = slot.handle.promise().wait;
  // The due time is a placeholder until the wait's kind picks the clock. A negative wait gives a
  // time already past and so resumes at the next RunDue.
  Wake wake{0, next_order_++, index, slot.generation};
  double seconds = wait.seconds;
  if (std::isnan(seconds)) {
    // A NaN due time sorts nowhere: at the top of the queue it would hold up every other wait.
    Refuse(*slot.owner, "a routine's wait of NaN seconds is taken as 0");
    seconds = 0;
  }
  switch (wait.kind) {
    case RoutineWait::Kind::kFrame:
      // The frame it began waiting in; it resumes in a later one, even when it began before
      // this frame's routines run (in a start or per-frame step).
      wake.due = static_cast<double>(time_.frameCount());
      frame_waits_.push_back(wake);
      break;
    case RoutineWait::Kind::kGameSeconds:
      wake.due = time_.time() + seconds;
      game_waits_.push(wake);
      break;
    case RoutineWait::Kind::kRealSeconds:
      wake.due = time_.realtime() + seconds;
      real_waits_.push(wake);
      break;
  }
}

// Needs a slot that holds a routine and an owner that still exists. The index can be handed out
// again as soon as it is on the free list.
void Scheduler::Free(std::uint32_t index) {
  Slot& slot = slots_[index];
  slot.handle.destroy();
  slot.handle = {};
  --slot.owner->routines_;
  slot.owner = nullptr;
  ++slot.generation;  // wakes still queued for this slot go stale
  --live_routines_;
  free_slots_.push_back(index);
}

void Scheduler::DropRoutines() {
  for (std::uint32_t index = 0; index < slots_.size(); ++index) {
    if (slots_[index].handle) Free(index);
  }
}

void Scheduler::RunDue() {
  RunDueCalls();
  RunDueRoutines();
}

void Scheduler::RunDueCalls() {
  std::vector<Call> due;
  while (!calls_.empty() && calls_.top().due <= time_.time() + kClockTolerance) {
    due.push_back(calls_.top());
    calls_.pop();
  }
  // The heap gives calls by due time, but a batch runs in the order of scheduling. If call 0 is
  // due at 1.02 and call 1 at 1.01, both are taken at 1.03 and call 0 runs first.
  std::sort(due.begin(), due.end(), [](const Call& a, const Call& b) { return a.order < b.order; });
  for (const Call& call : due) {
    Component* target = call.target.get();
    // Checked right before each call, because an earlier one in the batch may have destroyed this
    // target or changed its generation.
    if (!target || target->call_generation_ != call.generation) continue;
    // The name is looked up now and not when scheduled, so a misspelt one is refused only when it
    // falls due.
    const OperationInfo* operation = target->Type().FindOperation(call.operation);
    if (!operation || !operation->parameters.empty()) {
      Refuse(*target,
             "delayed call refused: no operation \"" + call.operation + "\" without arguments");
      continue;
    }
    operation->invoke(*target, {});
  }
}

void Scheduler::RunDueRoutines() {
  std::vector<Wake> due;
  const double this_frame = static_cast<double>(time_.frameCount());
  std::erase_if(frame_waits_, [&](const Wake& wake) {
    // A wait begun in frame 10 stays while the count is 10 and is taken at 11.
    if (wake.due >= this_frame) return false;
    due.push_back(wake);
    return true;
  });
  while (!game_waits_.empty() && game_waits_.top().due <= time_.time() + kClockTolerance) {
    due.push_back(game_waits_.top());
    game_waits_.pop();
  }
  while (!real_waits_.empty() && real_waits_.top().due <= time_.realtime() + kClockTolerance) {
    due.push_back(real_waits_.top());
    real_waits_.pop();
  }
  // Merges the three sources, frame, game and real time, back into the order in which the waits
  // began.
  std::sort(due.begin(), due.end(), [](const Wake& a, const Wake& b) { return a.order < b.order; });
  for (const Wake& wake : due) {
    const Slot& slot = slots_[wake.slot];
    // A routine resumed earlier in this batch may have stopped this one, and the slot may even
    // hold a new routine; the generation tells them apart.
    if (!slot.handle || slot.generation != wake.generation || slot.cancelled) continue;
    Resume(wake.slot);
  }
}

}  // namespace vork
