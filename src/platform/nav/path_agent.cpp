/*
 * Gives a scene object a path-finding agent whose walking is done by the scene's NavWorld. The
 * setters check their values, then store them or hand them on, and the queries ask the world
 * through world_. That pointer is set in Created and cleared in OnDestroy; outside that span
 * commands reach no world and queries answer false, zero or a default vector.
 */
#include "platform/nav/path_agent.h"

#include <cmath>
#include <string>

#include "platform/nav/nav_world.h"
#include "platform/scene/refusal.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace vork {

PathAgent::~PathAgent() {
  OnDestroy();
}

void PathAgent::Describe(TypeBuilder<PathAgent>& type) {
  type.Property("speed", &PathAgent::speed, &PathAgent::SetSpeed)
      .Property("isStopped", &PathAgent::isStopped, &PathAgent::SetStopped)
      .Property("angularSpeed", &PathAgent::angularSpeed, &PathAgent::SetAngularSpeed)
      .Property("destination", &PathAgent::destination, &PathAgent::SetDestination)
      .Operation("SetDestination", &PathAgent::SetDestination)
      .Operation("ResetPath", &PathAgent::ResetPath)
      .Operation("Warp", &PathAgent::Warp)
      .Operation("hasPath", &PathAgent::hasPath)
      .Operation("pathPending", &PathAgent::pathPending)
      .Operation("isOnNavMesh", &PathAgent::isOnNavMesh)
      .Operation("remainingDistance", &PathAgent::remainingDistance)
      .Operation("velocity", &PathAgent::velocity);
}

bool PathAgent::SetDestination(Vector3 destination) {
  // Checked before the world test, so a non-finite point is never stored as an early destination
  // either.
  if (!destination.IsFinite()) {
    Refuse(*this, "the destination is not a finite position");
    return false;
  }
  if (!world_) {
    // Not created yet (its object has never been active): kept for when it is.
    destination_ = destination;
    early_destination_ = true;
    return false;
  }
  return world_->SetDestination(*this, destination);
}

void PathAgent::ResetPath() {
  if (world_) world_->ResetPath(*this);
}

bool PathAgent::Warp(Vector3 position) {
  if (!position.IsFinite()) {
    Refuse(*this, "cannot warp to a non-finite position");
    return false;
  }
  // Before creation this is false and, unlike in SetDestination, the position is not remembered.
  return world_ && world_->Warp(*this, position);
}

void PathAgent::SetSpeed(float speed) {
  // Written as a negation so that NaN, for which speed >= 0 is false, is refused too: -1 and NaN
  // stop here, while +infinity passes this half and is caught by isfinite.
  if (!(speed >= 0) || !std::isfinite(speed)) {
    Refuse(*this, "speed must be a number >= 0");
    return;
  }
  speed_ = speed;
  // SpeedChanged gets only the agent, so speed_ must already hold the new value.
  if (world_) world_->SpeedChanged(*this);
}

void PathAgent::SetAngularSpeed(float degrees_per_second) {
  if (!std::isfinite(degrees_per_second)) {
    Refuse(*this, "angular speed must be finite");
    return;
  }
  angularSpeed_ = degrees_per_second;
}

bool PathAgent::hasPath() const {
  return world_ && world_->HasPath(*this);
}
bool PathAgent::pathPending() const {
  return world_ && world_->PathPending(*this);
}
bool PathAgent::isOnNavMesh() const {
  return world_ && world_->AgentOnMesh(*this);
}
float PathAgent::remainingDistance() const {
  return world_ ? world_->RemainingDistance(*this) : 0.0f;
}
Vector3 PathAgent::velocity() const {
  return world_ ? world_->Velocity(*this) : Vector3{};
}

void PathAgent::Created() {
  world_ = &scene().Service<NavWorld>();
  world_->AddAgent(*this);
}

void PathAgent::OnDestroy() {
  if (!world_) return;
  world_->RemoveAgent(*this);
  // The destructor calls this method again; the cleared pointer keeps the agent from being removed
  // twice.
  world_ = nullptr;
}

}  // namespace vork
