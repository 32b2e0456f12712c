#pragma once

// The creature's attack in small: a floor that the staff's paths run on, "GameData" with a game
// flow that is switched off (only the bite's hand-off reaches it), and the creature's root
// "Vork" at the origin (its feet just above the floor) facing +z with its mover, an animator whose
// states are named after the three attack triggers, its audio source and its controller, set up
// with the root's children in the game's order (the break point eighth). Helpers add staff members,
// walls, doors and a pre-broken model. Every Step() is one frame of 1/60 s; the error log must stay
// empty.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/sounds/sound_bank.h"
#include "creature/door_script.h"
#include "creature/third_person_movement.h"
#include "game_flow/main_script.h"
#include "personnel/vork_script.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/nav/nav_floor.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"
#include "platform/store/settings_store.h"

namespace vork::attack_test {

constexpr int kDoorLayer = 8;
constexpr int kWallLayer = 9;
constexpr int kBreakableDoorLayer = 10;
constexpr float kDt = 1.0f / 60;
constexpr float kRestHeight = 0.05f;        // (units) the creature's feet, just above the floor
constexpr float kCoolDown = 0.8f;           // (s)
constexpr float kBiteRadius = 1.5f;         // (units)
constexpr Vector3 kBiteCentre(0, 0.3f, 3);  // the bite points, from the creature at the origin
constexpr Vector3 kLeftPoint(-1.5f, 0.3f, 3);
constexpr Vector3 kRightPoint(1.5f, 0.3f, 3);
constexpr Vector3 kBreakPoint(0, 2.5f, 2.6f);
constexpr Vector3 kStaffHitBox(0.6f, 1.9f, 0.5f);

inline AnimatorControllerRef AttackAnimations() {
  AnimatorControllerDef def;
  def.parameters = {{"Walking", AnimatorParameterType::kBool}};
  def.states = {{"Idle"}};
  for (const char* attack : {"AttackRight", "AttackLeft", "AttackAll"}) {
    def.parameters.push_back({attack, AnimatorParameterType::kTrigger});
    def.states.push_back({attack});
    def.transitions.push_back({"", attack, {AnimatorConditionDef::Triggered(attack)}, -1, 0, true});
  }
  return AnimatorController::Build(def).value();
}

// A wall in pieces as the creature's templates are, running along z: chunks with bodies, and
// one without.
inline TemplateRef BrokenModel(const char* name) {
  return Template::Make(name, [](SceneObject& root) {
    for (float z : {-1.0f, 0.0f, 1.0f}) {
      SceneObject& chunk = root.scene().CreateObject("chunk", &root);
      chunk.SetLocalPosition({0, 0, z});
      chunk.SetTag("dwall");
      chunk.SetLayer(2);
      chunk.AddComponent<BoxCollider>().size = {0.2f, 0.9f, 0.9f};
      chunk.AddComponent<Rigidbody>().mass = 0.1f;
    }
    SceneObject& fixed = root.scene().CreateObject("fixedChunk", &root);
    fixed.SetLocalPosition({0, 1.5f, 0});
    fixed.SetLayer(2);
    fixed.AddComponent<BoxCollider>().size = {0.2f, 0.9f, 0.9f};
  });
}

class AttackTest : public ::testing::Test {
 protected:
  AttackTest() : engine_(std::make_unique<MemoryStore>(), 1) {
    ClearErrorLog();
    GameSounds();  // the game's clips, named by the creature, the doors and the staff
    engine_.scenes().Register(0, "Attack", [this](Scene& scene) {
      BuildScene(scene);
      if (stage_) stage_(scene);
    });
  }

  void TearDown() override { EXPECT_EQ(ErrorLogLines(), std::vector<std::string>{}); }

  /// Builds the scene, with `stage` adding what the test needs before the scene is finished
  /// (so that the navigation mesh is built with it), then runs the creature's first frame.
  void Load(std::function<void(Scene&)> stage = {}) {
    Build(std::move(stage));
    Step();
  }
  /// The same without the first frame.
  void Build(std::function<void(Scene&)> stage) {
    stage_ = std::move(stage);
    engine_.scenes().LoadNow(0);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_.Frame(kDt);
  }
  Scene& scene() { return engine_.scene(); }
  ThirdPersonMovement& creature() {
    return *scene().Find("Vork")->GetComponent<ThirdPersonMovement>();
  }
  std::string Animation() { return std::string(creature().anim->currentState()); }

