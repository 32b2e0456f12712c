#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/math/quaternion.h"
#include "platform/math/smoothing.h"
#include "platform/nav/detail/nav_world_core.h"
#include "platform/nav/nav_world.h"
#include "platform/nav/path_agent.h"
#include "platform/scene/refusal.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace vork {
namespace {

using nav_detail::FlatDistance;
using nav_detail::Load;
using nav_detail::Store;

// With fewer polygons than this left in its corridor, or its end nearer than this (units), an
// agent gets the next stretch of its path before it starts braking for the corridor's end.
constexpr int kNextLegPolys = 4;
constexpr float kNextLegDistance = 2.0f;
// An object moved by hand by more than this (units) puts its agent where it now stands.
constexpr float kMovedByHand = 1e-3f;
// The visibility shortcut (a ray cast) is tried every this many steps per agent.
constexpr std::uint64_t kShortcutEvery = 4;
constexpr float kMinTurningSpeed = 0.1f;  // (units / s) slower agents keep facing as they were

dtCrowdAgentParams AgentParams(const NavSettings& settings, float speed) {
  dtCrowdAgentParams params{};
  params.radius = settings.agentRadius;
  params.height = settings.agentHeight;
  params.maxAcceleration = settings.maxAcceleration;
  params.maxSpeed = speed;
  params.collisionQueryRange = settings.agentRadius * 5;
  params.pathOptimizationRange = settings.agentRadius * 30;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO;
  params.obstacleAvoidanceType = 0;
  params.queryFilterType = 0;
  return params;
}

bool NearGoal(const dtCrowdAgent& agent, float distance) {
  if (agent.ncorners == 0) return false;
  const int last = agent.ncorners - 1;
  return (agent.cornerFlags[last] & DT_STRAIGHTPATH_END) &&
         dtVdist2DSqr(agent.npos, &agent.cornerVerts[last * 3]) < distance * distance;
}

void ZeroVelocity(dtCrowdAgent& agent) {
  dtVset(agent.vel, 0, 0, 0);
  dtVset(agent.nvel, 0, 0, 0);
  dtVset(agent.dvel, 0, 0, 0);
  agent.desiredSpeed = 0;
}

}  // namespace

void NavWorld::AddAgent(PathAgent& agent) {
  std::uint32_t slot;
  if (free_slots_.empty()) {
    slot = static_cast<std::uint32_t>(agents_.size());
    agents_.emplace_back();
  } else {
    slot = free_slots_.back();
    free_slots_.pop_back();
  }
  auto record = std::make_unique<Agent>();
  record->agent = &agent;
  record->slot = slot;
  record->waiting = agent.early_destination_;
  agents_[slot] = std::move(record);
  agent.slot_ = slot;
}

void NavWorld::RemoveAgent(PathAgent& agent) {
  std::unique_ptr<Agent>& record = agents_[agent.slot_];
  if (record->crowd >= 0) Detach(*record);
  record.reset();
  free_slots_.push_back(agent.slot_);
}

bool NavWorld::Warp(PathAgent& agent, Vector3 position) {
  Agent& record = *agents_[agent.slot_];
  if (!core_->crowd || !agent.IsActiveAndEnabled()) return false;
  std::optional<Vector3> spot = NearestPoint(position, settings_.placementExtent);
  if (!spot) return false;
  record.waiting = false;
  if (record.crowd >= 0) Detach(record);
  agent.object().SetPosition(*spot);
  return Attach(record);
}

void NavWorld::SpeedChanged(const PathAgent& agent) {
  const Agent& record = *agents_[agent.slot_];
  if (record.crowd < 0) return;
  dtCrowdAgentParams params = core_->crowd->getAgent(record.crowd)->params;
  params.maxSpeed = agent.speed_;
  core_->crowd->updateAgentParameters(record.crowd, &params);
}

bool NavWorld::HasPath(const PathAgent& agent) const {
  return agents_[agent.slot_]->has_path;
}

bool NavWorld::PathPending(const PathAgent& agent) const {
  return agents_[agent.slot_]->pending;
}

bool NavWorld::AgentOnMesh(const PathAgent& agent) const {
  const Agent& record = *agents_[agent.slot_];
  return record.crowd >= 0 &&
         core_->crowd->getAgent(record.crowd)->state == DT_CROWDAGENT_STATE_WALKING;
}

Vector3 NavWorld::Velocity(const PathAgent& agent) const {
  const Agent& record = *agents_[agent.slot_];
  if (record.crowd < 0) return {};
  return Load(core_->crowd->getAgent(record.crowd)->vel);
}

void NavWorld::DetachAll() {
  for (const auto& record : agents_) {
    if (!record || record->crowd < 0) continue;
    const bool was_walking = record->has_path;
    Detach(*record);
    // After a rebuild the walk goes on on the new mesh.
    record->waiting = was_walking;
  }
}

bool NavWorld::Attach(Agent& record) {
  if (!core_->crowd) return false;
  PathAgent& agent = *record.agent;
  float center[3], half[3], nearest[3];
  Store(agent.object().position(), center);
  Store(settings_.placementExtent, half);
  dtPolyRef ref = 0;
  core_->query->findNearestPoly(center, half, &core_->filter, &ref, nearest);
  if (!ref) return false;
  const dtCrowdAgentParams params = AgentParams(settings_, agent.speed_);
  const int index = core_->crowd->addAgent(nearest, &params);
  if (index < 0) {
    if (!logged_full_crowd_) {
      Refuse(agent, "the navigation crowd is full (" + std::to_string(settings_.maxAgents) +
                        " agents); the agent waits for a place");
    }
    logged_full_crowd_ = true;
    return false;
  }
  record.crowd = index;
  agent.object().SetPosition(Load(nearest));
  record.written = agent.object().position();
  return true;
}

