/*
 * Owns a scene's objects and takes their components through creation, start, update and
 * destruction. New components enter one flat list through Register; their creation step runs at
 * once, or waits for FinishBuild, the end of the outermost spawn or the activation of their
 * object. RunStarts then makes them eligible for RunUpdates. Destruction flags and unlinks, while
 * the list entries stay until Compact runs at the end of RunDeferredDestruction, so raw pointers
 * and indexes used by a running loop stay valid.
 */
#include "platform/scene/scene.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/core/error_log.h"

namespace vork {
namespace {

// Lets a delayed destruction run in a frame whose clock falls a rounding error short: with a due
// time of 2.5, a frame at 2.4999995 still counts.
constexpr double kClockTolerance = 1e-6;  // as for routine waits

}  // namespace

Scene::Scene(Engine& engine, std::string name, int index)
    : engine_(engine), name_(std::move(name)), index_(index), scheduler_(engine.time()) {}

Scene::~Scene() {
  // Routines first: their frames point into components. Then the services, which may hold
  // handles into the objects, then the objects.
  scheduler_.DropRoutines();
  // The lookup map goes before the owning list, so FindService returns null while the services are
  // being destroyed, not a pointer to a freed one.
  services_by_type_.clear();
  services_.clear();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
  auto object = std::make_shared<SceneObject>(*this, std::move(name));
  SceneObject& made = *object;
  // Must be set before Index, which sorts namesakes by this number.
  made.creation_order_ = next_creation_order_++;
  objects_.push_back(std::move(object));
  ++live_objects_;
  Index(made);
  if (parent) {
    made.parent_ = parent;
    parent->children_.push_back(&made);
    made.active_in_hierarchy_ = parent->active_in_hierarchy_;
  }
  return made;
}

SceneObject& Scene::Spawn(const Template& source, Vector3 position, Quaternion rotation,
                          SceneObject* parent) {
  return SpawnPlaced(source, parent, [&](SceneObject& root) {
    root.SetPositionAndRotation(position, rotation);
  });
}

SceneObject& Scene::Spawn(const Template& source, SceneObject* parent) {
  return SpawnPlaced(source, parent, [](SceneObject&) {});
}

SceneObject& Scene::SpawnPlaced(const Template& source, SceneObject* parent,
                                const std::function<void(SceneObject&)>& place) {
  const std::size_t first_component = components_.size();
  // A counter, not a flag: a spawn nested inside Build must leave its creation steps to the
  // outermost spawn, whose range of components includes them.
  ++spawning_;
  SceneObject& root = CreateObject(source.name() + "(Clone)", parent);
  source.Build(root);
  // Placing comes before the creation steps, so Created already sees the final position.
  place(root);
  --spawning_;
  // The copy's creation steps run now, inside the spawn call, once the whole tree is there.
  if (built_ && spawning_ == 0) {
    for (std::size_t i = first_component; i < components_.size(); ++i) {
      if (components_[i]->object().ActiveInHierarchy()) RunCreated(*components_[i]);
    }
  }
  return root;
}

SceneObject* Scene::Find(std::string_view name) const {
  auto found = by_name_.find(std::string(name));
  if (found == by_name_.end()) return nullptr;
  for (SceneObject* object : found->second) {
    if (object->ActiveInHierarchy()) return object;
  }
  return nullptr;
}

SceneObject* Scene::FindAny(std::string_view name) const {
  auto found = by_name_.find(std::string(name));
  if (found == by_name_.end() || found->second.empty()) return nullptr;
  return found->second.front();
}

std::vector<SceneObject*> Scene::Objects() const {
  std::vector<SceneObject*> live;
  live.reserve(live_objects_);
  for (const auto& object : objects_) {
    if (!object->destroyed_) live.push_back(object.get());
  }
  return live;
}

void Scene::Index(SceneObject& object) {
  // Kept in creation order, so a renamed object takes its creation place among its namesakes.
  std::vector<SceneObject*>& named = by_name_[object.name_];
  auto created_before = [this](const SceneObject* a, const SceneObject* b) {
    return a->creation_order_ < b->creation_order_;
  };
  // With namesakes numbered 1 and 5, an object numbered 3 goes between them; a newly made object
  // has the highest number and goes last.
  named.insert(std::upper_bound(named.begin(), named.end(), &object, created_before), &object);
}

void Scene::Unindex(SceneObject& object) {
  auto found = by_name_.find(object.name_);
  if (found == by_name_.end()) return;
  std::erase(found->second, &object);
  if (found->second.empty()) by_name_.erase(found);
}

// A zero or negative delay means the end of the frame. Nothing is flagged yet, so the object is
// still found and updated until then. Asking twice does no harm, because the second reference
// reads null when its turn comes.
void Scene::Destroy(SceneObject& object, float delay) {
  if (object.destroyed_) return;
  if (delay > 0) {
    destroy_later_.push_back({engine_.time().time() + delay, next_destroy_order_++, &object});
    return;
  }
  destroy_at_end_.push_back(&object);
}

void Scene::DestroyNow(SceneObject& object) {
  if (object.destroyed_) return;
  if (object.parent_) std::erase(object.parent_->children_, &object);
  MarkDestroyed(object);
  needs_compaction_ = true;
}

void Scene::DestroyNow(Component& component) {
  if (component.destroyed_) return;
  MarkDestroyed(component);
  needs_compaction_ = true;
}

void Scene::MarkDestroyed(SceneObject& object) {
  // Flagged before the OnDestroy calls below, so a callback that destroys this object again
  // returns at once from DestroyNow.
  object.destroyed_ = true;
  --live_objects_;
  Unindex(object);
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    MarkDestroyed(*object.components_[i]);
  }
  // A child's OnDestroy may destroy a sibling, so walk a copy.
  const std::vector<SceneObject*> children = object.children_;
  for (SceneObject* child : children) {
    if (!child->destroyed_) MarkDestroyed(*child);
  }
}

