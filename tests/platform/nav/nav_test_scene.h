#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/engine/engine.h"
#include "platform/nav/nav_floor.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/nav/nav_world.h"
#include "platform/nav/path_agent.h"
#include "platform/scene/scene.h"

namespace vork::nav_test {

/// A headless engine with one scene built by the test, stepped frame by frame.
class NavScene {
 public:
  explicit NavScene(std::function<void(Scene&)> build) {
    engine_.scenes().Register(0, "Test", std::move(build));
    engine_.scenes().LoadNow(0);
  }

  Scene& scene() { return engine_.scene(); }
  NavWorld& world() { return engine_.scene().Service<NavWorld>(); }
  void Step(int frames, double dt = 1.0 / 60) {
    for (int i = 0; i < frames; ++i) engine_.Frame(dt);
  }
  /// Steps until `done` holds or `max_frames` have passed; the frames it took.
  int StepUntil(const std::function<bool()>& done, int max_frames, double dt = 1.0 / 60) {
    for (int i = 0; i < max_frames; ++i) {
      if (done()) return i;
      engine_.Frame(dt);
    }
    return max_frames;
  }

 private:
  Engine engine_;
};

/// Flat ground whose top lies at y = 0.
inline SceneObject& AddFloor(Scene& scene, Vector3 center, float width, float depth) {
  SceneObject& floor = scene.CreateObject("Floor");
  floor.SetPosition({center.x, -0.5f, center.z});
  floor.AddComponent<NavFloor>(Vector3{width, 1, depth});
  return floor;
}

/// A wall 3 units high standing on the ground.
inline SceneObject& AddWall(Scene& scene, Vector3 center, float width, float depth,
                            bool removable = false, std::string name = "Wall") {
  SceneObject& wall = scene.CreateObject(std::move(name));
  wall.SetPosition({center.x, 1.5f, center.z});
  wall.AddComponent<NavObstacle>(Vector3{width, 3, depth}, removable);
  return wall;
}

inline PathAgent& AddAgent(Scene& scene, Vector3 position, std::string name = "Agent") {
  SceneObject& object = scene.CreateObject(std::move(name));
  object.SetPosition(position);
  return object.AddComponent<PathAgent>();
}

inline float FlatDistance(Vector3 a, Vector3 b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace vork::nav_test
