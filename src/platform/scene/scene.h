#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/scene_service.h"
#include "platform/scene/scheduler.h"
#include "platform/scene/template.h"

namespace vork {

class Engine;

/// One loaded scene: its objects in creation order, their components, the delayed calls and
/// routines, and the services that live with it. Replacing the scene discards all of it.
class Scene {
 public:
  Scene(Engine& engine, std::string name, int index);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const { return engine_; }
  const std::string& name() const { return name_; }
  int index() const { return index_; }

  /// A new object at the top level, or last among `parent`'s children.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  /// A copy of `source`: its root is named after the template with "(Clone)" and placed at
  /// `position` and `rotation` (world values); the creation steps of the copy's components run
  /// before this returns.
  SceneObject& Spawn(const Template& source, Vector3 position, Quaternion rotation,
                     SceneObject* parent = nullptr);
  SceneObject& Spawn(const Template& source, SceneObject* parent = nullptr);

  /// The first object in creation order with that name that is active in the hierarchy.
  SceneObject* Find(std::string_view name) const;
  /// The first object in creation order with that name, active or not.
  SceneObject* FindAny(std::string_view name) const;
  /// Every live object, in creation order.
  std::vector<SceneObject*> Objects() const;
  std::size_t object_count() const { return live_objects_; }

  /// Destroys the object and its descendants at the end of the frame, or after `delay` seconds
  /// of game time.
  void Destroy(SceneObject& object, float delay = 0);
  /// Destroys the object and its descendants now: they are gone for every lookup, their
  /// components get no further calls, their delayed calls and routines are dropped.
  void DestroyNow(SceneObject& object);
  /// Destroys one component now (its object stays).
  void DestroyNow(Component& component);

  Scheduler& scheduler() { return scheduler_; }

  /// The scene's service of type S, made on first use.
  template <class S>
  S& Service();
  template <class S>
  S* FindService() const;

  /// Ends the build: runs the creation step of every component on an active object, in creation
  /// order, then tells the services. Spawning and adding components before this defers their
  /// creation steps to it.
  void FinishBuild();
  bool built() const { return built_; }

  // The steps of the frame loop, in the order the engine calls them.
  void RunStarts();
  void RunFixedStep(float dt);
  void RunUpdates();
  void RunScheduled() { scheduler_.RunDue(); }
  void RunLateStep(float dt);
  void RunDeferredDestruction();

 private:
  friend class SceneObject;
  friend class Component;

  SceneObject& SpawnPlaced(const Template& source, SceneObject* parent,
                           const std::function<void(SceneObject&)>& place);
  void Register(Component& component);
  void RunCreated(Component& component);
  void CreateTree(SceneObject& root);
  void Unindex(SceneObject& object);
  void Index(SceneObject& object);
  void MarkDestroyed(SceneObject& object);
  void MarkDestroyed(Component& component);
  void Compact();

  struct DelayedDestroy {
    double due;
    std::uint64_t order;
    ObjectRef object;
  };

  Engine& engine_;
  std::string name_;
  int index_;
  Scheduler scheduler_;
  bool built_ = false;
  int spawning_ = 0;  // creation steps wait while a template copy is being built

  std::vector<std::shared_ptr<SceneObject>> objects_;  // creation order; destroyed ones until swept
  std::size_t live_objects_ = 0;
  std::unordered_map<std::string, std::vector<SceneObject*>> by_name_;
  std::vector<Component*> components_;  // creation order; null where destroyed
  std::vector<Component*> pending_starts_;
  std::vector<ObjectRef> destroy_at_end_;
  std::vector<DelayedDestroy> destroy_later_;
  std::uint64_t next_destroy_order_ = 0;
  std::vector<std::shared_ptr<SceneObject>> graveyard_;
  std::vector<std::shared_ptr<Component>> component_graveyard_;
  bool needs_compaction_ = false;
  std::uint64_t next_creation_order_ = 0;

  std::vector<std::unique_ptr<SceneService>> services_;
  std::unordered_map<std::type_index, SceneService*> services_by_type_;
};

template <class S>
S& Scene::Service() {
  if (S* existing = FindService<S>()) return *existing;
  auto service = std::make_unique<S>(*this);
  S& made = *service;
  services_by_type_[std::type_index(typeid(S))] = service.get();
  services_.push_back(std::move(service));
  return made;
}

template <class S>
S* Scene::FindService() const {
  auto found = services_by_type_.find(std::type_index(typeid(S)));
  return found == services_by_type_.end() ? nullptr : static_cast<S*>(found->second);
}

}  // namespace vork
