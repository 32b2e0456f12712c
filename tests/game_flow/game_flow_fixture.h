#pragma once

// The game scene in small: "GameData" with the game flow and every label, panel and control it
// drives, "Gen" with a map generator holding three spawn positions, the creature's root with
// "T-Pose" and "vorkshootpos" under it, two touch joysticks under "MobileControls", and the
// three staff templates. A headless engine with a memory store; the first Step() runs the
// game flow's start-up, and every Step() is one frame of 1/60 s.
//
// The error log must stay empty unless a test says otherwise: a line there means the game
// flow reached for something the scene did not give it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "creature/third_person_movement.h"
#include "game_flow/main_script.h"
#include "game_flow/store_keys.h"
#include "game_flow/ui_access.h"
#include "joystick/kv_joystick.h"
#include "map/gen_map.h"
#include "personnel/vork_script.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"
#include "platform/store/settings_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/check_box.h"
#include "platform/ui/label.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_image.h"

namespace vork::game_flow_test {

// Spawn positions at 10, 30 and 60 units from the first level's centre (26, 1, 17.5).
inline constexpr Vector3 kNear(36, 1, 17.5f);
inline constexpr Vector3 kMiddle(56, 1, 17.5f);
inline constexpr Vector3 kFar(86, 1, 17.5f);
inline constexpr Vector3 kCreatureAt(26, 1, 17.5f);

class GameFlowTest : public ::testing::Test {
 protected:
  GameFlowTest() : engine_(std::make_unique<MemoryStore>(), 5) {
    ClearErrorLog();
    engine_.scenes().Register(1, "GameScene", [this](Scene& scene) { Build(scene); });
    engine_.scenes().LoadNow(1);
  }

  void TearDown() override {
    if (expect_clean_log_) {
      EXPECT_EQ(ErrorLogLines(), std::vector<std::string>{});
    }
  }

  Engine& engine() { return engine_; }
  Scene& scene() { return engine_.scene(); }
  SettingsStore& store() { return engine_.store(); }
  MainScript& flow() { return *flow_; }
  GenMap& map() { return *map_; }
  ThirdPersonMovement& creature() { return *creature_; }

  /// A fresh game scene, as the end of a run makes one; the store keeps what it holds.
  void Reload() { engine_.scenes().LoadNow(1); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_.Frame(1.0 / 60);
  }
  /// The first frame: the game flow's start-up, then its first frame step.
  void StartUp() { Step(); }
  /// Start-up, then Normal chosen on the start menu: the run begins with its first level.
  void StartRun() {
    StartUp();
    flow().PlayNormal();
  }
  /// Every staff member of the level dies, one after another, as their ragdolls report it.
  void KillAll() {
    const std::vector<ObjectRef> alive = flow().npcs;
    for (const ObjectRef& npc : alive) flow().NpcDied(npc.get());
  }
  /// Steps until `done` holds, at most `limit` frames; the number of frames stepped.
  template <class Done>
  int StepUntil(Done done, int limit) {
    int frames = 0;
    while (!done() && frames < limit) {
      Step();
      ++frames;
    }
    return frames;
  }

  static bool Shown(const ObjectRef& panel) { return panel && panel->activeSelf(); }
  /// A private field of the game flow, as a script reads it.
  std::string Field(const std::string& name) {
    const FieldInfo* field = flow().Type().FindField(name);
    return field ? FormatValue(field->get(flow())) : "<no field " + name + ">";
  }

  bool expect_clean_log_ = true;

 private:
  void Build(Scene& scene) {
    SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& data = scene.CreateObject("GameData");
    flow_ = &data.AddComponent<MainScript>();
    data.AddComponent<AudioSource>();
    BuildCreature(scene);
    BuildMap(scene);
    BuildStaffTemplates();
    BuildHud(scene, canvas);
    BuildMenus(scene, canvas);
    BuildShop(scene, canvas);
  }

  void BuildCreature(Scene& scene) {
    SceneObject& root = scene.CreateObject("Creature");
    root.SetPosition(kCreatureAt);
    creature_ = &root.AddComponent<ThirdPersonMovement>();
    scene.CreateObject("T-Pose", &root);
    SceneObject& aim = scene.CreateObject("aim", &root);
    aim.SetLocalPosition({0, 1, 0});
    look_target_ = &scene.CreateObject("vorkshootpos", &aim);
  }

  void BuildMap(Scene& scene) {
    map_ = &scene.CreateObject("Gen").AddComponent<GenMap>();
    *map_->spawnablePos = {kNear, kMiddle, kFar};
  }

