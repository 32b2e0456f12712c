#pragma once

namespace vork {

/// The collision layers that the game names on top of the engine's own (0 "Default",
/// 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI"). The game's layers start at 8;
/// a new one takes the next free number here, so that every mask in the game agrees.
constexpr int kDoorLayer = 8;            // "Door": doors that open for the creature and staff
constexpr int kBreakableWallLayer = 9;   // "DWall": inner walls that the creature knocks down
constexpr int kBreakableDoorLayer = 10;  // "DDoor": doors that the creature smashes
constexpr int kParticleLayer = 11;       // "Particle": the triangles of a shattered mesh

/// Gives the layers above their names. Safe to call any number of times, from any thread.
void NameGameLayers();

}  // namespace vork
