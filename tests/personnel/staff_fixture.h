#pragma once

// A small facility for the staff's tests: a walkable floor 60 units square (top at y = 0) with
// colliders on the default layer, the creature's stand-in with "T-Pose", a body point (the
// parent of "vorkshootpos") and a hide collider tagged "VorkTesk" on its own layer, a main
// camera, and "GameData" with the game flow (switched off, so that it never runs its own
// frame step) and the counter labels and health bar it writes when a member dies or strikes.
// Members come from a bare template: an agent, an audio source, an animator that knows
// "Walking" and "Attack", a two-bone ragdoll under a skeleton child, and the hit box; guards
// add a muzzle with its light on a leaning gun frame, and a bare bullet whose impacts are
// empty objects named "hitConcrete(Clone)" and "hitVork(Clone)". Every Step() is one frame of
// 1/60 s, with the audio step on a loopback device after it; the first frame has run when the
// world is made, so the creature's flags can be set from then on.
//
// The error log must stay empty unless a test says otherwise.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/sounds/sound_bank.h"
#include "creature/third_person_movement.h"
#include "game_flow/main_script.h"
#include "personnel/bullet_script.h"
#include "personnel/vork_script.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/loopback_device.h"
#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/nav/nav_floor.h"
#include "platform/nav/path_agent.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"
#include "platform/scene/value.h"
#include "platform/store/settings_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_image.h"

