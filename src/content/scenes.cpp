#include "content/scenes.h"

#include "content/creature/creature.h"
#include "content/facility/facility.h"
#include "content/facility/piece_dressing.h"
#include "content/facility/secret_room.h"
#include "content/game_ui/game_ui.h"
#include "content/layers.h"
#include "content/staff/staff_templates.h"
#include "content/stand_ins/loading_stand_in.h"
#include "content/test_scene/probe.h"
#include "game_flow/main_script.h"
#include "platform/audio/audio_source.h"
#include "platform/core/error_log.h"
#include "platform/core/paths.h"
#include "platform/scene/scene.h"
#include "platform/scenes/scene_manager.h"

namespace vork {
namespace {

void BuildLoadingScene(Scene& scene) {
  scene.CreateObject("Loading").AddComponent<LoadingStandIn>();
}

// Starting tuning of a run; the staff's values grow level by level from here.
void TuneRun(MainScript& flow) {
  flow.points = 0;
  flow.hpRegenerationPerSecond = 1;  // (health per tick)
  flow.rewardForDClass = 10;         // (points per kill)
  flow.rewardForScientist = 20;
  flow.rewardForGuard = 30;
  flow.dClassDmg = 5;  // (health per punch)
  flow.scientistDmg = 5;
  flow.bulletDmg = 2;       // (health per bullet)
  flow.guardAim = 10;       // spread of a guard's shots: 100 - this is the shown accuracy
  flow.guardRange = 12;     // (units)
  flow.dClassSpeed = 3.5f;  // (units / s), below the creature's 5
  flow.scientistSpeed = 3;
  flow.guardSpeed = 3;
  flow.fadeAllOutTime = 0;         // (s) nothing in the feed yet
  flow.buyPrices = {40, 60, 100};  // (points) health, regeneration, speed
}

// The game flow, its menu sounds and every screen it drives.
void AddGameData(Scene& scene) {
  const GameUi ui = BuildGameUi(scene);
  SceneObject& data = scene.CreateObject("GameData");
  MainScript& flow = data.AddComponent<MainScript>();
  flow.auds = &data.AddComponent<AudioSource>();
  TuneRun(flow);
  const StaffTemplates staff = MakeStaffTemplates();
  flow.DClassPrefab = staff.DClassPrefab;
  flow.ScientistPrefab = staff.ScientistPrefab;
  flow.vorkGuardPrefab = staff.vorkGuardPrefab;
  ConfigureMainScript(flow, ui);
}

// The facility comes first, so "Gen" precedes "GameData" in creation order.
void BuildGameScene(Scene& scene) {
  auto picture = LoadFacilityPicture(AssetsFolder());
  if (!picture) LogError(picture.error());
  BuildFacility(scene, picture ? picture.value() : nullptr,
                MakeFacilityPieces(MakePieceDressing()));
  AddSecretRoomFitting(scene);
  BuildFacilityLights(scene);
  BuildCreatureCamera(scene, BuildCreature(scene));
  AddGameData(scene);
}

}  // namespace

void RegisterScenes(SceneManager& scenes) {
  NameGameLayers();
  scenes.Register(0, "Loading", BuildLoadingScene);
  scenes.Register(1, "GameScene", BuildGameScene);
  scenes.Register(2, "TestScene", BuildTestScene);
}

}  // namespace vork
