#pragma once

#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/scene/template.h"

namespace vork {

/// The test scene's one component: a field of every kind the automation can read and write,
/// and operations that exercise spawning, destruction, delayed calls, routines, time scale and
/// scene loading, so the engine can be tried end to end before the game exists.
class Probe : public Component {
  VORK_COMPONENT(Probe)

 public:
  bool flag = false;
  std::int32_t count = 0;
  float speed = 1.5f;
  std::string text = "ready";
  Vector3 spot;
  Color tint = Color::White();
  ObjectRef target;
  std::vector<ObjectRef> crates;
  TemplateRef crate;
  PictureRef picture;
  std::int32_t ticks = 0;           // per-frame steps since the start step
  std::int32_t keyPresses = 0;      // frames in which "q" went down
  std::int32_t delayedCalls = 0;    // runs of Tick
  std::int32_t routineSteps = 0;    // steps of the half-second routine
  float walked = 0;                 // distance moved by the axes (units)
  std::vector<std::int32_t> rolls;  // draws of the shared generator, 0 to 99

  static void Describe(TypeBuilder<Probe>& type);

  void SpawnCrates(std::int32_t how_many);
  void DestroyCrates();
  void Tick();
  void TickLater(float seconds);
  Routine CountHalfSeconds();
  void StopCounting();
  void Roll(std::int32_t how_many);
  void SetTimeScale(float scale);
  void LoadScene(std::string name);

 protected:
  void Start() override;
  void Update() override;
};

/// Builds the test scene: "Probe" with its component, "Crates" under which crates are spawned,
/// and a small hierarchy to walk ("Shelf/Box/Lid", with an inactive "Hidden").
void BuildTestScene(Scene& scene);

}  // namespace vork