namespace vork::staff_test {

// Layers as the game's templates use them.
inline constexpr int kWallLayer = 0;  // floors and walls
inline constexpr int kDoorLayer = 8;
inline constexpr int kCreatureLayer = 12;
inline constexpr int kStaffLayer = 13;
inline constexpr std::int32_t Bit(int layer) {
  return std::int32_t{1} << layer;
}

inline constexpr Vector3 kCreatureAt(0, 0, 0);
inline constexpr float kFrame = 1.0f / 60;  // (s)

/// The creature's stand-in as a test shapes it.
struct CreatureShape {
  Vector3 hideCentre{0, 1, 0};  // (units) from the creature's root
  Vector3 hideSize{2, 2, 2};    // (units)
  Vector3 bodyPoint{0, 0, 0};   // (units) where the sight lines look, from the root
};

inline void PutOnLayer(SceneObject& object, int layer) {
  object.SetLayer(layer);
  for (SceneObject* child : object.children()) PutOnLayer(*child, layer);
}

/// A position as a failure message shows it.
inline std::string Show(Vector3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

/// Every live object of that name, in creation order.
inline std::vector<SceneObject*> Named(Scene& scene, const std::string& name) {
  std::vector<SceneObject*> found;
  for (SceneObject* object : scene.Objects()) {
    if (object->name() == name) found.push_back(object);
  }
  return found;
}

/// (units) where a guard's muzzle sits, from its feet, and how far its gun frame leans.
inline constexpr Vector3 kMuzzleAt(0, 1.3f, 0.5f);
inline constexpr float kGunLean = 45;  // (degrees)

/// A bare bullet: the BulletScript with its tracer, light, audio source and swept tip, on the
/// layer no query looks at.
inline TemplateRef BareBulletTemplate() {
  static const TemplateRef made = [] {
    TemplateRef concrete = Template::Make("hitConcrete", [](SceneObject&) {});
    TemplateRef vork = Template::Make("hitVork", [](SceneObject&) {});
    return Template::Make("bullet", [concrete, vork](SceneObject& root) {
      root.SetLayer(2);
      root.AddComponent<MeshRenderer>(SharedBoxMesh({0.03f, 0.03f, 0.5f}),
                                      std::vector<MaterialRef>{});
      root.AddComponent<Light>();
      AudioSource& audio = root.AddComponent<AudioSource>();
      root.AddComponent<SphereCollider>().radius = 0.05f;
      root.AddComponent<Rigidbody>().isKinematic = true;
      BulletScript& bullet = root.AddComponent<BulletScript>();
      bullet.hitConcrete = concrete;
      bullet.hitVork = vork;
      bullet.auds = &audio;
      bullet.concreteHit = GameSounds().bullet_hit_wall;
      bullet.vorkHit = GameSounds().bullet_hit_creature;
    });
  }();
  return made;
}

/// A guard's muzzle: the ShootPoint with its light, on a gun frame leaning forward.
inline SceneObject& AddMuzzle(SceneObject& root) {
  SceneObject& gun = root.scene().CreateObject("Gun", &root);
  gun.SetLocalPosition(kMuzzleAt);
  gun.SetLocalEulerAngles({kGunLean, 0, 0});
  SceneObject& muzzle = root.scene().CreateObject("ShootPoint", &gun);
  muzzle.AddComponent<Light>().SetEnabled(false);
  return muzzle;
}

/// A bare staff member: everything the controller drives and nothing else.
inline TemplateRef BareStaffTemplate(const std::string& name) {
  static const AnimatorControllerRef controller = [] {
    AnimatorControllerDef def;
    def.parameters = {{"Walking", AnimatorParameterType::kBool},
                      {"Attack", AnimatorParameterType::kTrigger}};
    def.states = {{"Idle"}};
    return AnimatorController::Build(def).value();
  }();
  const bool guard = name.find("vork") != std::string::npos;
  return Template::Make(name, [guard](SceneObject& root) {
    Scene& scene = root.scene();
    root.AddComponent<PathAgent>();
    root.AddComponent<AudioSource>().SetSpatialBlend(0);
    SceneObject& skeleton = scene.CreateObject(guard ? "mtf_skeleton" : "classd_skeleton", &root);
    Animator& animator = skeleton.AddComponent<Animator>(controller);
    SceneObject& hips = scene.CreateObject("Hips", &skeleton);
    hips.SetLocalPosition({0, 1, 0});
    hips.AddComponent<Rigidbody>().mass = 10;
    hips.AddComponent<SphereCollider>().radius = 0.2f;
    SceneObject& head = scene.CreateObject("Head", &hips);
    head.SetLocalPosition({0, 0.6f, 0});
    head.AddComponent<Rigidbody>().mass = 4;
    head.AddComponent<SphereCollider>().radius = 0.12f;
    SceneObject& hit_box = scene.CreateObject("iiw", &root);
    hit_box.SetTag("VorkEnemy");
    BoxCollider& box = hit_box.AddComponent<BoxCollider>();
    box.center = {0, 0.95f, 0};
    box.size = {0.6f, 1.9f, 0.5f};
    box.isTrigger = true;
    SceneObject* muzzle = guard ? &AddMuzzle(root) : nullptr;
    PutOnLayer(root, kStaffLayer);
    VorkScript& staff = root.AddComponent<VorkScript>();
    staff.ShootPoint = muzzle;
    if (guard) staff.bullet = BareBulletTemplate();
    staff.punchSound = "punch";
    staff.guardShoot = "gunshot";
    staff.anim = &animator;
    staff.iiw = &hit_box;
    staff.whatIsGround = Bit(kWallLayer);
    staff.whatIsPlayer = Bit(kCreatureLayer);
    staff.whatIsDoor = Bit(kDoorLayer);
    staff.whichIgnore = Bit(kWallLayer) | Bit(kDoorLayer) | Bit(kCreatureLayer);
    staff.sightRange = 15;
    staff.attackRange = 1.5f;
    staff.speed = 3.5f;
    staff.isGunner = guard;
    staff.deathGrunts = {"grunt_1", "grunt_2", "grunt_3"};
    staff.walkSound = "footstep";
  });
}

/// The scene, made afresh for each case of a table.
class StaffWorld {
 public:
  /// Clears the error log first: each world starts with a clean one.
  explicit StaffWorld(CreatureShape shape = {}) : shape_(shape) {
    ClearErrorLog();
    GameSounds();  // the game's clips, which the staff name
    engine_.scenes().Register(1, "Staff", [this](Scene& scene) { Build(scene); });
    engine_.scenes().LoadNow(1);
    auto device = LoopbackAudioDevice::Open();
    if (device) audio_ = std::make_unique<Audio>(engine_, std::move(device).value());
    Step();  // the creature's start-up, which clears its flags
  }

  Engine& engine() { return engine_; }
  Scene& scene() { return engine_.scene(); }
  MainScript& flow() { return *flow_; }
  SceneObject& creature() { return *creature_; }
  ThirdPersonMovement& movement() { return *movement_; }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      engine_.Frame(kFrame);
      if (audio_) audio_->Update();
    }
  }
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }
  /// Frames of another length (s), as a slower machine would run them.
  void StepAt(float frame, int frames) {
    for (int i = 0; i < frames; ++i) {
      engine_.Frame(frame);
      if (audio_) audio_->Update();
    }
  }

  /// A member spawned where the test puts it, listed among the game flow's living staff as
  /// the spawner would list it.
  VorkScript& Spawn(Vector3 at, const std::string& name = "D-Class") {
    SceneObject& member = scene().Spawn(*BareStaffTemplate(name), at, Quaternion::Identity());
    flow_->npcs.push_back(&member);
    return *member.GetComponent<VorkScript>();
  }

  /// A wall on the default layer standing on the floor.
  SceneObject& AddWall(Vector3 centre, Vector3 size, int layer = kWallLayer) {
    SceneObject& wall = scene().CreateObject("wall");
    wall.SetPosition(centre);
    wall.SetLayer(layer);
    wall.AddComponent<BoxCollider>().size = size;
    return wall;
  }

  /// A private field of a member, as a script reads it.
  static std::string Field(const VorkScript& staff, const std::string& name) {
    const FieldInfo* field = staff.Type().FindField(name);
    return field ? FormatValue(field->get(staff)) : "<no field " + name + ">";
  }
  static bool WalkPointSet(const VorkScript& staff) {
    return Field(staff, "walkPointSet") == "true";
  }
  static void SetWalkPointSet(VorkScript& staff, bool set) {
    staff.Type().FindField("walkPointSet")->set(staff, Value(set));
  }

 private:
  void Build(Scene& scene) {
    SceneObject& floor = scene.CreateObject("floor");
    floor.SetPosition({0, -0.25f, 0});
    floor.AddComponent<BoxCollider>().size = {60, 0.5f, 60};
    floor.AddComponent<NavFloor>(Vector3(60, 0.5f, 60));
    BuildCreature(scene);
    SceneObject& camera = scene.CreateObject("Main Camera");
    camera.SetPosition({0, 4, -9});
    camera.AddComponent<Camera>();
    BuildGameFlow(scene);
  }

  void BuildCreature(Scene& scene) {
    creature_ = &scene.CreateObject("Vork");
    creature_->SetPosition(kCreatureAt);
    movement_ = &creature_->AddComponent<ThirdPersonMovement>();
    scene.CreateObject("T-Pose", creature_);
    SceneObject& hide = scene.CreateObject("hide", creature_);
    hide.SetLocalPosition(shape_.hideCentre);
    hide.SetLayer(kCreatureLayer);
    hide.SetTag("VorkTesk");
    hide.AddComponent<BoxCollider>().size = shape_.hideSize;
    SceneObject& body = scene.CreateObject("body", creature_);
    body.SetLocalPosition(shape_.bodyPoint);
    scene.CreateObject("vorkshootpos", &body).SetLocalPosition({0, 0.2f, 0.5f});
  }

  // Only what a death touches: the living staff, the despawn time, the blood, the counters.
  void BuildGameFlow(Scene& scene) {
    SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& data = scene.CreateObject("GameData");
    flow_ = &data.AddComponent<MainScript>();
    flow_->SetEnabled(false);
    auto label = [&](const char* name) -> ObjectRef {
      SceneObject& object = scene.CreateObject(name, &canvas);
      object.AddComponent<Label>();
      return &object;
    };
    flow_->levelCounter = label("levelCounter");
    flow_->npcCounter1 = label("npcCounter1");
    flow_->npcCounter2 = label("npcCounter2");
    flow_->npcCounter3 = label("npcCounter3");
    flow_->npcCounter4 = label("npcCounter4");
    flow_->hpBar = &scene.CreateObject("hpBar", &canvas);
    flow_->hpColor = &scene.CreateObject("hpColor", &canvas);
    flow_->hpColor->AddComponent<UiImage>();
    flow_->hpText = label("hpText");
    flow_->aboutToDiePanel = &scene.CreateObject("aboutToDiePanel", &canvas);
    flow_->aboutToDiePanel->AddComponent<UiImage>();
    flow_->timeToDespawn = 1;
    flow_->spatter = Template::Make("spatter", [](SceneObject&) {});
  }

  Engine engine_{std::make_unique<MemoryStore>(), 7};
  std::unique_ptr<Audio> audio_;
  CreatureShape shape_;
  SceneObject* creature_ = nullptr;
  ThirdPersonMovement* movement_ = nullptr;
  MainScript* flow_ = nullptr;
};

class StaffTest : public ::testing::Test, public StaffWorld {
 protected:
  void TearDown() override {
    if (expect_clean_log_) {
      EXPECT_EQ(ErrorLogLines(), std::vector<std::string>{});
    }
  }

  bool expect_clean_log_ = true;
};

}  // namespace vork::staff_test
