/*
 * Moves an upright capsule by casting it along the displacement, stopping short of what it meets,
 * and spending the rest on a step up or a slide along the surface. Move syncs the scene first,
 * then lets a Mover, built for that one call, work out the end point on plain vectors without
 * touching the object. Its casts all go through Advance, which checks the sweep with a ray.
 * Touches, flags and grounding gather in the Mover until the object has been moved and resynced;
 * the listeners hear of them last.
 */
#include "platform/physics/detail/character_move.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/detail/body_sync.h"
#include "platform/physics/detail/collider_sync.h"
#include "platform/physics/detail/component_links.h"
#include "platform/physics/detail/layer_matrix.h"
#include "platform/physics/detail/queries.h"
#include "platform/physics/detail/scene_sync.h"
#include "platform/physics/detail/shape_caster.h"
#include "platform/scene/refusal.h"
#include "platform/scene/scene_object.h"

namespace vork::physics_detail {
namespace {

// Bounds the work in tight corners; whatever displacement is left after the last round is dropped.
constexpr int kSlideIterations = 8;
constexpr int kDepenetrationPasses = 4;
constexpr btScalar kDegrees = SIMD_PI / 180;

bool IsUnder(const SceneObject& object, const SceneObject& root) {
  for (const SceneObject* up = &object; up; up = up->parent()) {
    if (up == &root) return true;
  }
  return false;
}

// A null collider means nothing was in the way. Advance fills in the collider, point and normal;
// its caller adds the direction and distance before noting the touch.
struct Touch {
  ColliderSlot* collider = nullptr;
  btVector3 point, normal, direction;
  btScalar travelled = 0;
};

// The part of `v` along the surface with normal `n`; against two surfaces (a corner, or two
// faces of a curved one) the part along their crease; nothing when that leads nowhere.
btVector3 Slide(const btVector3& v, const btVector3& n, const btVector3* previous) {
  const btScalar into = v.dot(n);
  btVector3 along = into < 0 ? v - n * into : v;
  // Sliding along the new surface may lead back into the previous one. For v (1, 1, 1) with
  // normals (-1, 0, 0) and then (0, 0, -1) as the previous, the first slide gives (0, 1, 1), which
  // still enters the second wall; the crease leaves (0, 1, 0). Nearly parallel normals have no
  // usable crease, hence the length test before the division.
  if (!previous || along.dot(*previous) >= btScalar(-1e-5)) return along;
  const btVector3 crease = n.cross(*previous);
  const btScalar length2 = crease.length2();
  if (length2 < btScalar(1e-10)) return btVector3(0, 0, 0);
  along = crease * (v.dot(crease) / length2);
  return along;
}

class Mover {
 public:
  // The skin is kept above zero and the slope limit within 0 to 90 degrees. A limit of 60 gives a
  // cosine of 0.5, so ground is a surface whose normal has y of at least 0.5. The filter below
  // captures `this`, so a Mover must stay where it was built.
  Mover(ShapeCaster& caster, Queries& queries, const LayerMatrix& layers, CharacterMover& mover,
        ColliderSlot& self)
      : caster_(caster),
        queries_(queries),
        mover_(mover),
        self_(self),
        root_(mover.object()),
        radius_(self.geom.radius),
        half_height_(self.geom.half_height),
        skin_(std::max(mover.skinWidth, 0.0001f)),
        cos_slope_(std::cos(std::clamp(mover.slopeLimit, 0.0f, 90.0f) * kDegrees)),
        mask_(layers.FilterMask(LayerBit(self.layer))) {
    // What the mover stands against: solid colliders outside its own object tree.
    accept_ = [this](ColliderSlot& c) {
      if (&c == &self_ || c.trigger) return false;
      const SceneObject& owner = c.body ? c.body->rigidbody->object() : c.collider->object();
      return !IsUnder(owner, root_) && !IsUnder(c.collider->object(), root_);
    };
  }

  btVector3 Run(const btVector3& start, const btVector3& displacement) {
    btVector3 centre = Depenetrate(start);
    // Taken after the push out of overlaps, so being lifted from the floor does not count as
    // climbing.
    const btScalar level = centre.y();
    btVector3 remaining = displacement;
    btVector3 last_normal(0, 0, 0);
    bool has_last = false;
    btScalar travelled = 0;
    for (int iteration = 0; iteration < kSlideIterations; ++iteration) {
      const btScalar length = remaining.length();
      if (length < btScalar(1e-6)) break;
      const btVector3 direction = remaining / length;
      Touch touch;
      const btScalar advance = Advance(centre, remaining, touch);
      centre += direction * advance;
      travelled += advance;
      if (!touch.collider) break;
      touch.direction = direction;
      touch.travelled = travelled;
      Note(touch);
      btVector3 rest = direction * (length - advance);
      if (TryStep(centre, rest, touch, travelled)) {
        remaining = rest;
        // The surface just climbed over no longer blocks the way, so it must not form a crease
        // with the next one.
        has_last = false;
        continue;
      }
      rest = Slide(rest, touch.normal, has_last ? &last_normal : nullptr);
      last_normal = touch.normal;
      has_last = true;
      if (rest.dot(displacement) <= 0) break;  // sliding would turn it back
      remaining = rest;
    }
    // A level or downward move that slid up over an edge settles back onto what it climbed.
    const btScalar rise = centre.y() - level;
    // The cast down is as long as the rise, so settling cannot end below the starting level. An
    // upward move is left at its height.
    if (displacement.y() <= 0 && rise > skin_) {
      Touch below;
      centre.setY(centre.y() - Advance(centre, btVector3(0, -rise, 0), below));
      if (below.collider) {
        below.direction = btVector3(0, -1, 0);
        below.travelled = travelled;
        Note(below);
      }
    }
    return centre;
  }

