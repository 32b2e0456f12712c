#pragma once

// A collider's exact geometry and Bullet shape, made from its params and its object's world
// scale. Inside the physics facility only.

#include "platform/physics/detail/slots.h"

namespace vork::physics_detail {

/// Builds the slot's exact geometry and Bullet shape from its applied params and world scale;
/// false (nothing changed) when the params are unusable.
bool CreateShape(ColliderSlot& c);

}  // namespace vork::physics_detail
