/*
 * Pairs each of the game's layer numbers, 8 to 11, with its name in the engine's layer table.
 */
#include "content/layers.h"

#include "platform/scene/layers.h"

namespace vork {

void NameGameLayers() {
  SetLayerName(kDoorLayer, "Door");
  SetLayerName(kBreakableWallLayer, "DWall");
  SetLayerName(kBreakableDoorLayer, "DDoor");
  SetLayerName(kParticleLayer, "Particle");
}

}  // namespace vork