  const std::vector<Touch>& touches() const { return touches_; }
  int flags() const { return flags_; }
  bool grounded() const { return grounded_; }

 private:
  void Note(const Touch& touch) {
    touches_.push_back(touch);
    if (touch.normal.y() >= cos_slope_) {
      flags_ |= kCollidedBelow;
      grounded_ = true;
    } else if (touch.normal.y() <= -cos_slope_) {
      flags_ |= kCollidedAbove;
    } else {
      flags_ |= kCollidedSides;
    }
  }

  // How far the capsule can go from `from` along `delta` and stay `skin_` clear of everything;
  // `touch` names what stops it.
  btScalar Advance(const btVector3& from, const btVector3& delta, Touch& touch) {
    const btScalar length = delta.length();
    if (length < btScalar(1e-7)) return 0;
    const btVector3 direction = delta / length;
    btScalar advance = length;
    cast_.clear();
    caster_.Cast(self_.geom, btQuaternion::getIdentity(), from, delta, mask_, accept_, true, cast_);
    if (!cast_.empty()) {
      const ShapeHit& hit = cast_.front();
      // The skin is measured square to the surface, so a slanted approach stops further back along
      // the path. With skin 0.08 and facing 0.5, a hit at 1.0 stops at 0.84. The floor of 0.1
      // limits the pull-back to ten skins on grazing hits.
      const btScalar facing = std::max(-direction.dot(hit.normal), btScalar(0.1));
      advance = std::max(btScalar(0), hit.t - skin_ / facing);
      touch.collider = hit.slot;
      touch.point = hit.point;
      touch.normal = hit.normal;
    }
    Guard(from, direction, advance, touch);
    return advance;
  }

  // A second opinion from a ray along the centre's path: whatever the sweep made of a thin wall,
  // the capsule must not end up beyond it.
  void Guard(const btVector3& from, const btVector3& direction, btScalar& advance, Touch& touch) {
    // The capsule's reach from its centre along the path: with radius 0.5 and half height 1 it is
    // 0.5 going level and 1.5 going straight down. The ray is longer by this much, to see surfaces
    // the leading side would meet.
    const btScalar support = radius_ + half_height_ * std::abs(direction.y());
    ColliderSlot* hit_slot = nullptr;
    std::optional<RaycastHit> ray =
        queries_.Raycast(from, direction, advance + support + skin_, mask_, &accept_, &hit_slot);
    if (!ray) return;
    const btVector3 normal = ToBt(ray->normal);
    const btScalar facing = std::max(std::abs(direction.dot(normal)), btScalar(0.05));
    const btScalar keep = radius_ + half_height_ * std::abs(normal.y()) + skin_;
    const btScalar allowed = std::max(btScalar(0), ray->distance - keep / facing);
    // The ray overrules the sweep when it allows less by more than a skin; smaller differences
    // keep the sweep's contact.
    if (allowed >= advance - skin_) return;
    advance = allowed;
    touch.collider = hit_slot;
    touch.point = ToBt(ray->point);
    // A face hit from behind gets its normal turned against the motion, as Slide removes only
    // movement into the normal.
    touch.normal = normal.dot(direction) > 0 ? -normal : normal;
  }

  // An overlap has negative `t`, so a depth of 0.1 with skin 0.08 moves the centre 0.14 along the
  // normal. Leaving one collider can push into another, hence several passes. Ground found here
  // sets `grounded_` without a touch or a flag.
  btVector3 Depenetrate(btVector3 centre) {
    for (int pass = 0; pass < kDepenetrationPasses; ++pass) {
      const ShapeHit overlap =
          caster_.DeepestOverlap(self_.geom, btQuaternion::getIdentity(), centre, mask_, accept_);
      if (!overlap.slot || overlap.t > btScalar(-1e-4)) break;
      centre += overlap.normal * (-overlap.t + skin_ * btScalar(0.5));
      if (overlap.normal.y() >= cos_slope_) grounded_ = true;
    }
    return centre;
  }

