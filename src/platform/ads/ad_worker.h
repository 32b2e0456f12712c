#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace vork {

/// The advertising network's own thread. Jobs wait for a clock that the frame loop moves on
/// at every frame boundary (the run's real time, in seconds), and run on this thread in the
/// order they fall due, jobs due at the same moment in the order they were posted. A job runs
/// at the earliest once the clock has been moved on after it was posted, even one due at
/// once: so every answer comes after a frame boundary, never inside the frame that asked.
///
/// Left to itself the thread runs a due job as soon as the clock passes it, while the game's
/// frame goes on, as a phone's advertising library does. Drain() makes the caller wait for
/// every job that is due, which is how headless runs stay the same from run to run.
class AdWorker {
 public:
  AdWorker();
  /// Stops the thread; jobs that are not due yet are dropped.
  ~AdWorker();
  AdWorker(const AdWorker&) = delete;
  AdWorker& operator=(const AdWorker&) = delete;

  /// Runs `job` on the worker once the clock reaches `due` (s; a time already past counts as
  /// now). Any thread.
  void Post(double due, std::function<void()> job);
  /// (s) The clock as the frame loop last set it. Any thread.
  double now() const;
  /// Moves the clock on to `now` (s; a time before the clock's leaves it), and lets the jobs
  /// posted so far run once they are due.
  void AdvanceClock(double now);
  /// Waits until every job that may run now has run. Not from the worker itself.
  void Drain();
  std::thread::id thread_id() const { return thread_.get_id(); }

 private:
  struct Job {
    double due = 0;
    std::uint64_t order = 0;
    std::function<void()> run;
  };
  struct Later {
    bool operator()(const Job& a, const Job& b) const {
      return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
  };

  void Loop();
  bool HasDueJob() const;  // with mutex_ held

  mutable std::mutex mutex_;
  std::condition_variable wake_;  // the worker: a job fell due, or stop
  std::condition_variable idle_;  // Drain: the worker ran out of due jobs
  std::priority_queue<Job, std::vector<Job>, Later> jobs_;
  std::uint64_t next_order_ = 0;
  std::uint64_t released_ = 0;  // jobs posted before this place in order may run
  double clock_ = 0;
  bool running_job_ = false;
  bool stopping_ = false;
  std::thread thread_;  // last: it starts once everything above is ready
};

}  // namespace vork
