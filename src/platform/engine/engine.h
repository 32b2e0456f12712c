#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/scenes/scene_manager.h"
#include "platform/store/settings_store.h"

namespace vork {

class Scene;

/// Everything that lives for the whole run of the game: clocks, the shared random generator,
/// the settings store, input and the scenes. One frame runs the loop's steps in order:
/// (1) pending start steps, (2) fixed physics steps of 0.02 s, (3) per-frame steps, (4) due
/// delayed calls then routines, (5) navigation, (6) deferred destruction, then the end-of-frame
/// scene swap. Audio and rendering (7) follow in the caller's loop.
class Engine {
 public:
  explicit Engine(std::unique_ptr<SettingsStore> store = nullptr, std::uint64_t seed = 1);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  SettingsStore& store() { return *store_; }
  Input& input() { return input_; }
  SceneManager& scenes() { return scenes_; }
  /// The current scene; there is always one once a scene has been loaded.
  Scene& scene() { return scenes_.current(); }

  /// Runs one frame that took `real_seconds` of real time.
  void Frame(double real_seconds);

 private:
  void RunFixedSteps(Scene& scene);

  Time time_;
  Random random_;
  std::unique_ptr<SettingsStore> store_;
  Input input_;
  double fixed_time_owed_ = 0;  // game time (s) not yet covered by fixed steps
  SceneManager scenes_;         // last: scenes point at everything above
};

}  // namespace vork
