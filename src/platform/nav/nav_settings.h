#pragma once

#include <cstdint>

#include "platform/math/vector3.h"

namespace vork {

/// How the navigation mesh is built and how its agents move. One set per scene, read when the
/// mesh is built; the defaults suit the facility (staff 0.4 units wide, 2 tall, walls 0.3 thick).
struct NavSettings {
  float agentRadius = 0.4f;          ///< (units) the mesh keeps this far from walls [Limit: > 0]
  float agentHeight = 2.0f;          ///< (units) headroom an agent needs [Limit: > 0]
  float maxClimb = 0.4f;             ///< (units) step height an agent walks up [Limit: >= 0]
  float maxSlope = 45.0f;            ///< (degrees) steepest walkable floor [Limit: 0..90]
  float cellSize = 0.2f;             ///< (units) grid step across the floor; must be under a wall's
                                     ///< thickness so that a wall always covers a cell [Limit: > 0]
  float cellHeight = 0.1f;           ///< (units) grid step upwards [Limit: > 0]
  int tileSize = 64;                 ///< (cells) side of one rebuildable tile [Limit: 16..200]
  int maxAgents = 2048;              ///< agents that can walk at once [Limit: >= 1]
  float maxAcceleration = 8.0f;      ///< (units / s²) how quickly an agent speeds up and brakes
  float arriveDistance = 0.1f;       ///< (units) this close to its destination an agent has arrived
  Vector3 placementExtent{3, 5, 3};  ///< (units) half size of the box searched around a spawn
                                     ///< position or a warp for the nearest floor
  Vector3 destinationExtent{4, 8, 4};  ///< (units) the same for a destination off the mesh
  int planIterationsPerFrame = 20000;  ///< path search steps spent per frame, shared by every
                                       ///< agent waiting for a path [Limit: >= 1]
  int maxTileRebuildsPerFrame = 16;    ///< tiles rebuilt per frame after obstacles change
};

/// An upright box in world space, turned about the vertical axis only.
struct NavBox {
  Vector3 center;         ///< (units) world position of the box's centre
  Vector3 size{1, 1, 1};  ///< (units) full width (x), height (y) and depth (z) [Limit: >= 0]
  float yaw = 0;          ///< (degrees) turn about +y, as a scene object's Euler y
};

/// Names one removable obstacle; 0 names none.
using NavObstacleId = std::uint32_t;

}  // namespace vork