  // Up by the step height, along the rest of the way, and down onto what it climbed. Only a
  // ledge low enough, with room above it and walkable ground on top, is climbed.
  bool TryStep(btVector3& centre, btVector3& rest, const Touch& touch, btScalar& travelled) {
    const btScalar step = mover_.stepOffset;
    const btVector3 flat(rest.x(), 0, rest.z());
    const btScalar flat_length = flat.length();
    if (step <= 0 || flat_length < btScalar(1e-4)) return false;
    const btScalar bottom = centre.y() - half_height_ - radius_;
    // Height of the contact above the capsule's lowest point. With the centre at 1.5, half height
    // 1 and radius 0.5, a contact at 0.3 is a ledge of 0.3, and a step offset of 0.4 allows it.
    // Contacts within the skin are left to sliding.
    const btScalar ledge = touch.point.y() - bottom;
    if (ledge <= skin_ || ledge > step) return false;
    Touch above;
    const btScalar lifted = Advance(centre, btVector3(0, step, 0), above);
    if (lifted < ledge) return false;
    const btVector3 raised = centre + btVector3(0, lifted, 0);
    const btVector3 heading = flat / flat_length;
    Touch ahead;
    const btScalar forward = Advance(raised, flat, ahead);
    if (forward < std::min(flat_length, radius_ * btScalar(0.25))) return false;  // a wall
    const btVector3 moved = raised + heading * forward;
    Touch below;
    // Reaches one skin below the starting height; finding no ground there, or ground too steep,
    // rejects the step.
    const btScalar down = Advance(moved, btVector3(0, -(lifted + skin_), 0), below);
    if (!below.collider || below.normal.y() < cos_slope_) return false;
    // The caller's values change from here on, so a failed attempt leaves them ready for Slide.
    // The vertical part of the rest is given up.
    centre = moved - btVector3(0, down, 0);
    travelled += forward;
    rest = heading * (flat_length - forward);
    if (ahead.collider) {
      ahead.direction = heading;
      ahead.travelled = travelled;
      Note(ahead);
    }
    return true;
  }

  ShapeCaster& caster_;
  Queries& queries_;
  CharacterMover& mover_;
  ColliderSlot& self_;
  const SceneObject& root_;
  ColliderFilter accept_;
  std::vector<ShapeHit> cast_;
  btScalar radius_, half_height_, skin_, cos_slope_;
  std::uint32_t mask_;
  std::vector<Touch> touches_;
  int flags_ = kCollidedNone;
  bool grounded_ = false;
};

// Tells the mover's listeners what it touched, last, when it stands where the move left it.
// Listeners may destroy what they are told of, or the mover.
void TellListeners(CharacterMover& mover, const std::vector<Touch>& touches) {
  std::vector<ControllerHit> hits;
  for (const Touch& touch : touches) {
    if (!touch.collider) continue;
    ControllerHit hit;
    hit.mover = &mover;
    hit.collider = touch.collider->collider;
    hit.object = &hit.collider->object();
    hit.rigidbody = hit.collider->attachedRigidbody();
    hit.point = FromBt(touch.point);
    hit.normal = FromBt(touch.normal);
    hit.moveDirection = FromBt(touch.direction);
    hit.moveLength = touch.travelled;
    hits.push_back(hit);
  }
  if (hits.empty()) return;
  // These references are taken before the first callback, since a listener may destroy colliders
  // that later hits name. They are checked again for each component, as the listener before it may
  // have done so.
  std::vector<ComponentRef<Collider>> alive;
  for (const ControllerHit& hit : hits) alive.emplace_back(hit.collider);
  SceneObject& object = mover.object();
  for (std::size_t i = 0; i < hits.size(); ++i) {
    if (!alive[i].get() || mover.IsDestroyed()) continue;
    for (Component* component : object.components()) {
      auto* listener = dynamic_cast<ControllerHitListener*>(component);
      if (!listener || component->IsDestroyed() || !alive[i].get()) continue;
      listener->OnControllerHit(hits[i]);
    }
  }
}

}  // namespace

int CharacterMoves::Move(CharacterMover& mover, ColliderSlot& self, Vector3 displacement) {
  SceneObject& object = mover.object();
  if (!displacement.IsFinite()) {
    Refuse(mover, "non-finite displacement refused");
    return kCollidedNone;
  }
  bodies_.BeginPass();
  colliders_.Poll(self, false);
  sync_.PrepareQuery(layers_.FilterMask(LayerBit(self.layer)));
  if (!self.live) return kCollidedNone;

  Mover move(caster_, queries_, layers_, mover, self);
  // This is the capsule's centre, not the object's position, so just the difference is applied to
  // the object: a centre going from 1.0 to 1.2 lifts an object at 0 to 0.2. A zero displacement
  // can still move it out of an overlap.
  const btVector3 start = self.frame.getOrigin();
  const btVector3 end = move.Run(start, ToBt(displacement));
  const btVector3 motion = end - start;
  object.SetPosition(object.position() + FromBt(motion));
  // The collider and the stored result are brought up to date before any listener runs, since a
  // listener may destroy the mover.
  sync_.Resync(self);
  WorldState::Links::SetMoveResult(mover, move.grounded(), FromBt(motion));
  TellListeners(mover, move.touches());
  return move.flags();
}

}  // namespace vork::physics_detail