void Scene::MarkDestroyed(Component& component) {
  if (component.destroyed_) return;
  component.destroyed_ = true;
  ++component.call_generation_;
  scheduler_.StopRoutines(component);
  component.OnDestroy();
}

void Scene::Register(Component& component) {
  component.order_ = components_.size();
  components_.push_back(&component);
  component.start_pending_ = true;
  pending_starts_.push_back(&component);
  // Before the build ends or during a spawn, the creation step is left to FinishBuild or
  // SpawnPlaced; on an inactive object it waits for RefreshActiveInHierarchy.
  if (built_ && spawning_ == 0 && component.object().ActiveInHierarchy()) RunCreated(component);
}

void Scene::RunCreated(Component& component) {
  if (component.created_ || component.destroyed_) return;
  // Set before the call, so the step runs at most once even if Created leads back here.
  component.created_ = true;
  component.Created();
}

void Scene::FinishBuild() {
  if (built_) return;
  // Set first, so a component added by a creation step gets its own at once in Register. The loop
  // goes by index because such additions grow the list, and RunCreated skips those already done.
  built_ = true;
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& component = *components_[i];
    if (!component.destroyed_ && component.object().ActiveInHierarchy()) RunCreated(component);
  }
  for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->SceneBuilt();
}

void Scene::RunStarts() {
  if (pending_starts_.empty()) return;
  // Starts may add components; those start in the next frame's first step.
  std::vector<Component*> pending = std::move(pending_starts_);
  pending_starts_.clear();
  std::vector<Component*> waiting;
  for (Component* component : pending) {
    if (component->destroyed_) continue;
    // A component that is not created, disabled or inactive is kept for a later frame, not
    // dropped.
    if (!component->created_ || !component->IsActiveAndEnabled()) {
      waiting.push_back(component);
      continue;
    }
    component->start_pending_ = false;
    component->started_ = true;
    component->Start();
  }
  // Held-back components stay ahead of those added during this pass: if A waits while B's Start
  // adds C, the next list is A, C.
  waiting.insert(waiting.end(), pending_starts_.begin(), pending_starts_.end());
  pending_starts_ = std::move(waiting);
}

void Scene::RunFixedStep(float dt) {
  for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->FixedStep(dt);
}

void Scene::RunUpdates() {
  // Taken once, so components added by an Update are left out of this pass. Indexing still works
  // when such additions reallocate the list.
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = components_[i];
    if (!component->started_ || !component->enabled_ || component->destroyed_) continue;
    if (!component->object_->active_in_hierarchy_) continue;
    component->Update();
  }
}

void Scene::RunLateStep(float dt) {
  for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->LateStep(dt);
}

void Scene::RunDeferredDestruction() {
  const double now = engine_.time().time() + kClockTolerance;
  if (!destroy_later_.empty()) {
    std::vector<DelayedDestroy> due;
    std::erase_if(destroy_later_, [&](const DelayedDestroy& entry) {
      if (entry.due > now) return false;
      due.push_back(entry);
      return true;
    });
    // Entries due in the same frame run in the order they were requested, not by due time: request
    // 3 due at 2.5 goes before request 5 due at 2.4.
    std::sort(due.begin(), due.end(),
              [](const DelayedDestroy& a, const DelayedDestroy& b) { return a.order < b.order; });
    for (const DelayedDestroy& entry : due) {
      if (SceneObject* object = entry.object.get()) DestroyNow(*object);
    }
  }
  // Requests made by an OnDestroy during this sweep collect in the emptied list and wait for the
  // next call.
  std::vector<ObjectRef> at_end = std::move(destroy_at_end_);
  destroy_at_end_.clear();
  for (const ObjectRef& entry : at_end) {
    if (SceneObject* object = entry.get()) DestroyNow(*object);
  }
  if (needs_compaction_) Compact();
}

// The raw pointer lists are swept first, because their predicates read components that the later
// erasures release. Positions shift, so order_ is renumbered to match the list again.
void Scene::Compact() {
  needs_compaction_ = false;
  std::erase_if(components_, [](Component* component) { return component->destroyed_; });
  std::erase_if(pending_starts_, [](Component* component) { return component->destroyed_; });
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->order_ = i;
  for (const auto& object : objects_) {
    if (object->destroyed_) continue;
    std::erase_if(object->components_, [](const auto& component) { return component->destroyed_; });
  }
  std::erase_if(objects_, [](const auto& object) { return object->destroyed_; });
}

}  // namespace vork
