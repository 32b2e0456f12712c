/*
 * Hands a callback the colliders that may matter to a box or ray query, without testing their
 * exact shapes. The live lists give every collider on the asked layers; the tree walk gives those
 * whose broadphase box passes, and for a body each child on those layers. Callbacks therefore do
 * the real geometry test. Tree walks share one stack member, so a callback must not start another
 * walk or change the live lists.
 */
#pragma once

// Walking the colliders near a box or along a ray: a plain list when the asked layers hold few
// colliders, Bullet's broadphase trees otherwise. Inside the physics facility only.

#include <algorithm>

#include "platform/physics/detail/world_state.h"

namespace vork::physics_detail {

// With this few colliders on the asked layers, testing each beats walking the broadphase.
constexpr std::size_t kTestEachBelow = 24;
// Boxes that merely touch count as overlapping.
inline bool BoxesOverlap(const btDbvtVolume& volume, const btVector3& lo, const btVector3& hi) {
  const btVector3& a = volume.Mins();
  const btVector3& b = volume.Maxs();
  return a.x() <= hi.x() && b.x() >= lo.x() && a.y() <= hi.y() && b.y() >= lo.y() &&
         a.z() <= hi.z() && b.z() >= lo.z();
}

// Narrows the stretch of ray inside the box one axis at a time and fails when nothing is left. For
// an origin at 0, direction (1, 0, 0) and a box from x = 2 to 3 inflated by 0.5, the stretch is
// 1.5 to 3.5, so a max_t of 1 misses it. The inflation stands for the radius of a swept sphere.
inline bool RayMeetsBox(const btDbvtVolume& volume, btScalar inflate, const btVector3& origin,
                        const btVector3& inverse, btScalar max_t) {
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

inline std::size_t CountOn(const std::array<std::vector<ColliderSlot*>, 32>& lists,
                           std::uint32_t mask) {
  std::size_t count = 0;
  for (int layer = 0; layer < kLayerCount; ++layer) {
    if (mask & LayerBit(layer)) count += lists[layer].size();
  }
  return count;
}

// The callback returns true to end the whole walk. The list path does not look at lo and hi at
// all, so the callback can receive colliders far from the box.
template <class Fn>
void WorldState::ForEachInBox(const btVector3& lo, const btVector3& hi, std::uint32_t mask,
                              Fn&& fn) {
  if (CountOn(layer_live, mask) < kTestEachBelow) {
    for (int layer = 0; layer < kLayerCount; ++layer) {
      if (!(mask & LayerBit(layer))) continue;
      for (ColliderSlot* c : layer_live[layer]) {
        if (fn(*c)) return;
      }
    }
    return;
  }
  // Bullet's broadphase keeps its proxies in two trees, so both must be searched.
  for (int set = 0; set < 2; ++set) {
    const btDbvtNode* root = broadphase.m_sets[set].m_root;
    if (!root) continue;
    stack.clear();
    stack.push_back(root);
    while (!stack.empty()) {
      const btDbvtNode* node = stack.back();
      stack.pop_back();
      if (!BoxesOverlap(node->volume, lo, hi)) continue;
      if (!node->isleaf()) {
        stack.push_back(node->childs[0]);
        stack.push_back(node->childs[1]);
        continue;
      }
      const auto* proxy = static_cast<const btBroadphaseProxy*>(node->data);
      const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (object->getUserIndex() == kStaticOwner) {
        auto* c = static_cast<ColliderSlot*>(object->getUserPointer());
        if ((mask & LayerBit(c->layer)) && fn(*c)) return;
        continue;
      }
      auto* b = static_cast<BodySlot*>(object->getUserPointer());
      for (ColliderSlot* c : b->children) {
        if ((mask & LayerBit(c->layer)) && fn(*c)) return;
      }
    }
  }
}

// The callback's result is ignored; it ends the search early only by shrinking the variable behind
// max_t, which is taken by reference for that reason. The list path does not prune by max_t.
template <class Fn>
void WorldState::ForEachOnRay(const btVector3& origin, const btVector3& direction,
                              const btScalar& max_t, btScalar inflate, std::uint32_t mask,
                              Fn&& fn) {
  if (CountOn(layer_live, mask) < kTestEachBelow) {
    for (int layer = 0; layer < kLayerCount; ++layer) {
      if (!(mask & LayerBit(layer))) continue;
      for (ColliderSlot* c : layer_live[layer]) fn(*c);
    }
    return;
  }
  btVector3 inverse;
  for (int i = 0; i < 3; ++i) {
    inverse[i] = direction[i] != 0 ? btScalar(1) / direction[i] : btScalar(1e30);
  }
  for (int set = 0; set < 2; ++set) {
    const btDbvtNode* root = broadphase.m_sets[set].m_root;
    if (!root) continue;
    stack.clear();
    stack.push_back(root);
    while (!stack.empty()) {
      const btDbvtNode* node = stack.back();
      stack.pop_back();
      // max_t may have shrunk since the node was pushed: nearer hits prune farther boxes.
      if (!RayMeetsBox(node->volume, inflate, origin, inverse, max_t)) continue;
      if (!node->isleaf()) {
        // Nearer child last, so that it is visited first.
        const btDbvtNode* first = node->childs[0];
        const btDbvtNode* second = node->childs[1];
        if (first->volume.Center().dot(direction) < second->volume.Center().dot(direction)) {
          std::swap(first, second);
        }
        stack.push_back(first);
        stack.push_back(second);
        continue;
      }
      const auto* proxy = static_cast<const btBroadphaseProxy*>(node->data);
      const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (object->getUserIndex() == kStaticOwner) {
        auto* c = static_cast<ColliderSlot*>(object->getUserPointer());
        if (mask & LayerBit(c->layer)) fn(*c);
        continue;
      }
      auto* b = static_cast<BodySlot*>(object->getUserPointer());
      for (ColliderSlot* c : b->children) {
        if (mask & LayerBit(c->layer)) fn(*c);
      }
    }
  }
}

}  // namespace vork::physics_detail
