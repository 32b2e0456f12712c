#include "content/scenes.h"

#include "content/stand_ins/loading_stand_in.h"
#include "content/test_scene/probe.h"
#include "platform/scene/scene.h"
#include "platform/scenes/scene_manager.h"

namespace vork {
namespace {

void BuildLoadingScene(Scene& scene) {
  scene.CreateObject("Loading").AddComponent<LoadingStandIn>();
}

void BuildGameScene(Scene& scene) {
  scene.CreateObject("GameData");
}

}  // namespace

void RegisterScenes(SceneManager& scenes) {
  scenes.Register(0, "Loading", BuildLoadingScene);
  scenes.Register(1, "GameScene", BuildGameScene);
  scenes.Register(2, "TestScene", BuildTestScene);
}

}  // namespace vork