  /// A staff member standing at `feet`, struck through its hit box "iiw".
  static SceneObject& Staff(Scene& scene, const char* name, Vector3 feet) {
    SceneObject& root = scene.CreateObject(name);
    root.SetPosition(feet);
    SceneObject& hit_box = scene.CreateObject("iiw", &root);
    hit_box.SetTag("VorkEnemy");
    BoxCollider& box = hit_box.AddComponent<BoxCollider>();
    box.center = {0, kStaffHitBox.y / 2, 0};
    box.size = kStaffHitBox;
    root.AddComponent<AudioSource>();
    VorkScript& staff = root.AddComponent<VorkScript>();
    staff.iiw = &hit_box;
    staff.deathGrunts = {"grunt_1"};
    return root;
  }
  /// A breakable wall or door: a box drawn, colliding and standing in the staff's way.
  static SceneObject& Wall(Scene& scene, Vector3 at, Vector3 size, int layer = kWallLayer) {
    SceneObject& wall = scene.CreateObject("wall");
    wall.SetPosition(at);
    wall.SetLayer(layer);
    wall.AddComponent<BoxCollider>().size = size;
    wall.AddComponent<MeshRenderer>(SharedBoxMesh(size), std::vector<MaterialRef>{});
    wall.AddComponent<NavObstacle>(size, true);
    return wall;
  }
  /// A door that opens, across x.
  static DoorScript& Door(Scene& scene, const char* name, Vector3 at) {
    SceneObject& door = scene.CreateObject(name);
    door.SetPosition(at);
    door.SetLayer(kDoorLayer);
    const Vector3 size(3, 5, 0.2f);
    door.AddComponent<BoxCollider>().size = size;
    door.AddComponent<MeshRenderer>(SharedBoxMesh(size), std::vector<MaterialRef>{});
    AudioSource& source = door.AddComponent<AudioSource>();
    DoorScript& script = door.AddComponent<DoorScript>();
    script.auds = &source;
    script.doorOpen = "door_open";
    return script;
  }

  Engine engine_;

 private:
  static SceneObject& Point(SceneObject& root, const char* name, Vector3 at) {
    SceneObject& point = root.scene().CreateObject(name, &root);
    point.SetLocalPosition(at);
    return point;
  }

  void BuildScene(Scene& scene) {
    SceneObject& floor = scene.CreateObject("Floor");
    floor.SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().size = {40, 1, 40};
    floor.AddComponent<NavFloor>(Vector3(40, 1, 40));
    MainScript& flow = scene.CreateObject("GameData").AddComponent<MainScript>();
    flow.SetEnabled(false);
    flow.spatter = Template::Make("spatter", [](SceneObject&) {});

    SceneObject& root = scene.CreateObject("Vork");
    root.SetPosition({0, kRestHeight, 0});
    CharacterMover& mover = root.AddComponent<CharacterMover>();
    mover.center = {0, 1.25f, 0};
    mover.height = 2.5f;
    mover.radius = 1;
    Animator& animator = root.AddComponent<Animator>(AttackAnimations());
    AudioSource& source = root.AddComponent<AudioSource>();
    ThirdPersonMovement& movement = root.AddComponent<ThirdPersonMovement>();
    scene.CreateObject("T-Pose", &root);
    movement.AttackPosCheck = &Point(root, "AttackPosCheck", kBiteCentre);
    movement.LAttackPos = &Point(root, "LAttackPos", kLeftPoint);
    movement.RAttackPos = &Point(root, "RAttackPos", kRightPoint);
    movement.MAttackPos = &Point(root, "MAttackPos", kBiteCentre);
    Point(root, "BodyHitBox", {});
    Point(root, "TailHitBox", {});
    Point(root, "BreakPoint", kBreakPoint);
    movement.controller = &mover;
    movement.anim = &animator;
    movement.auds = &source;
    movement.AttackRadius = kBiteRadius;
    movement.AttackCoolDown = kCoolDown;
    movement.bite = "bite";
    movement.hitEnemy = "creature_hit";
    movement.wallDestroy = "wall_crash";
    movement.wallCrumble = "wall_crumble";
    movement.whatIsDoor = 1 << kDoorLayer;
    movement.whatIsDWall = 1 << kWallLayer;
    movement.whatIsDDoor = 1 << kBreakableDoorLayer;
    movement.shatterPrefab = BrokenModel("brokenWall");
    movement.shatter2Prefab = BrokenModel("brokenDoor");
  }

  std::function<void(Scene&)> stage_;
};

}  // namespace vork::attack_test
