#include "content/creature/creature.h"
#include "platform/render/light.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

// Corridor lines of the floor plan (world units): the service ring just inside the outer wall
// and the two corridors that cross between the four wings.
constexpr float kRingLow = 3;
constexpr float kRingHigh = 138;
constexpr float kCross = 70.5f;
constexpr float kLampHeight = 4.2f;  // (world units) just under the 5-unit ceiling
constexpr float kLampSpacing = 15;   // (world units) along a corridor
constexpr float kLampRange = 11;     // (world units) overlapping a little with the next

void AddLamp(Scene& scene, const char* name, Vector3 position, float range, Color colour) {
  SceneObject& lamp = scene.CreateObject(name);
  lamp.SetPosition(position);
  Light& light = lamp.AddComponent<Light>(LightType::kPoint);
  light.range = range;
  light.color = colour;
  light.intensity = 1.1f;
}

// Lamps along the line `fixed` = constant, running over the other axis.
void AddCorridor(Scene& scene, bool along_z, float fixed) {
  const Color fluorescent(0.92f, 0.95f, 1.0f);
  for (float run = kRingLow; run <= kRingHigh + 0.01f; run += kLampSpacing) {
    const Vector3 place =
        along_z ? Vector3(fixed, kLampHeight, run) : Vector3(run, kLampHeight, fixed);
    AddLamp(scene, "CorridorLight", place, kLampRange, fluorescent);
  }
}

}  // namespace

void BuildFacilityLights(Scene& scene) {
  SceneObject& fill = scene.CreateObject("Facility Fill");
  fill.SetEulerAngles({60, 35, 0});
  Light& light = fill.AddComponent<Light>(LightType::kDirectional);
  light.intensity = 0.3f;
  light.color = {0.75f, 0.8f, 0.9f};
  for (float line : {kRingLow, kCross, kRingHigh}) {
    AddCorridor(scene, true, line);
    AddCorridor(scene, false, line);
  }
  // Warning lamps over the creature's cage.
  const Color warning(1.0f, 0.55f, 0.35f);
  AddLamp(scene, "ChamberLight", {kCreatureStart.x, kLampHeight, kCreatureStart.z}, 14, warning);
  AddLamp(scene, "ChamberLight", {14, kLampHeight, 17.5f}, 12, warning);
}

}  // namespace vork
