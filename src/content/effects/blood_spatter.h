#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "platform/scene/component_type.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/value.h"

namespace vork {

/// The blood a dying staff member leaves, on the spatter's root. When it starts it throws a
/// burst of drops out of its position and lays stains where the blood lands: a pool on the
/// floor below and splashes on the walls within reach, each flat on its surface whatever way
/// the spatter itself is turned. The drops fall and are gone within a second; the stains stay
/// for `stainLifetime` and then the whole spatter is removed.
///
/// Everything it draws is shared by every spatter (one mesh and material per part), and where
/// the drops fly and the stains lie follows from its position alone: it draws nothing from the
/// game's shared generator, so the game's own draws are the same with blood or without.
class BloodSpatter : public Component {
  VORK_COMPONENT(BloodSpatter)

 public:
  std::int32_t surfaces = 0;  // layer mask: what the blood stains (floors, walls, doors)
  float wallReach = 2.5f;     // (world units) walls this far from the spatter are splashed
  float floorReach = 3;       // (world units) the floor this far below it gets the pool
  float stainLifetime = 300;  // (s) after which the spatter is removed
  float dropLifetime = 1.2f;  // (s) a drop flies and lies, then it is gone

  static void Describe(TypeBuilder<BloodSpatter>& type);

  /// Stains laid so far (the pool first, then the wall splashes).
  std::int32_t stainCount() const { return static_cast<std::int32_t>(stains_.size()); }

 protected:
  void Start() override;
  void Update() override;

 private:
  struct Drop {
    ObjectRef object;
    Vector3 velocity;  // (world units / s)
  };

  void LayStains(std::uint32_t seed);
  void LayStain(Vector3 point, Vector3 normal, bool pool, std::uint32_t seed);
  void ThrowDrops(std::uint32_t seed);

  std::vector<ObjectRef> stains_;
  std::vector<Drop> drops_;
  float flown_ = 0;            // (s) since the drops were thrown
  float floorHeight_ = -1e9f;  // (world units) of the pool's floor; none: the drops fall on
  std::int32_t QueryStainCount() { return stainCount(); }
};

/// The template "spatter": a root with a BloodSpatter that stains the facility's floors, walls
/// and doors, and its drops ready below it.
TemplateRef MakeSpatterTemplate();

}  // namespace vork
