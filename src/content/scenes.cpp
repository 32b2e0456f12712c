#include "content/scenes.h"

#include "content/facility/facility.h"
#include "content/layers.h"
#include "content/stand_ins/loading_stand_in.h"
#include "content/test_scene/probe.h"
#include "platform/core/error_log.h"
#include "platform/core/paths.h"
#include "platform/scene/scene.h"
#include "platform/scenes/scene_manager.h"

namespace vork {
namespace {

void BuildLoadingScene(Scene& scene) {
  scene.CreateObject("Loading").AddComponent<LoadingStandIn>();
}

// The facility comes first, so "Gen" precedes "GameData" in creation order.
void BuildGameScene(Scene& scene) {
  auto picture = LoadFacilityPicture(AssetsFolder());
  if (!picture) LogError(picture.error());
  BuildFacility(scene, picture ? picture.value() : nullptr, MakeFacilityPieces());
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
