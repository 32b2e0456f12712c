#include "platform/ads/ad_worker.h"

#include <algorithm>
#include <cassert>

namespace vork {

AdWorker::AdWorker() : thread_([this] { Loop(); }) {}

AdWorker::~AdWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void AdWorker::Post(double due, std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push(Job{std::max(due, clock_), next_order_++, std::move(job)});
  }
  wake_.notify_all();
}

double AdWorker::now() const {
  std::lock_guard lock(mutex_);
  return clock_;
}

void AdWorker::AdvanceClock(double now) {
  {
    std::lock_guard lock(mutex_);
    if (now > clock_) clock_ = now;
    released_ = next_order_;
  }
  wake_.notify_all();
}

void AdWorker::Drain() {
  assert(std::this_thread::get_id() != thread_.get_id() && "the worker cannot wait for itself");
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return stopping_ || (!running_job_ && !HasDueJob()); });
}

// Jobs are never due before the clock of their posting, so a due job that may not run yet
// sorts after every due job that may: the top tells for all.
bool AdWorker::HasDueJob() const {
  return !jobs_.empty() && jobs_.top().due <= clock_ && jobs_.top().order < released_;
}

void AdWorker::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || HasDueJob(); });
    if (stopping_) break;
    // The queue's top is const; the job is moved out before it is popped.
    std::function<void()> run = std::move(const_cast<Job&>(jobs_.top()).run);
    jobs_.pop();
    running_job_ = true;
    lock.unlock();
    run();
    run = nullptr;  // what the job holds goes here, on this thread, outside the lock
    lock.lock();
    running_job_ = false;
    if (!HasDueJob()) idle_.notify_all();
  }
  running_job_ = false;
  idle_.notify_all();
}

}  // namespace vork
