#pragma once

// World transforms of objects met in one pass over the bodies. Inside the physics facility only.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/physics/detail/transform_walk.h"

namespace vork::physics_detail {

/// World transforms of objects, looked up by object, cleared in one go: bodies are visited parent
/// first, so a bone finds its parent bone's transform here instead of walking up to the root.
class PoseTable {
 public:
  void Clear() {
    if (used_ == 0) return;
    std::fill(keys_.begin(), keys_.end(), nullptr);
    used_ = 0;
  }
  const Xform* Find(const SceneObject* object) const {
    if (keys_.empty()) return nullptr;
    for (std::size_t i = Slot(object);; i = (i + 1) & (keys_.size() - 1)) {
      if (keys_[i] == object) return &values_[i];
      if (!keys_[i]) return nullptr;
    }
  }
  void Put(const SceneObject* object, const Xform& pose) {
    if ((used_ + 1) * 2 > keys_.size()) Grow();
    for (std::size_t i = Slot(object);; i = (i + 1) & (keys_.size() - 1)) {
      if (keys_[i] == object || !keys_[i]) {
        if (!keys_[i]) ++used_;
        keys_[i] = object;
        values_[i] = pose;
        return;
      }
    }
  }
  /// The object's world transform, from its parent's entry when there is one.
  Xform WorldOf(const SceneObject& object) const {
    const SceneObject* parent = object.parent();
    if (!parent) return LocalXform(object);
    if (const Xform* up = Find(parent)) return Combine(*up, LocalXform(object));
    return Compose(object);
  }

 private:
  std::size_t Slot(const SceneObject* object) const {
    const auto bits = reinterpret_cast<std::uintptr_t>(object);
    return static_cast<std::size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 20) & (keys_.size() - 1);
  }
  void Grow() {
    std::vector<const SceneObject*> keys = std::move(keys_);
    std::vector<Xform> values = std::move(values_);
    const std::size_t size = std::max<std::size_t>(64, keys.size() * 2);
    keys_.assign(size, nullptr);
    values_.assign(size, Xform{});
    used_ = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (keys[i]) Put(keys[i], values[i]);
    }
  }
  std::vector<const SceneObject*> keys_;
  std::vector<Xform> values_;
  std::size_t used_ = 0;
};

}  // namespace vork::physics_detail
