#pragma once

#include <recastnavigation/DetourNavMeshQuery.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace vork::nav_detail {

/// One agent waiting for a path; `serial` tells a request that is still wanted from one that
/// a newer destination has replaced.
struct PlanJob {
  std::uint32_t slot = 0;
  std::uint32_t serial = 0;
};

struct PlanEnds {
  dtPolyRef start = 0, end = 0;
  float start_pos[3] = {}, end_pos[3] = {};
};

/// What the planner asks of the world that owns the agents.
class PlanHost {
 public:
  virtual ~PlanHost() = default;
  enum class Start { kNow, kLater, kDrop };
  /// Fills in where the path runs for kNow; kLater puts the job back for the next frame.
  virtual Start Begin(const PlanJob& job, PlanEnds& ends) = 0;
  virtual bool StillWanted(const PlanJob& job) = 0;
  /// The search is over: `status` holds DT_PARTIAL_RESULT / DT_OUT_OF_NODES as Detour gives.
  virtual void Finish(const PlanJob& job, const PlanEnds& ends, dtStatus status,
                      const dtPolyRef* path, int count) = 0;
};

struct QueryDeleter {
  void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

/// Full paths for every agent that needs one, first come first served, with a fixed number of
/// search steps per frame so that a crowd re-targeted at once spreads over a few frames
/// instead of stalling one. The step count (not a clock) bounds the work, so a run plays out
/// the same way on every machine.
class PathPlanner {
 public:
  static constexpr int kMaxPath = 4096;  // polygons a finished search can hand back

  bool Init(const dtNavMesh& mesh, int max_nodes, const dtQueryFilter& filter);
  void Enqueue(PlanJob job) { queue_.push_back(job); }
  /// Searches again for a job at once, ahead of the others (its result came too late).
  void Retry(PlanJob job) { queue_.push_front(job); }
  /// The mesh changed under a search in progress: it starts again.
  void Restart();
  void Clear();
  std::size_t waiting() const { return queue_.size() + (active_ ? 1 : 0); }

  /// Spends up to `budget` search steps.
  void Run(int budget, PlanHost& host);

 private:
  void Search(int budget, PlanHost& host);

  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
  const dtQueryFilter* filter_ = nullptr;
  std::deque<PlanJob> queue_;
  std::vector<PlanJob> later_;
  bool active_ = false;
  PlanJob job_;
  PlanEnds ends_;
  std::vector<dtPolyRef> path_;
};

}  // namespace vork::nav_detail
