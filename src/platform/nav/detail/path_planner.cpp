/*
 * Works through queued path requests with one sliced Detour search at a time, carrying an
 * unfinished one over to the next frame. Run lets Search take jobs from the front of the queue,
 * ask the host for each path's ends and hand the outcome back through Finish. Init must succeed
 * before Run is called.
 */
#include "platform/nav/detail/path_planner.h"

#include <algorithm>

namespace vork::nav_detail {

bool PathPlanner::Init(const dtNavMesh& mesh, int max_nodes, const dtQueryFilter& filter) {
  Clear();
  query_.reset(dtAllocNavMeshQuery());
  filter_ = &filter;
  path_.resize(kMaxPath);
  return query_ && !dtStatusFailed(query_->init(&mesh, max_nodes));
}

void PathPlanner::Restart() {
  if (!active_) return;
  active_ = false;
  queue_.push_front(job_);
}

void PathPlanner::Clear() {
  queue_.clear();
  later_.clear();
  active_ = false;
}

void PathPlanner::Run(int budget, PlanHost& host) {
  Search(budget, host);
  // Postponed jobs rejoin only after the search loop: kLater costs no budget, so requeueing them
  // inside it could loop forever.
  for (const PlanJob& job : later_) queue_.push_back(job);
  later_.clear();
}

void PathPlanner::Search(int budget, PlanHost& host) {
  while (budget > 0) {
    if (!active_) {
      if (queue_.empty()) return;
      job_ = queue_.front();
      queue_.pop_front();
      const PlanHost::Start start = host.Begin(job_, ends_);
      if (start == PlanHost::Start::kLater) later_.push_back(job_);
      if (start != PlanHost::Start::kNow) continue;
      const dtStatus started = query_->initSlicedFindPath(ends_.start, ends_.end, ends_.start_pos,
                                                          ends_.end_pos, filter_);
      if (dtStatusFailed(started)) {
        host.Finish(job_, ends_, started, nullptr, 0);
        continue;
      }
      active_ = true;
    } else if (!host.StillWanted(job_)) {
      active_ = false;
      continue;
    }
    int steps = 0;
    const dtStatus status = query_->updateSlicedFindPath(budget, &steps);
    // A call that reports no steps still costs one, so the loop ends.
    budget -= std::max(steps, 1);
    if (dtStatusInProgress(status)) return;
    active_ = false;
    int count = 0;
    const dtStatus finished = query_->finalizeSlicedFindPath(path_.data(), &count, kMaxPath);
    host.Finish(job_, ends_, dtStatusFailed(status) ? status : finished, path_.data(), count);
  }
}

}  // namespace vork::nav_detail
