#pragma once

#include <cstdint>
#include <queue>
#include <string>
#include <vector>

#include "platform/scene/object_ref.h"
#include "platform/scene/routine.h"

namespace vork {

class Component;
class Time;

/// The delayed calls and timed routines of one scene. Both run in step 4 of the frame: first
/// the delayed calls that are due, then the routines whose wait is over, each group in the
/// order it was scheduled.
class Scheduler {
 public:
  explicit Scheduler(const Time& time) : time_(time) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  void ScheduleCall(Component& target, std::string operation, float seconds);
  void StartRoutine(Component& owner, Routine routine);
  /// Ends every routine of `owner`; one that is running now ends when it next waits.
  void StopRoutines(Component& owner);

  /// Ends every routine now, while their owners still exist (a routine's locals may point at
  /// its component); the scene calls it before its objects go.
  void DropRoutines();

  void RunDue();

  std::size_t pending_calls() const { return calls_.size(); }
  std::size_t live_routines() const { return live_routines_; }

 private:
  struct Call {
    double due;
    std::uint64_t order;
    ComponentRef<Component> target;
    std::uint32_t generation;
    std::string operation;
  };
  struct Slot {
    Routine::Handle handle;
    Component* owner = nullptr;
    std::uint32_t generation = 0;
    bool running = false;
    bool cancelled = false;
  };
  struct Wake {
    double due;
    std::uint64_t order;
    std::uint32_t slot;
    std::uint32_t generation;
  };
  template <class T>
  struct Later {
    bool operator()(const T& a, const T& b) const {
      return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
  };

  void RunDueCalls();
  void RunDueRoutines();
  void Resume(std::uint32_t slot);
  void Queue(std::uint32_t slot);
  void Free(std::uint32_t slot);

  const Time& time_;
  std::uint64_t next_order_ = 0;
  std::priority_queue<Call, std::vector<Call>, Later<Call>> calls_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_slots_;
  std::size_t live_routines_ = 0;
  std::priority_queue<Wake, std::vector<Wake>, Later<Wake>> game_waits_;
  std::priority_queue<Wake, std::vector<Wake>, Later<Wake>> real_waits_;
  std::vector<Wake> frame_waits_;
};

}  // namespace vork
