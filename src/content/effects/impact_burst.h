#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/vector3.h"
#include "platform/render/material.h"
#include "platform/render/shared_mesh.h"
#include "platform/scene/component.h"
#include "platform/scene/component_type.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/value.h"

namespace vork {

/// One kind of bit an impact throws out: sparks, dust, drops of blood.
struct ImpactBits {
  MeshRef mesh;           // shared by every bit of the kind
  MaterialRef material;   // shared by every bit of the kind
  int count = 0;          // thrown at once
  float speedLow = 1;     // (world units / s) at the start
  float speedHigh = 2;    // (world units / s) at the start
  float cone = 60;        // (degrees) largest angle from the impact's forward axis
  float gravity = 0;      // (world units / s²) downwards; negative floats up
  float drag = 0;         // (1 / s) of the speed lost per second
  float lifeLow = 0.3f;   // (s) before the bit is gone
  float lifeHigh = 0.5f;  // (s) before the bit is gone
  float sizeLow = 1;      // scale of the mesh at the start
  float sizeHigh = 1;     // scale of the mesh at the start
  float growth = 1;       // scale at the end of its life, times the starting one
  bool stretch = false;   // drawn along its flight, so a long mesh streaks
};

/// What a bullet leaves where it strikes, on the impact's root: it throws its bits out around
/// its forward axis (the struck surface's normal), flies them without the physics, lights a
/// brief flash when it has a light, and removes itself after `lifetime`. Where the bits fly
/// follows from the impact's position alone: it draws nothing from the game's shared generator,
/// so the game's own draws are the same with effects or without.
class ImpactBurst : public Component {
  VORK_COMPONENT(ImpactBurst)

 public:
  float lifetime = 1;       // (s) after which the impact is removed [Limit: > 0]
  float flashTime = 0.06f;  // (s) the light on the root, if any, stays on
  std::vector<ImpactBits> bits;

  static void Describe(TypeBuilder<ImpactBurst>& type);

  /// Bits still flying.
  std::int32_t bitCount() const;

 protected:
  void Start() override;
  void Update() override;

 private:
  struct Bit {
    ObjectRef object;
    Vector3 velocity;  // (world units / s)
    float life = 0;    // (s)
    float size = 1;
    const ImpactBits* kind = nullptr;
  };

  void Throw(const ImpactBits& kind, std::uint32_t seed);
  void Fly(Bit& bit, float dt) const;

  std::vector<Bit> flying_;
  float age_ = 0;  // (s) since it started
  std::int32_t QueryBitCount() { return bitCount(); }
};

/// "hitConcrete": a bullet on a wall, a door or the floor: a spark's flash, sparks that streak
/// out and fall, and a puff of grey dust that hangs and spreads.
TemplateRef MakeHitConcreteTemplate();
/// "hitVork": a bullet in the creature's hide: a spurt of dark blood drops and a red mist.
TemplateRef MakeHitVorkTemplate();

}  // namespace vork
