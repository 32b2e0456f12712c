#pragma once

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vork {

class Engine;
class Scene;

/// Builds a scene's objects and components. A builder may run off the main thread: it only
/// touches the scene it is given (no engine state, no random draws).
using SceneBuilder = std::function<void(Scene&)>;

/// A background load in progress.
class SceneLoad {
 public:
  bool isDone() const { return done_.load(); }
  /// 0 until the scene is built, 0.9 while it waits to be swapped in, 1 once it is current.
  float progress() const { return progress_.load(); }

 private:
  friend class SceneManager;
  std::atomic<bool> done_{false};
  std::atomic<float> progress_{0};
};

/// The scenes of the game by index and name, and the one that is current. Loads take effect
/// at the end of the frame; only the settings store survives them.
class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  void Register(int index, std::string name, SceneBuilder build);
  /// The index of the scene with that name, or -1.
  int IndexOf(std::string_view name) const;
  std::vector<std::string> names() const;

  /// Replaces the current scene at the end of the frame. Unknown scenes are logged; false then.
  bool Load(int index);
  bool Load(std::string_view name);
  /// Builds the scene off the main thread and swaps it in at the end of the first frame after
  /// it is ready. Null for an unknown scene.
  std::shared_ptr<SceneLoad> LoadInBackground(int index);
  std::shared_ptr<SceneLoad> LoadInBackground(std::string_view name);
  /// Builds and switches at once (start-up and tests).
  bool LoadNow(int index);

  /// Headless runs swap a background scene in at the end of the very frame that asked for it,
  /// waiting for the build if need be, so that a run replays the same way every time.
  void SetWaitForBackgroundLoads(bool wait) { wait_for_background_ = wait; }

  bool has_current() const { return current_ != nullptr; }
  Scene& current() const { return *current_; }

  /// The end-of-frame swap; the engine calls it.
  void ApplyPending();

 private:
  struct Entry {
    int index;
    std::string name;
    SceneBuilder build;
  };
  struct Background {
    std::future<std::unique_ptr<Scene>> scene;
    std::shared_ptr<SceneLoad> load;
  };

  const Entry* Find(int index) const;
  std::unique_ptr<Scene> Build(const Entry& entry) const;
  void SwapIn(std::unique_ptr<Scene> scene);

  Engine& engine_;
  std::vector<Entry> entries_;
  std::unique_ptr<Scene> current_;
  int pending_index_ = -1;
  bool wait_for_background_ = false;
  std::vector<Background> background_;
};

}  // namespace vork