void NavWorld::Detach(Agent& record) {
  core_->crowd->removeAgent(record.crowd);
  record.crowd = -1;
  record.answered = 0;
  record.has_path = false;
  record.pending = false;
  record.leg = false;
  record.route.clear();
  ++record.serial;
}

void NavWorld::MoveAgents(float dt) {
  if (!core_->crowd) return;
  for (const auto& record : agents_) {
    if (record) SyncAgent(*record);
  }
  core_->planner.Run(std::max(1, settings_.planIterationsPerFrame), *core_);
  core_->held.clear();
  for (const auto& record : agents_) {
    if (record && record->crowd >= 0) SteerAgent(*record);
  }
  core_->crowd->update(dt, nullptr);

  for (int index : core_->held) {
    core_->crowd->getEditableAgent(index)->state = DT_CROWDAGENT_STATE_WALKING;
  }
  for (const auto& record : agents_) {
    if (record && record->crowd >= 0) FinishAgent(*record, dt);
  }
}

void NavWorld::SyncAgent(Agent& record) {
  PathAgent& agent = *record.agent;
  if (!agent.IsActiveAndEnabled()) {
    if (record.crowd >= 0) Detach(record);
    record.waiting = false;
    return;
  }
  if (record.crowd < 0) {
    if (!Attach(record) || !record.waiting) return;
    record.waiting = false;
    PlanTo(record, agent.destination_);
    return;
  }
  dtCrowdAgent& crowd_agent = *core_->crowd->getEditableAgent(record.crowd);
  const bool lost = crowd_agent.state == DT_CROWDAGENT_STATE_INVALID;
  if (lost ||
      (agent.object().position() - record.written).SqrLength() > kMovedByHand * kMovedByHand) {
    // Moved by hand, or left off the mesh by a rebuilt tile: start again where it stands.
    const bool was_walking = record.has_path;
    Detach(record);
    record.waiting = was_walking;
    SyncAgent(record);
    return;
  }
  switch (crowd_agent.targetState) {
    case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
      // The crowd wants a new path (its own was cut by a rebuilt tile). Its queue serves a few
      // agents a frame; the planner serves them all.
      crowd_agent.targetState = DT_CROWDAGENT_TARGET_VALID;
      crowd_agent.targetPathqRef = DT_PATHQ_INVALID;
      if (record.has_path) Queue(record);
      break;
    case DT_CROWDAGENT_TARGET_FAILED:
      Stop(record);
      break;
    default:
      break;
  }
  const bool running_short = crowd_agent.corridor.getPathCount() < kNextLegPolys ||
                             NearGoal(crowd_agent, kNextLegDistance);
  if (record.leg && !record.pending && running_short &&
      !core_->ExtendCorridor(record, crowd_agent)) {
    Queue(record);  // the search ran out of nodes before the destination: on from here
  }
}

void NavWorld::SteerAgent(Agent& record) {
  dtCrowdAgent& crowd_agent = *core_->crowd->getEditableAgent(record.crowd);
  if (crowd_agent.state != DT_CROWDAGENT_STATE_WALKING) return;
  if (record.agent->isStopped_) {
    // Out of this update entirely: it neither walks nor gets pushed, and the others steer
    // round it as round a standing agent.
    ZeroVelocity(crowd_agent);
    crowd_agent.state = DT_CROWDAGENT_STATE_INVALID;
    core_->held.push_back(record.crowd);
    return;
  }
  unsigned char flags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO;
  // Avoidance samples dozens of velocities against every wall nearby; it is only worth it with
  // another agent close (as seen in the last update). On the last steps to its destination an
  // agent walks straight in and shoulders aside whoever stands there, instead of waiting
  // politely next to its goal for ever.
  if (crowd_agent.nneis > 0 && !NearGoal(crowd_agent, settings_.agentRadius * 3) &&
      crowd_agent.neis[0].dist < dtSqr(settings_.agentRadius * 4)) {
    flags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  }
  if ((steps_ + record.slot) % kShortcutEvery == 0) flags |= DT_CROWD_OPTIMIZE_VIS;
  crowd_agent.params.updateFlags = flags;
}

void NavWorld::FinishAgent(Agent& record, float dt) {
  PathAgent& agent = *record.agent;
  const dtCrowdAgent& crowd_agent = *core_->crowd->getAgent(record.crowd);
  const Vector3 position = Load(crowd_agent.npos);
  if (record.has_path && !record.pending) {
    if (crowd_agent.targetState == DT_CROWDAGENT_TARGET_NONE) {
      record.has_path = false;  // the crowd lost the destination with a rebuilt tile
    } else if (!record.leg && !agent.isStopped_ &&
               FlatDistance(position, agent.destination_) <= settings_.arriveDistance) {
      Stop(record);
    }
  }
  if (!(position == record.written)) {
    agent.object().SetPosition(position);
    record.written = agent.object().position();
  }
  const Vector3 velocity = Load(crowd_agent.vel);
  const float flat_speed = std::hypot(velocity.x, velocity.z);
  if (agent.angularSpeed_ <= 0 || flat_speed < kMinTurningSpeed) return;
  constexpr float kDegrees = 180 / std::numbers::pi_v<float>;
  const Vector3 forward = agent.object().forward();
  const float facing = std::atan2(forward.x, forward.z) * kDegrees;
  const float heading = std::atan2(velocity.x, velocity.z) * kDegrees;
  const float turn = agent.angularSpeed_ * dt;
  const float change = std::clamp(DeltaAngle(facing, heading), -turn, turn);
  if (std::abs(change) < 1e-3f && std::abs(forward.y) < 1e-3f) return;
  agent.object().SetRotation(Quaternion::AngleAxis(facing + change, Vector3::Up()));
}

}  // namespace vork
