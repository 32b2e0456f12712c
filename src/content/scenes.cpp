#include "content/scenes.h"

#include "content/facility/facility.h"
#include "content/facility/piece_dressing.h"
#include "content/layers.h"
#include "content/stand_ins/loading_stand_in.h"
#include "content/test_scene/probe.h"
#include "platform/core/error_log.h"
#include "platform/core/paths.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "platform/scenes/scene_manager.h"

namespace vork {
namespace {

void BuildLoadingScene(Scene& scene) {
  scene.CreateObject("Loading").AddComponent<LoadingStandIn>();
}

// Until the creature and its camera rig arrive, the game scene shows the facility from above.
void AddOverview(Scene& scene) {
  SceneObject& camera = scene.CreateObject("Overview Camera");
  camera.SetPosition({72, 95, -35});
  camera.SetEulerAngles({55, 0, 0});
  Camera& view = camera.AddComponent<Camera>();
  view.farClipPlane = 400;
  SceneObject& sun = scene.CreateObject("Sun");
  sun.SetEulerAngles({50, 30, 0});
  Light& light = sun.AddComponent<Light>();
  light.type = LightType::kDirectional;
  light.intensity = 1.1f;
  // The overview looks in through the ceiling.
  if (SceneObject* ceiling = scene.FindAny("ceiling")) {
    if (auto* renderer = ceiling->GetComponent<MeshRenderer>()) renderer->SetEnabled(false);
  }
}

// The facility comes first, so "Gen" precedes "GameData" in creation order.
void BuildGameScene(Scene& scene) {
  auto picture = LoadFacilityPicture(AssetsFolder());
  if (!picture) LogError(picture.error());
  BuildFacility(scene, picture ? picture.value() : nullptr, MakeFacilityPieces(MakePieceDressing()));
  AddOverview(scene);
  scene.CreateObject("GameData");
}

}  // namespace

void RegisterScenes(SceneManager& scenes) {
  NameGameLayers();
  scenes.Register(0, "Loading", BuildLoadingScene);
  scenes.Register(1, "GameScene", BuildGameScene);
  scenes.Register(2, "TestScene", BuildTestScene);
}

}  // namespace vork
