#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace vork {

/// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { kFrame, kGameSeconds, kRealSeconds };
  Kind kind = Kind::kFrame;
  double seconds = 0;
};

/// A timed routine: a C++20 coroutine owned by a component, started with
/// Component::StartRoutine. It reads top to bottom and waits with
///   co_await WaitSeconds(0.5f);      // game time: stands still while the time scale is 0
///   co_await WaitRealSeconds(1.0f);  // real time: runs on in the pause
///   co_await NextFrame();
/// A wait of t seconds resumes in the first frame in which at least t seconds have passed.
/// Destroying or deactivating the owner, or StopAllRoutines, ends it at its current wait.
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr failure;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { failure = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  /// Hands the coroutine over to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

  Handle handle_;
};

struct RoutineAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const noexcept { handle.promise().wait = wait; }
  void await_resume() const noexcept {}
};

inline RoutineAwaiter WaitSeconds(float seconds) {
  return {{RoutineWait::Kind::kGameSeconds, seconds}};
}
inline RoutineAwaiter WaitRealSeconds(float seconds) {
  return {{RoutineWait::Kind::kRealSeconds, seconds}};
}
inline RoutineAwaiter NextFrame() {
  return {{RoutineWait::Kind::kFrame, 0}};
}

}  // namespace vork
