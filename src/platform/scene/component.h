#pragma once

#include <cstdint>
#include <string_view>

#include "platform/scene/component_type.h"
#include "platform/scene/object_ref.h"

namespace vork {

class Engine;
class Scene;
class SceneObject;
class Routine;

/// The base of every component. The engine calls Created() when the component comes to life on
/// an active object, Start() once before its first per-frame step, Update() every frame while it
/// is enabled on an active object, and OnDestroy() when it or its object is destroyed.
class Component : public std::enable_shared_from_this<Component> {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual const ComponentType& Type() const = 0;

  SceneObject& object() const { return *object_; }
  Scene& scene() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  /// A disabled component gets no per-frame step; its operations can still be called, and one
  /// that never started starts once it is enabled.
  void SetEnabled(bool enabled);
  bool IsDestroyed() const { return destroyed_; }
  /// Enabled, on an object active in the hierarchy, and not destroyed.
  bool IsActiveAndEnabled() const;

  /// Runs the operation named `operation` (registered, without arguments) after `seconds` of
  /// game time. Unknown names are logged and ignored.
  void Invoke(std::string_view operation, float seconds);
  /// Drops every delayed call of this component that has not run yet.
  void CancelInvoke();
  /// Runs the routine at once up to its first wait; it then resumes from the frame loop.
  void StartRoutine(Routine routine);
  void StopAllRoutines();

 protected:
  virtual void Created() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDestroy() {}
  /// The component was switched on or off, or its object became active or inactive in the
  /// hierarchy; facilities that mirror the scene (the physics) take the change at once.
  virtual void ActiveChanged() {}

 private:
  friend class Scene;
  friend class SceneObject;
  friend class Scheduler;

  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  bool start_pending_ = false;
  std::size_t order_ = 0;              // place in the scene's per-frame list
  int routines_ = 0;                   // live routines owned, so stopping them is cheap when none
  std::uint32_t call_generation_ = 0;  // bumped by CancelInvoke to drop calls scheduled earlier
};

template <class T>
ComponentRef<T>::ComponentRef(T* component) {
  if (component) component_ = component->weak_from_this();
}

template <class T>
T* ComponentRef<T>::get() const {
  std::shared_ptr<Component> held = component_.lock();
  if (!held || held->IsDestroyed()) return nullptr;
  return static_cast<T*>(held.get());
}

template <class T>
bool ValueTraits<ComponentRef<T>>::From(const Value& value, ComponentRef<T>& out) {
  if (value.type() == ValueType::kNone) {
    out = nullptr;
    return true;
  }
  const ComponentRef<Component>* held = value.as<ComponentRef<Component>>();
  if (!held) return false;
  Component* component = held->get();
  T* typed = dynamic_cast<T*>(component);
  if (component && !typed) return false;
  out = ComponentRef<T>(typed);
  return true;
}

}  // namespace vork
