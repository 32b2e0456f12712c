/*
 * Turns a destination into a path that a crowd agent walks. PlanTo finds the polygon, refuses one
 * in another region and queues a search; the planner asks Begin for the end points and hands the
 * result to Finish. The first polygons become the crowd's corridor and the rest wait in the
 * agent's route, from which ExtendCorridor feeds the walk. Between these steps an agent may stop,
 * move or lose its polygon, so each job carries the record's serial, which Stop raises to make
 * older jobs void.
 */
#include <algorithm>
#include <cmath>

#include "platform/nav/detail/nav_world_core.h"
#include "platform/nav/nav_world.h"
#include "platform/nav/path_agent.h"
#include "platform/scene/scene_object.h"

namespace vork {
namespace {

using nav_detail::FlatDistance;
using nav_detail::Load;
using nav_detail::Store;

// The crowd gets a path this many polygons at a time: it pulls the corners out of the whole
// corridor every frame, so a long corridor costs every frame of the walk.
constexpr int kWindowPolys = 8;
// Following a target that moves a little (a chase) slides the path's end instead of searching
// again, up to this far (units) from where the last search aimed.
constexpr float kSlideLimit = 2.0f;
// RemainingDistance keeps this many corners on the stack: 256 * 3 floats, about 3 KB.
constexpr int kMaxStraightPath = 256;

}  // namespace

bool NavWorld::SetDestination(PathAgent& agent, Vector3 destination) {
  Agent& record = *agents_[agent.slot_];
  if (!agent.IsActiveAndEnabled()) {
    agent.destination_ = destination;
    if (record.crowd >= 0) Stop(record);
    return false;
  }
  // Staff on patrol give the same destination every frame: the answer stands while they walk
  // to it (or while it stays out of reach) and the mesh has not changed.
  const bool same = record.crowd >= 0 && record.answered == mesh_revision_ &&
                    destination == record.asked && (record.has_path || !record.answer);
  // After an arrival has_path is false while the answer is true, so the same destination is
  // planned again and an agent that was pushed away walks back.
  if (same) return record.answer;
  agent.destination_ = destination;
  if (record.crowd < 0 && !Attach(record)) {
    // SyncAgent retries Attach at each step and then plans to destination_, which is why that was
    // stored first. False here means not yet on the mesh, not unreachable.
    record.waiting = true;
    return false;
  }
  // The point is kept as it was given, because PlanTo replaces destination_ with the nearest point
  // on the mesh and a repeated request would not match that.
  record.asked = destination;
  record.answer = PlanTo(record, destination);
  record.answered = mesh_revision_;
  return record.answer;
}

void NavWorld::ResetPath(PathAgent& agent) {
  Agent& record = *agents_[agent.slot_];
  // Without this, an agent still off the mesh would set off as soon as it joined.
  record.waiting = false;
  Stop(record);
}

float NavWorld::RemainingDistance(const PathAgent& agent) const {
  const Agent& record = *agents_[agent.slot_];
  if (!record.has_path || record.crowd < 0) return 0;
  const dtCrowdAgent& crowd_agent = *core_->crowd->getAgent(record.crowd);
  const Vector3 from = Load(crowd_agent.npos);
  // The first search may still be waiting, so there is no corridor to measure and the straight
  // distance stands in.
  if (crowd_agent.targetState != DT_CROWDAGENT_TARGET_VALID) {
    return Vector3::Distance(from, agent.destination_);
  }
  const dtPathCorridor& corridor = crowd_agent.corridor;
  float points[kMaxStraightPath * 3];
  int count = 0;
  core_->query->findStraightPath(crowd_agent.npos, corridor.getTarget(), corridor.getPath(),
                                 corridor.getPathCount(), points, nullptr, nullptr, &count,
                                 kMaxStraightPath);
  float distance = 0;
  Vector3 at = from;
  // For an agent at x 0 with corners at x 3 and x 7 and a destination 10 units past the last
  // corner, the result is 3 + 4 + 10 = 17.
  for (int i = 0; i < count; ++i) {
    distance += Vector3::Distance(at, Load(&points[i * 3]));
    at = Load(&points[i * 3]);
  }
  // A long walk's later legs: as the crow flies.
  return distance + Vector3::Distance(at, agent.destination_);
}

// The agent must be in the crowd. True means that the destination can be reached or has been
// reached already, not that a path is ready.
bool NavWorld::PlanTo(Agent& record, Vector3 destination) {
  PathAgent& agent = *record.agent;
  dtCrowdAgent& crowd_agent = *core_->crowd->getEditableAgent(record.crowd);
  float center[3], half[3], nearest[3];
  Store(destination, center);
  Store(settings_.destinationExtent, half);
  dtPolyRef ref = 0;
  core_->query->findNearestPoly(center, half, &core_->filter, &ref, nearest);
  if (!ref) {
    Stop(record);
    return false;
  }
  const Vector3 target = Load(nearest);
  // From here on arrival and distance are measured to a point the agent can stand on, even if the
  // request lay beside the mesh.
  agent.destination_ = target;
  record.target = ref;
  const dtNavMesh& mesh = core_->mesh->mesh();
  const std::uint32_t here = core_->islands.Of(mesh, crowd_agent.corridor.getFirstPoly());
  // A label of 0 under the agent is no ground for refusal; the search is queued, and Begin puts it
  // off until the polygon is valid.
  if (here != 0 && here != core_->islands.Of(mesh, ref)) {
    Stop(record);
    return false;
  }
  const Vector3 position = Load(crowd_agent.npos);
  // FlatDistance ignores height, so without the second test an agent 2 units tall would count as
  // arrived at a point 3 units above its head.
  if (FlatDistance(position, target) <= settings_.arriveDistance &&
      std::abs(position.y - target.y) < settings_.agentHeight) {
    Stop(record);
    return true;
  }
  // Sliding moves the end of the corridor, so the corridor must reach the destination itself and
  // not just the end of a leg.
  const bool following = record.has_path && !record.pending && !record.leg &&
                         crowd_agent.targetState == DT_CROWDAGENT_TARGET_VALID;
  // planned stays where the last search aimed, so small moves add up: in steps of 0.5 the target
  // slides at 0.5, 1.0 and 1.5, and at 2.0 a new search is due. If a wall stops the slide short of
  // the target, the last test fails and a search follows as well.
  if (following && Vector3::Distance(target, record.planned) < kSlideLimit &&
      crowd_agent.corridor.moveTargetPosition(nearest, core_->query.get(), &core_->filter) &&
      Vector3::Distance(Load(crowd_agent.corridor.getTarget()), target) < 1e-3f) {
    // The crowd checks its own copy of the target against the corridor, so both have to move
    // together.
    crowd_agent.targetRef = crowd_agent.corridor.getLastPoly();
    dtVcopy(crowd_agent.targetPos, nearest);
    return true;
  }
  // Set before the search has run, so HasPath is already true while PathPending is.
  record.has_path = true;
  Queue(record);
  return true;
}

void NavWorld::Stop(Agent& record) {
  record.has_path = false;
  record.pending = false;
  record.leg = false;
  record.route.clear();
  ++record.serial;
  if (record.crowd < 0) return;
  core_->crowd->resetMoveTarget(record.crowd);
  dtCrowdAgent& crowd_agent = *core_->crowd->getEditableAgent(record.crowd);
  // The corridor shrinks to the polygon under the agent, which drops the old path but keeps its
  // place on the mesh.
  crowd_agent.corridor.reset(crowd_agent.corridor.getFirstPoly(), crowd_agent.npos);
}

void NavWorld::Queue(Agent& record) {
  if (record.pending) return;  // the waiting search reads the newest destination
  record.pending = true;
  core_->planner.Enqueue({record.slot, record.serial});
}

NavWorld::Core::Start NavWorld::Core::Begin(const nav_detail::PlanJob& job,
                                            nav_detail::PlanEnds& ends) {
  // The checks on slot and crowd index come first, since the lines below use both without testing.
  if (!StillWanted(job)) return Start::kDrop;
  Agent& record = *world.agents_[job.slot];
  const dtCrowdAgent& crowd_agent = *crowd->getAgent(record.crowd);
  const dtPolyRef start = crowd_agent.corridor.getFirstPoly();
  // A tile rebuilt under the agent: the crowd puts it back on the mesh in its next update.
  if (crowd_agent.state != DT_CROWDAGENT_STATE_WALKING || !query->isValidPolyRef(start, &filter)) {
    return Start::kLater;
  }
  Store(record.agent->destination_, ends.end_pos);
  ends.end = record.target;
  if (!query->isValidPolyRef(ends.end, &filter)) {
    // Its polygon went with a rebuilt tile: look the destination up again.
    float center[3], half[3];
    Store(record.agent->destination_, center);
    Store(world.settings_.destinationExtent, half);
    query->findNearestPoly(center, half, &filter, &ends.end, ends.end_pos);
  }
  // Nothing walkable is left near the destination, so the walk ends instead of being tried again.
  if (!ends.end) {
    world.Stop(record);
    return Start::kDrop;
  }
  ends.start = start;
  dtVcopy(ends.start_pos, crowd_agent.npos);
  // Finish compares this with the destination at that time to notice one that moved during the
  // search.
  record.planned = record.agent->destination_;
  return Start::kNow;
}

bool NavWorld::Core::StillWanted(const nav_detail::PlanJob& job) {
  // A job names its agent by slot, not by pointer, so an agent removed in the meantime shows up as
  // a null record.
  if (job.slot >= world.agents_.size()) return false;
  const Agent* record = world.agents_[job.slot].get();
  return record && record->serial == job.serial && record->pending && record->crowd >= 0;
}

void NavWorld::Core::Finish(const nav_detail::PlanJob& job, const nav_detail::PlanEnds&,
                            dtStatus status, const dtPolyRef* path, int count) {
  Agent& record = *world.agents_[job.slot];
  if (!(record.agent->destination_ == record.planned)) {
    planner.Retry(job);  // the destination moved while this search ran
    return;
  }
  const bool complete = !dtStatusDetail(status, DT_PARTIAL_RESULT);
  const bool out_of_nodes = dtStatusDetail(status, DT_OUT_OF_NODES);
  // A partial path is used only when the nodes ran out, since the search can go on from its end.
  // Partial for another reason means that the destination cannot be reached.
  if (dtStatusFailed(status) || count == 0 || (!complete && !out_of_nodes)) {
    world.Stop(record);
    return;
  }
  dtCrowdAgent& crowd_agent = *crowd->getEditableAgent(record.crowd);
  const dtPolyRef* first = std::find(path, path + count, crowd_agent.corridor.getFirstPoly());
  if (first == path + count) {
    planner.Retry(job);  // the agent walked off the searched path while the search ran
    return;
  }
  // Polygons already walked are cut off: with 20 in the path and the agent on the third, 18
  // remain, of which 8 go to the crowd and 10 to the route.
  count -= static_cast<int>(first - path);
  const int window = std::min(count, kWindowPolys);
  record.route.assign(first + window, first + count);
  record.route_complete = complete;
  record.pending = false;
  SetCorridor(record, crowd_agent, first, window);
}

// Needs at least one polygon, and route and route_complete already up to date, because leg is
// derived from them.
void NavWorld::Core::SetCorridor(Agent& record, dtCrowdAgent& agent, const dtPolyRef* polys,
                                 int count) {
  float goal[3], end[3];
  Store(record.agent->destination_, goal);
  record.leg = !record.route.empty() || !record.route_complete;
  dtVcopy(end, goal);
  // The destination lies beyond this stretch, so the agent heads for the point of the last polygon
  // closest to it.
  if (record.leg) query->closestPointOnPoly(polys[count - 1], goal, end, nullptr);
  agent.corridor.setCorridor(end, polys, count);
  // Marking the target valid by hand bypasses the crowd's path queue. targetRef names the
  // corridor's own last polygon, so the crowd does not ask for a new path when the end of a leg
  // comes near.
  agent.targetState = DT_CROWDAGENT_TARGET_VALID;
  agent.targetRef = polys[count - 1];
  dtVcopy(agent.targetPos, end);
  agent.targetPathqRef = DT_PATHQ_INVALID;
  agent.targetReplan = false;
  agent.targetReplanTime = 0;
  agent.partial = record.leg;
}

bool NavWorld::Core::ExtendCorridor(Agent& record, dtCrowdAgent& agent) {
  // False tells SyncAgent that the stored path is used up short of the destination and that a new
  // search has to start from here.
  if (record.route.empty()) return false;
  const dtPathCorridor& corridor = agent.corridor;
  // The polygons still ahead are copied and put first, so the corridor stays connected from the
  // agent onward: 3 left plus 8 from the route make 11.
  std::vector<dtPolyRef> polys(corridor.getPath(), corridor.getPath() + corridor.getPathCount());
  const auto take =
      record.route.begin() + std::min<std::ptrdiff_t>(kWindowPolys, std::ssize(record.route));
  polys.insert(polys.end(), record.route.begin(), take);
  record.route.erase(record.route.begin(), take);
  SetCorridor(record, agent, polys.data(), static_cast<int>(polys.size()));
  return true;
}

}  // namespace vork
