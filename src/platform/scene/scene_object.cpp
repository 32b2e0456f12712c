/*
 * Keeps an object's place in the hierarchy, its transform and its active state consistent as they
 * change. Only local position, rotation and scale are stored: world values are worked out through
 * the parents at each read, and the world setters convert to local ones and pass through the
 * checked local setters. Activity goes the other way, pushed down the tree by
 * RefreshActiveInHierarchy. Renames and new components are reported to the Scene, which keeps its
 * own name index and component list.
 */
#include "platform/scene/scene_object.h"

#include <algorithm>

#include "platform/scene/refusal.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

// An axis with zero scale gives 0 instead of infinity or NaN, which the local setters would
// refuse.
float SafeDivide(float value, float by) {
  return by == 0 ? 0 : value / by;
}

Vector3 DivideScale(Vector3 value, Vector3 by) {
  return {SafeDivide(value.x, by.x), SafeDivide(value.y, by.y), SafeDivide(value.z, by.z)};
}

}  // namespace

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

void SceneObject::SetName(std::string name) {
  if (name == name_) return;
  // A destroyed object has already left the name index and must not be put back.
  if (destroyed_) {
    name_ = std::move(name);
    return;
  }
  // Unindex looks the object up by its current name, so it has to run before the name changes.
  scene_->Unindex(*this);
  name_ = std::move(name);
  scene_->Index(*this);
}

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Refuse(*this, "layer " + std::to_string(layer) + " refused (0 to 31)");
    return;
  }
  layer_ = layer;
}

void SceneObject::SetActive(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  RefreshActiveInHierarchy();
}

void SceneObject::RefreshActiveInHierarchy() {
  const bool now_active = active_self_ && (!parent_ || parent_->active_in_hierarchy_);
  // An unchanged result ends the walk here: switching an object on under an inactive parent stores
  // its flag but reaches no component or child.
  if (now_active == active_in_hierarchy_) return;
  active_in_hierarchy_ = now_active;
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& component = *components_[i];
    if (component.destroyed_) continue;
    if (!now_active) {
      scene_->scheduler().StopRoutines(component);
    } else if (scene_->built_ && scene_->spawning_ == 0) {
      scene_->RunCreated(component);
    }
    // Checked again because Created may have destroyed the component. One that was never created
    // is not told of the change.
    if (component.created_ && !component.destroyed_) component.ActiveChanged();
  }
  // A creation step may re-parent or destroy children, so walk a copy.
  std::vector<SceneObject*> children = children_;
  for (SceneObject* child : children) {
    if (!child->destroyed_ && child->parent_ == this) child->RefreshActiveInHierarchy();
  }
}

SceneObject* SceneObject::child(std::size_t index) const {
  return index < children_.size() ? children_[index] : nullptr;
}

void SceneObject::SetParent(SceneObject* parent, bool keep_world) {
  if (parent == parent_ || destroyed_) return;
  for (SceneObject* up = parent; up; up = up->parent_) {
    if (up == this) {
      Refuse(*this, "cannot become a child of its own descendant");
      return;
    }
  }
  // World values must be read while the old parent is still in place; afterwards they would be
  // derived through the new one.
  const Vector3 world_position = position();
  const Quaternion world_rotation = rotation();
  const Vector3 world_scale = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keep_world) {
    SetPosition(world_position);
    SetRotation(world_rotation);
    // With a world scale of 2 under a parent whose world scale is 4, the local scale becomes 0.5.
    local_scale_ = parent_ ? DivideScale(world_scale, parent_->lossyScale()) : world_scale;
  }
  RefreshActiveInHierarchy();
}

// Takes the first child that matches at each step and never backtracks: for "A/B" with two
// children named A, a B under the second is not found. An empty path gives null.
SceneObject* SceneObject::FindChild(std::string_view path) const {
  const SceneObject* current = this;
  while (current && !path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (const SceneObject* candidate : current->children_) {
      if (candidate->name_ == step) {
        next = candidate;
        break;
      }
    }
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return current == this ? nullptr : const_cast<SceneObject*>(current);
}

int SceneObject::SiblingIndex() const {
  if (!parent_) return 0;
  auto found = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(found - parent_->children_.begin());
}

void SceneObject::SetLocalPosition(Vector3 position) {
  if (!position.IsFinite()) {
    Refuse(*this, "non-finite position refused");
    return;
  }
  local_position_ = position;
}

void SceneObject::SetLocalRotation(Quaternion rotation) {
  if (!rotation.IsFinite()) {
    Refuse(*this, "non-finite rotation refused");
    return;
  }
  local_rotation_ = rotation.Normalized();
}

void SceneObject::SetLocalScale(Vector3 scale) {
  if (!scale.IsFinite()) {
    Refuse(*this, "non-finite scale refused");
    return;
  }
  local_scale_ = scale;
}

Vector3 SceneObject::position() const {
  return parent_ ? parent_->TransformPoint(local_position_) : local_position_;
}

Quaternion SceneObject::rotation() const {
  return parent_ ? parent_->rotation() * local_rotation_ : local_rotation_;
}

Vector3 SceneObject::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), local_scale_) : local_scale_;
}

void SceneObject::SetPosition(Vector3 position) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

void SceneObject::SetRotation(Quaternion rotation) {
  // World rotation is parent times local, so the parent's inverse has to be applied on the left.
  SetLocalRotation(parent_ ? parent_->rotation().Inverse() * rotation : rotation);
}

void SceneObject::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

Vector3 SceneObject::TransformPoint(Vector3 local) const {
  // Scale, then rotate, then move: with a parent at x = 10, scale 2 and no rotation, local x = 1
  // becomes 12. InverseTransformPoint undoes this in reverse order, (12 - 10) / 2 = 1.
  return position() + rotation() * Vector3::Scale(lossyScale(), local);
}

Vector3 SceneObject::InverseTransformPoint(Vector3 world) const {
  return DivideScale(rotation().Inverse() * (world - position()), lossyScale());
}

Component* SceneObject::FindComponent(std::string_view type_name) const {
  for (const auto& component : components_) {
    // Destroyed components stay in the list until the scene compacts it, so lookups must skip
    // them.
    if (!component->IsDestroyed() && component->Type().name() == type_name) {
      return component.get();
    }
  }
  return nullptr;
}

std::vector<Component*> SceneObject::components() const {
  std::vector<Component*> live;
  for (const auto& component : components_) {
    if (!component->IsDestroyed()) live.push_back(component.get());
  }
  return live;
}

void SceneObject::AttachComponent(std::shared_ptr<Component> component) {
  // The owner link and the list entry must be in place before Register, which reads the owner and
  // may run Created at once.
  component->object_ = this;
  Component& attached = *component;
  components_.push_back(std::move(component));
  scene_->Register(attached);
}

}  // namespace vork
