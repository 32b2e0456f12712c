#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/scene/component_type.h"
#include "platform/scene/object_ref.h"

namespace vork {

/// The controller of a staff member: D-Class, Scientist or Site Guard alike. For now it holds
/// what the game flow gives a new member and the escort flags it sets around the creature's
/// death; walking, fighting and dying are still to come.
class VorkScript : public Component {
  VORK_COMPONENT(VorkScript)

 public:
  float speed = 3;          // (units / s) walking speed, given at the spawn
  std::int32_t hitDmg = 0;  // health a punch takes from the creature
  float accuracy = 0;       // Site Guards: aim error, lower shoots straighter
  float attackRange = 0;    // (units) Site Guards: how far they shoot
  /// The point on the creature that the member looks at ("vorkshootpos").
  ObjectRef playerPos2;
  /// Layers that the member's line-of-sight rays hit (a layer mask).
  std::int32_t whichIgnore = -1;

  // Around the creature's death.
  bool dontGoAround = false;    // stops wandering the facility
  bool dontAttack = false;      // stops attacking the creature
  bool goesAroundVork = false;  // keeps moving about near the creature
  bool isTheOneTaking = false;  // the one member that walks straight to the creature

  static void Describe(TypeBuilder<VorkScript>& type);
};

}  // namespace vork