  void BuildStaffTemplates() {
    const ObjectRef look = look_target_;
    auto staff = [look](std::string name) {
      return Template::Make(std::move(name), [look](SceneObject& root) {
        root.AddComponent<VorkScript>().playerPos2 = look;
      });
    };
    flow_->DClassPrefab = staff("D-Class");
    flow_->ScientistPrefab = staff("scientist");
    flow_->vorkGuardPrefab = staff("vorkGuard");
  }

  void BuildHud(Scene& scene, SceneObject& canvas) {
    MainScript& f = *flow_;
    f.counterStuff = &MakePanel(scene, "counterStuff", canvas);
    f.levelCounter = MakeLabel(scene, "levelCounter", *f.counterStuff);
    f.npcCounter1 = MakeLabel(scene, "npcCounter1", *f.counterStuff);
    f.npcCounter2 = MakeLabel(scene, "npcCounter2", *f.counterStuff);
    f.npcCounter3 = MakeLabel(scene, "npcCounter3", *f.counterStuff);
    f.npcCounter4 = MakeLabel(scene, "npcCounter4", *f.counterStuff);
    f.hpPanel = &MakePanel(scene, "hpPanel", canvas);
    f.hpBar = &MakePanel(scene, "hpBar", *f.hpPanel);
    f.hpColor = MakeImage(scene, "hpColor", *f.hpBar);
    f.hpText = MakeLabel(scene, "hpText", *f.hpPanel);
    f.aboutToDiePanel = MakeImage(scene, "aboutToDiePanel", canvas);
    f.pointStuff = &MakePanel(scene, "pointStuff", canvas);
    f.pointCounter = MakeLabel(scene, "pointCounter", *f.pointStuff);
    f.recentlyEarnedMain = &MakePanel(scene, "recentlyEarnedMain", canvas);
    for (std::size_t i = 0; i < f.recentlyEarned.size(); ++i) {
      f.recentlyEarned[i] =
          MakeLabel(scene, "recentlyEarned" + std::to_string(i), *f.recentlyEarnedMain);
    }
    f.timeOutStuff = &MakePanel(scene, "timeOutStuff", canvas);
    f.timeOutTimer = MakeLabel(scene, "timeOutTimer", *f.timeOutStuff);
    f.changeLogStuff = &MakePanel(scene, "changeLogStuff", canvas);
    f.changeLog = MakeLabel(scene, "changeLog", *f.changeLogStuff);
    f.changeLogLevel = MakeLabel(scene, "changeLogLevel", *f.changeLogStuff);
    f.gameOverStuff = &MakePanel(scene, "gameOverStuff", canvas);
    f.gameOverPrompt = &MakePanel(scene, "gameOverPrompt", *f.gameOverStuff);
    f.gameOverFinal = &MakePanel(scene, "gameOverFinal", *f.gameOverStuff);
    f.timeTook = MakeLabel(scene, "timeTook", *f.gameOverStuff);
    f.reachedLevelEnd = MakeLabel(scene, "reachedLevelEnd", *f.gameOverStuff);
    f.casualtyEnd = MakeLabel(scene, "casualtyEnd", *f.gameOverStuff);
    f.morePointWatch = &MakePanel(scene, "morePointWatch", canvas);
    f.morePointsClaim = &MakePanel(scene, "morePointsClaim", canvas);
    SceneObject& controls = MakePanel(scene, "MobileControls", canvas);
    f.MobileControls = &controls;
    // Bare sticks: the game flow only opens and closes them, and their own steps stay off.
    scene.CreateObject("moveStick", &controls).AddComponent<kv_Joystick>().SetEnabled(false);
    scene.CreateObject("lookStick", &controls).AddComponent<kv_Joystick>().SetEnabled(false);
    // Panels the scene starts with hidden.
    for (ObjectRef* hidden : {&f.timeOutStuff, &f.changeLogStuff, &f.gameOverStuff,
                              &f.morePointWatch, &f.morePointsClaim, &f.MobileControls}) {
      (*hidden)->SetActive(false);
    }
  }

