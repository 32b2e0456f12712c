#include "content/scenes.h"

#include "content/creature/creature.h"
#include "content/effects/blood_spatter.h"
#include "content/facility/facility.h"
#include "content/facility/frozen_body.h"
#include "content/facility/piece_dressing.h"
#include "content/facility/secret_room.h"
#include "content/game_ui/game_ui.h"
#include "content/layers.h"
#include "content/loading/loading_scene.h"
#include "content/sounds/sound_bank.h"
#include "content/staff/staff_templates.h"
#include "content/test_scene/probe.h"
#include "game_flow/main_script.h"
#include "platform/audio/audio_source.h"
#include "platform/core/error_log.h"
#include "platform/core/paths.h"
#include "platform/scene/scene.h"
#include "platform/scenes/scene_manager.h"

namespace vork {
namespace {

// The game flow, its menu sounds and every screen it drives. The game flow's tuning is the
// authored default of its fields.
void AddGameData(Scene& scene) {
  SceneObject& data = scene.CreateObject("GameData");
  MainScript& flow = data.AddComponent<MainScript>();
  flow.auds = &data.AddComponent<AudioSource>();
  flow.select = GameSounds().ui_select;
  flow.click = GameSounds().ui_click;
  const StaffTemplates staff = MakeStaffTemplates();
  flow.DClassPrefab = staff.DClassPrefab;
  flow.ScientistPrefab = staff.ScientistPrefab;
  flow.vorkGuardPrefab = staff.vorkGuardPrefab;
  flow.spatter = MakeSpatterTemplate();
  // The middle parts of the four advert units: leaving, between levels, more points, revival.
  flow.fef1 = "1001";
  flow.fef2 = "1002";
  flow.fef3 = "1003";
  flow.fef4 = "1004";
  BuildGameUi(scene, flow);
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
  BuildFrozenBodies(scene);
  AddGameData(scene);
  AddBrowserLog(scene);
}

}  // namespace

void RegisterScenes(SceneManager& scenes) {
  NameGameLayers();
  scenes.Register(0, "Loading", BuildLoadingScene);
  scenes.Register(1, "GameScene", BuildGameScene);
  scenes.Register(2, "TestScene", BuildTestScene);
}

}  // namespace vork
