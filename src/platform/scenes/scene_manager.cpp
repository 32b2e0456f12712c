/*
 * Keeps the registered scene builders and the current scene, and replaces that scene through
 * SwapIn. Load only notes an index, and LoadInBackground starts a build on another thread;
 * ApplyPending later carries out at most one of these per call, with a noted index going first.
 * LoadNow skips the queue and swaps at once.
 */
#include "platform/scenes/scene_manager.h"

#include <algorithm>

#include "platform/core/error_log.h"
#include "platform/scene/scene.h"

namespace vork {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

SceneManager::~SceneManager() {
  // A scene still being built must finish before the engine it points at goes away.
  for (Background& load : background_) {
    if (load.scene.valid()) load.scene.wait();
  }
  background_.clear();
  current_.reset();
}

// A second registration under an index replaces the first. Indexes should be 0 or more: -1 means
// "not found" in IndexOf and "nothing pending" in pending_index_. Names are not checked for
// duplicates; IndexOf gives the earliest entry still held.
void SceneManager::Register(int index, std::string name, SceneBuilder build) {
  std::erase_if(entries_, [&](const Entry& entry) { return entry.index == index; });
  entries_.push_back({index, std::move(name), std::move(build)});
}

int SceneManager::IndexOf(std::string_view name) const {
  for (const Entry& entry : entries_) {
    if (entry.name == name) return entry.index;
  }
  return -1;
}

// Sorts pointers, leaving entries_ in registration order. Positions in the result are not scene
// indexes when there are gaps: scenes 0 and 5 give positions 0 and 1.
std::vector<std::string> SceneManager::names() const {
  std::vector<const Entry*> sorted;
  for (const Entry& entry : entries_) sorted.push_back(&entry);
  std::sort(sorted.begin(), sorted.end(),
            [](const Entry* a, const Entry* b) { return a->index < b->index; });
  std::vector<std::string> names;
  for (const Entry* entry : sorted) names.push_back(entry->name);
  return names;
}

// The pointer leads into entries_ and is good only until the next Register.
const SceneManager::Entry* SceneManager::Find(int index) const {
  for (const Entry& entry : entries_) {
    if (entry.index == index) return &entry;
  }
  return nullptr;
}

bool SceneManager::Load(int index) {
  if (!Find(index)) {
    LogError("no scene with index " + std::to_string(index));
    return false;
  }
  // There is one pending index, so the last Load in a frame wins.
  pending_index_ = index;
  return true;
}

bool SceneManager::Load(std::string_view name) {
  const int index = IndexOf(name);
  if (index < 0) {
    LogError("no scene named \"" + std::string(name) + "\"");
    return false;
  }
  return Load(index);
}

std::unique_ptr<Scene> SceneManager::Build(const Entry& entry) const {
  auto scene = std::make_unique<Scene>(engine_, entry.name, entry.index);
  if (entry.build) entry.build(*scene);
  return scene;
}

std::shared_ptr<SceneLoad> SceneManager::LoadInBackground(int index) {
  const Entry* entry = Find(index);
  if (!entry) {
    LogError("no scene with index " + std::to_string(index));
    return nullptr;
  }
  auto load = std::make_shared<SceneLoad>();
  // The worker gets its own copy, since Register may change entries_ while the build runs.
  Entry copy = *entry;
  // The async policy is needed: a deferred future never reports ready to wait_for, so ApplyPending
  // would pass over it.
  auto built = std::async(std::launch::async, [this, copy, load] {
    std::unique_ptr<Scene> scene = Build(copy);
    load->progress_ = 0.9f;
    return scene;
  });
  background_.push_back({std::move(built), load});
  return load;
}

std::shared_ptr<SceneLoad> SceneManager::LoadInBackground(std::string_view name) {
  const int index = IndexOf(name);
  if (index < 0) {
    LogError("no scene named \"" + std::string(name) + "\"");
    return nullptr;
  }
  return LoadInBackground(index);
}

bool SceneManager::LoadNow(int index) {
  const Entry* entry = Find(index);
  if (!entry) {
    LogError("no scene with index " + std::to_string(index));
    return false;
  }
  // The new scene is built while the old one still exists; SwapIn then removes the old one.
  SwapIn(Build(*entry));
  return true;
}

void SceneManager::SwapIn(std::unique_ptr<Scene> scene) {
  current_.reset();  // the old scene goes entirely before the new one's creation steps run
  // Set before FinishBuild, so current() already gives the new scene during its creation steps.
  current_ = std::move(scene);
  current_->FinishBuild();
}

void SceneManager::ApplyPending() {
  if (pending_index_ >= 0) {
    // Cleared before loading, so that a Load made by the new scene's creation steps is kept for
    // the next call.
    const int index = std::exchange(pending_index_, -1);
    LoadNow(index);
    return;
  }
  for (std::size_t i = 0; i < background_.size(); ++i) {
    Background& load = background_[i];
    if (wait_for_background_) load.scene.wait();
    // Takes the first finished load in the order of asking. If two are ready, the second waits for
    // the next call.
    if (load.scene.wait_for(std::chrono::seconds(0)) != std::future_status::ready) continue;
    std::unique_ptr<Scene> scene = load.scene.get();
    std::shared_ptr<SceneLoad> handle = load.load;
    // Removed before SwapIn, because creation steps may start another background load, which can
    // move the vector's elements and leave `load` dangling.
    background_.erase(background_.begin() + static_cast<std::ptrdiff_t>(i));
    SwapIn(std::move(scene));
    // Progress is set first, so whoever sees isDone() also reads 1.
    handle->progress_ = 1;
    handle->done_ = true;
    return;
  }
}

}  // namespace vork
