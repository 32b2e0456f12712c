#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/scene/component.h"

namespace vork {

class Scene;

/// An object of the scene: name, tag, layer, active flag, a place in the hierarchy, a transform
/// (local position, rotation and scale; world values derived through the parents) and ordered
/// components. Objects are made and destroyed through their Scene.
class SceneObject : public std::enable_shared_from_this<SceneObject> {
 public:
  SceneObject(Scene& scene, std::string name);
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  Scene& scene() const { return *scene_; }
  bool IsDestroyed() const { return destroyed_; }

  const std::string& name() const { return name_; }
  void SetName(std::string name);
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  /// Layers run from 0 to 31; anything else is logged and ignored.
  void SetLayer(int layer);

  bool activeSelf() const { return active_self_; }
  bool ActiveInHierarchy() const { return active_in_hierarchy_; }
  /// Deactivating stops the routines of every component that leaves the active hierarchy;
  /// activating runs the creation step of components that never had one.
  void SetActive(bool active);

  SceneObject* parent() const { return parent_; }
  const std::vector<SceneObject*>& children() const { return children_; }
  /// The i-th child, or null when there is none.
  SceneObject* child(std::size_t index) const;
  /// Moves this object under `parent` (null: the scene's top level), last among its children.
  /// With `keep_world` the world position, rotation and scale stay as they are.
  void SetParent(SceneObject* parent, bool keep_world = true);
  /// The direct child with that name (active or not), or a path "A/B/C" below this object.
  SceneObject* FindChild(std::string_view path) const;
  int SiblingIndex() const;

  Vector3 localPosition() const { return local_position_; }
  Quaternion localRotation() const { return local_rotation_; }
  Vector3 localScale() const { return local_scale_; }
  Vector3 localEulerAngles() const { return local_rotation_.EulerAngles(); }
  /// Non-finite values are refused with one error-log line naming the object.
  void SetLocalPosition(Vector3 position);
  void SetLocalRotation(Quaternion rotation);
  void SetLocalScale(Vector3 scale);
  void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 lossyScale() const;
  Vector3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetPosition(Vector3 position);
  void SetRotation(Quaternion rotation);
  void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
  void SetPositionAndRotation(Vector3 position, Quaternion rotation);

  Vector3 forward() const { return rotation() * Vector3::Forward(); }
  Vector3 right() const { return rotation() * Vector3::Right(); }
  Vector3 up() const { return rotation() * Vector3::Up(); }
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return rotation().Inverse() * world; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  /// The first component of type T (or a subclass), or null.
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  /// The first T on this object or any descendant, depth first; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const;
  /// The first live component whose registered type name is `type_name`.
  Component* FindComponent(std::string_view type_name) const;
  /// Live components in the order they were added.
  std::vector<Component*> components() const;

 private:
  friend class Scene;

  void AttachComponent(std::shared_ptr<Component> component);
  void RefreshActiveInHierarchy();
  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool include_inactive, bool first_only) const;

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;
  bool destroyed_ = false;
  std::uint64_t creation_order_ = 0;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  Vector3 local_position_;
  Quaternion local_rotation_;
  Vector3 local_scale_ = Vector3::One();
  std::vector<std::shared_ptr<Component>> components_;
};

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto component = std::make_shared<T>(std::forward<Args>(args)...);
  T& added = *component;
  AttachComponent(std::move(component));
  return added;
}

template <class T>
T* SceneObject::GetComponent() const {
  for (const auto& component : components_) {
    if (component->IsDestroyed()) continue;
    if (T* typed = dynamic_cast<T*>(component.get())) return typed;
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> found;
  for (const auto& component : components_) {
    if (component->IsDestroyed()) continue;
    if (T* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
  }
  return found;
}

template <class T>
void SceneObject::CollectInChildren(std::vector<T*>& found, bool include_inactive,
                                    bool first_only) const {
  if (!include_inactive && !active_in_hierarchy_) return;
  for (const auto& component : components_) {
    if (component->IsDestroyed()) continue;
    if (T* typed = dynamic_cast<T*>(component.get())) {
      found.push_back(typed);
      if (first_only) return;
    }
  }
  for (SceneObject* child : children_) {
    child->CollectInChildren(found, include_inactive, first_only);
    if (first_only && !found.empty()) return;
  }
}

template <class T>
T* SceneObject::GetComponentInChildren(bool include_inactive) const {
  std::vector<T*> found;
  CollectInChildren(found, include_inactive, true);
  return found.empty() ? nullptr : found.front();
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool include_inactive) const {
  std::vector<T*> found;
  CollectInChildren(found, include_inactive, false);
  return found;
}

}  // namespace vork
