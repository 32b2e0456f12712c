#pragma once

// Walking the colliders near a box or along a ray: a plain list when the asked layers hold few
// colliders, Bullet's broadphase trees otherwise; and each collider's shape and place as the
// scene has it now. Inside the physics facility only.

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/physics/detail/bullet_world.h"
#include "platform/physics/detail/layer_lists.h"
#include "platform/physics/detail/layer_matrix.h"
#include "platform/physics/detail/slots.h"
#include "platform/scene/layers.h"

namespace vork::physics_detail {

class ColliderSync;

/// Which colliders a sweep or ray looks at.
using ColliderFilter = std::function<bool(ColliderSlot&)>;

/// The shape and place of a collider as the scene has it now (see ColliderScan::View).
struct ShapeView {
  const Geometry* geom = nullptr;
  btTransform xf;
};

class ColliderScan {
 public:
  ColliderScan(const BulletWorld& bullet, const LayerLists& lists, ColliderSync& colliders)
      : bullet_(bullet), lists_(lists), colliders_(colliders) {}
  ColliderScan(const ColliderScan&) = delete;
  ColliderScan& operator=(const ColliderScan&) = delete;

  /// The collider's shape and where it is now, when it is live, on and on `mask`. One found
  /// changed since the last sync is tested where it is now and read again after the query.
  bool View(ColliderSlot& c, std::uint32_t mask, ShapeView& view);

  /// Calls fn(collider) for each live collider on `mask` whose box may meet the world box
  /// lo..hi, until fn returns true.
  template <class Fn>
  void ForEachInBox(const btVector3& lo, const btVector3& hi, std::uint32_t mask, Fn&& fn);
  /// Calls fn(collider) for each live collider on `mask` whose box, grown by `inflate`, the ray
  /// may meet within max_t, nearer boxes first; fn may shorten max_t as it finds hits.
  template <class Fn>
  void ForEachOnRay(const btVector3& origin, const btVector3& direction, const btScalar& max_t,
                    btScalar inflate, std::uint32_t mask, Fn&& fn);

 private:
  // With this few colliders on the asked layers, testing each beats walking the broadphase.
  static constexpr std::size_t kTestEachBelow = 24;

  static bool BoxesOverlap(const btDbvtVolume& volume, const btVector3& lo, const btVector3& hi);
  static bool RayMeetsBox(const btDbvtVolume& volume, btScalar inflate, const btVector3& origin,
                          const btVector3& inverse, btScalar max_t);
  // Calls fn on each collider of the object in a broadphase leaf that lies on `mask`, until it
  // returns true.
  template <class Fn>
  static bool VisitLeaf(const btDbvtNode& node, std::uint32_t mask, Fn&& fn);

  const BulletWorld& bullet_;
  const LayerLists& lists_;
  ColliderSync& colliders_;
  std::vector<const btDbvtNode*> stack_;
};

inline bool ColliderScan::BoxesOverlap(const btDbvtVolume& volume, const btVector3& lo,
                                       const btVector3& hi) {
  const btVector3& a = volume.Mins();
  const btVector3& b = volume.Maxs();
  return a.x() <= hi.x() && b.x() >= lo.x() && a.y() <= hi.y() && b.y() >= lo.y() &&
         a.z() <= hi.z() && b.z() >= lo.z();
}

inline bool ColliderScan::RayMeetsBox(const btDbvtVolume& volume, btScalar inflate,
                                      const btVector3& origin, const btVector3& inverse,
                                      btScalar max_t) {
  btScalar t_min = 0, t_max = max_t;
  const btVector3& lo = volume.Mins();
  const btVector3& hi = volume.Maxs();
  for (int i = 0; i < 3; ++i) {
    btScalar t1 = (lo[i] - inflate - origin[i]) * inverse[i];
    btScalar t2 = (hi[i] + inflate - origin[i]) * inverse[i];
    if (t1 > t2) std::swap(t1, t2);
    t_min = std::max(t_min, t1);
    t_max = std::min(t_max, t2);
    if (t_min > t_max) return false;
  }
  return true;
}

template <class Fn>
bool ColliderScan::VisitLeaf(const btDbvtNode& node, std::uint32_t mask, Fn&& fn) {
  const auto* proxy = static_cast<const btBroadphaseProxy*>(node.data);
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (object->getUserIndex() == kStaticOwner) {
    auto* c = static_cast<ColliderSlot*>(object->getUserPointer());
    return (mask & LayerBit(c->layer)) && fn(*c);
  }
  auto* b = static_cast<BodySlot*>(object->getUserPointer());
  for (ColliderSlot* c : b->children) {
    if ((mask & LayerBit(c->layer)) && fn(*c)) return true;
  }
  return false;
}

template <class Fn>
void ColliderScan::ForEachInBox(const btVector3& lo, const btVector3& hi, std::uint32_t mask,
                                Fn&& fn) {
  if (lists_.CountLive(mask) < kTestEachBelow) {
    for (int layer = 0; layer < kLayerCount; ++layer) {
      if (!(mask & LayerBit(layer))) continue;
      for (ColliderSlot* c : lists_.live(layer)) {
        if (fn(*c)) return;
      }
    }
    return;
  }
  for (int set = 0; set < 2; ++set) {
    const btDbvtNode* root = bullet_.broadphase().m_sets[set].m_root;
    if (!root) continue;
    stack_.clear();
    stack_.push_back(root);
    while (!stack_.empty()) {
      const btDbvtNode* node = stack_.back();
      stack_.pop_back();
      if (!BoxesOverlap(node->volume, lo, hi)) continue;
      if (!node->isleaf()) {
        stack_.push_back(node->childs[0]);
        stack_.push_back(node->childs[1]);
        continue;
      }
      if (VisitLeaf(*node, mask, fn)) return;
    }
  }
}

template <class Fn>
void ColliderScan::ForEachOnRay(const btVector3& origin, const btVector3& direction,
                                const btScalar& max_t, btScalar inflate, std::uint32_t mask,
                                Fn&& fn) {
  // The callers' fn never stops the walk; it may only shorten max_t.
  auto visit = [&fn](ColliderSlot& c) {
    fn(c);
    return false;
  };
  if (lists_.CountLive(mask) < kTestEachBelow) {
    for (int layer = 0; layer < kLayerCount; ++layer) {
      if (!(mask & LayerBit(layer))) continue;
      for (ColliderSlot* c : lists_.live(layer)) fn(*c);
    }
    return;
  }
  btVector3 inverse;
  for (int i = 0; i < 3; ++i) {
    inverse[i] = direction[i] != 0 ? btScalar(1) / direction[i] : btScalar(1e30);
  }
  for (int set = 0; set < 2; ++set) {
    const btDbvtNode* root = bullet_.broadphase().m_sets[set].m_root;
    if (!root) continue;
    stack_.clear();
    stack_.push_back(root);
    while (!stack_.empty()) {
      const btDbvtNode* node = stack_.back();
      stack_.pop_back();
      // max_t may have shrunk since the node was pushed: nearer hits prune farther boxes.
      if (!RayMeetsBox(node->volume, inflate, origin, inverse, max_t)) continue;
      if (!node->isleaf()) {
        // Nearer child last, so that it is visited first.
        const btDbvtNode* first = node->childs[0];
        const btDbvtNode* second = node->childs[1];
        if (first->volume.Center().dot(direction) < second->volume.Center().dot(direction)) {
          std::swap(first, second);
        }
        stack_.push_back(first);
        stack_.push_back(second);
        continue;
      }
      VisitLeaf(*node, mask, visit);
    }
  }
}

}  // namespace vork::physics_detail