  void BuildMenus(Scene& scene, SceneObject& canvas) {
    MainScript& f = *flow_;
    f.auds = flow_->object().GetComponent<AudioSource>();
    f.select = Clip("ui_select");
    f.click = Clip("ui_click");
    f.menuStuff = &MakePanel(scene, "menuStuff", canvas);
    f.menuPrimary = {&MakePanel(scene, "playButton", *f.menuStuff),
                     &MakePanel(scene, "title", *f.menuStuff)};
    for (std::size_t i = 0; i < f.topScores.size(); ++i) {
      f.topScores[i] = MakeLabel(scene, "topScore" + std::to_string(i), *f.menuStuff);
    }
    f.menuSecondary = &MakePanel(scene, "menuSecondary", *f.menuStuff);
    f.creditsStuff = &MakePanel(scene, "creditsStuff", *f.menuStuff);
    f.settingsStuff = &MakePanel(scene, "settingsStuff", *f.menuStuff);
    f.menu2Stuff = &MakePanel(scene, "menu2Stuff", canvas);
    f.menu2Main = {&MakePanel(scene, "resumeButton", *f.menu2Stuff),
                   &MakePanel(scene, "quitButton", *f.menu2Stuff)};
    f.promptMenuQuit = &MakePanel(scene, "promptMenuQuit", *f.menu2Stuff);
    f.settingsIcon = &MakePanel(scene, "settingsIcon", canvas);

    SceneObject& settings = *f.settingsStuff;
    Slider& despawn = scene.CreateObject("DespawnSlider", &settings).AddComponent<Slider>();
    despawn.minValue = 1;
    despawn.maxValue = 10;
    despawn.wholeNumbers = true;
    despawn.value = 1;
    f.DespawnSlider = &despawn.object();
    f.VolumeSlider = &scene.CreateObject("VolumeSlider", &settings).AddComponent<Slider>().object();
    f.despawnText = MakeLabel(scene, "despawnText", settings);
    f.showHpCheck = &scene.CreateObject("showHpCheck", &settings).AddComponent<CheckBox>().object();
    f.showPointsCheck =
        &scene.CreateObject("showPointsCheck", &settings).AddComponent<CheckBox>().object();
    f.showEnemiesCheck =
        &scene.CreateObject("showEnemiesCheck", &settings).AddComponent<CheckBox>().object();
    // The controls run their operations as the game's screens wire them.
    despawn.onValueChanged.Bind(f, "DespawnTimeChanged");
    f.VolumeSlider->GetComponent<Slider>()->onValueChanged.Bind(f, "VolumeChanged");
    f.showHpCheck->GetComponent<CheckBox>()->onValueChanged.Bind(f, "ShowHp");
    f.showPointsCheck->GetComponent<CheckBox>()->onValueChanged.Bind(f, "ShowPoints");
    f.showEnemiesCheck->GetComponent<CheckBox>()->onValueChanged.Bind(f, "ShowEnemies");
    for (ObjectRef* hidden : {&f.menuSecondary, &f.creditsStuff, &f.settingsStuff, &f.menu2Stuff,
                              &f.promptMenuQuit, &f.settingsIcon}) {
      (*hidden)->SetActive(false);
    }
  }

  void BuildShop(Scene& scene, SceneObject& canvas) {
    MainScript& f = *flow_;
    f.shopStuff = &MakePanel(scene, "shopStuff", canvas);
    f.evolveButton = &MakePanel(scene, "evolveButton", canvas);
    const char* items[] = {"Hp", "Regen", "Speed"};
    for (const char* item : items) {
      const std::string name = item;
      f.buyStuff.push_back(&MakePanel(scene, "buy" + name, *f.shopStuff));
      f.buyPriceCounter.push_back(MakeLabel(scene, "price" + name, *f.shopStuff));
      f.buyStatCounter.push_back(MakeLabel(scene, "stat" + name, *f.shopStuff));
    }
    f.buyPrices = {15, 20, 30};
    f.shopStuff->SetActive(false);
    f.evolveButton->SetActive(false);
  }

  // A short tick; the menus' sounds only need to be there.
  static AudioClipPtr Clip(std::string name) {
    return AudioClip::FromFloat(std::move(name), std::vector<float>(80, 0.25f), 8000).value();
  }
  static SceneObject& MakePanel(Scene& scene, const std::string& name, SceneObject& parent) {
    return scene.CreateObject(name, &parent);
  }
  static ObjectRef MakeLabel(Scene& scene, const std::string& name, SceneObject& parent) {
    SceneObject& object = scene.CreateObject(name, &parent);
    object.AddComponent<Label>();
    return &object;
  }
  static ObjectRef MakeImage(Scene& scene, const std::string& name, SceneObject& parent) {
    SceneObject& object = scene.CreateObject(name, &parent);
    object.AddComponent<UiImage>();
    return &object;
  }

  Engine engine_;
  MainScript* flow_ = nullptr;
  GenMap* map_ = nullptr;
  ThirdPersonMovement* creature_ = nullptr;
  SceneObject* look_target_ = nullptr;
};

}  // namespace vork::game_flow_test
