#pragma once

#include <cstdint>

#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "platform/scene/component_type.h"

namespace vork {

class NavWorld;
namespace nav_detail {
struct Access;
}

/// A path-finding agent: it walks its object over the scene's navigation mesh to a
/// destination, in the one crowd that all agents of the scene share, so that they steer round
/// each other. Agents move in the navigation step of the frame (after the delayed calls and
/// routines); the agent then writes its object's world position, its height taken from the
/// mesh, and turns the object to face where it walks.
///
/// An agent joins the crowd at the nearest floor within the world's placement extent of its
/// object's position; off the mesh (or before the mesh exists) it keeps trying every frame and
/// keeps the destination it was given until then. Moving the object by hand places the agent
/// there. A disabled agent (or one on an inactive object) leaves the crowd and loses its path.
class PathAgent : public Component {
  VORK_COMPONENT(PathAgent)

 public:
  PathAgent() = default;
  ~PathAgent() override;
  static void Describe(TypeBuilder<PathAgent>& type);

  /// Heads for the point of the mesh nearest to `destination`. True when a walk leads there
  /// (hasPath() is then true until the agent arrives) or the agent already stands there. False
  /// when no floor lies near the point or it cannot be reached from where the agent stands:
  /// the agent then stands still without a path. An agent not yet on the mesh keeps the
  /// destination for when it gets there and returns false; a disabled one (or one on an
  /// inactive object) only remembers it and returns false.
  bool SetDestination(Vector3 destination);
  /// The destination as last set, moved onto the mesh once the agent has looked it up.
  /// Writing the field by name calls SetDestination (a different value only), as the fields
  /// below call their setters.
  Vector3 destination() const { return destination_; }
  /// Drops the path; the agent brakes and stands.
  void ResetPath();
  /// Moves the agent to the nearest floor within the placement extent of `position` at once,
  /// without a path. False, and nothing moves, when there is no floor there.
  bool Warp(Vector3 position);

  /// (units / s) top walking speed; negative or non-finite values are refused with a log line.
  float speed() const { return speed_; }
  void SetSpeed(float speed);
  /// A stopped agent keeps its path but does not move, and nothing pushes it.
  bool isStopped() const { return isStopped_; }
  void SetStopped(bool stopped) { isStopped_ = stopped; }
  /// (degrees / s) how fast the object turns to face where it walks; 0 leaves it as it is.
  float angularSpeed() const { return angularSpeed_; }
  void SetAngularSpeed(float degrees_per_second);

  /// From the moment a reachable destination is set until the agent arrives.
  bool hasPath() const;
  /// The full path is still being searched; the agent follows its previous one meanwhile.
  bool pathPending() const;
  bool isOnNavMesh() const;
  /// (units) along the path still ahead; 0 without a path.
  float remainingDistance() const;
  /// (units / s) how fast and where the agent moved in the last navigation step.
  Vector3 velocity() const;

 protected:
  void Created() override;
  void OnDestroy() override;

 private:
  friend class NavWorld;
  friend struct nav_detail::Access;

  // The world reads these every navigation step; the setters keep them valid.
  float speed_ = 3.5f;
  bool isStopped_ = false;
  float angularSpeed_ = 120.0f;
  Vector3 destination_;

  NavWorld* world_ = nullptr;
  std::uint32_t slot_ = 0;
  bool early_destination_ = false;  // set before the agent was created
};

}  // namespace vork
