#pragma once

#include <memory>

namespace vork {

class SceneObject;
class Component;

/// A reference to a scene object that reads as null once the object is destroyed, so a
/// component holding a door or a staff member sees it gone instead of touching freed memory.
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(std::nullptr_t) {}
  ObjectRef(SceneObject* object);  // NOLINT: a raw object converts, as it does in the scene API
  ObjectRef(SceneObject& object) : ObjectRef(&object) {}

  /// The object, or null when it never was set or has been destroyed.
  SceneObject* get() const;
  SceneObject* operator->() const { return get(); }
  SceneObject& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const ObjectRef& other) const { return get() == other.get(); }
  bool operator==(const SceneObject* other) const { return get() == other; }

 private:
  std::weak_ptr<SceneObject> object_;
};

/// A reference to a component of type T (or a subclass) with the same promise as ObjectRef.
template <class T>
class ComponentRef {
 public:
  ComponentRef() = default;
  ComponentRef(std::nullptr_t) {}
  ComponentRef(T* component);  // NOLINT
  template <class U>
  ComponentRef(const ComponentRef<U>& other) : component_(other.weak()) {}

  T* get() const;
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const ComponentRef& other) const { return get() == other.get(); }

  const std::weak_ptr<Component>& weak() const { return component_; }

 private:
  std::weak_ptr<Component> component_;
};

}  // namespace vork
