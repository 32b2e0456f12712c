// The Site Guards' gun as authored: the muzzle's lean sends every bullet of a burst at the
// creature wherever it stands, with the flare and light shown only during a shot, and the
// bullet template with its tracer, light, sound and impacts.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/staff/bullet.h"
#include "content/staff/staff_body.h"
#include "content/staff/staff_templates.h"
#include "personnel/bullet_script.h"
#include "personnel/vork_script.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/nav/nav_floor.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"

namespace vork {
namespace {

constexpr float kFrame = 1.0f / 60;  // (s)

struct AimCase {
  const char* what;
  Vector3 creature;  // (units) the creature's root, from the guard's feet
  float aimHeight;   // (units) of "vorkshootpos" above the creature's root
};

const AimCase kAims[] = {
    {"far, at chest height", {0, 0, 12}, 1.4f},
    {"near", {0, 0, 3}, 1.4f},
    {"point blank", {0, 0, 1.5f}, 1.4f},
    {"low, below the muzzle", {0, 0, 10}, 0.2f},
    {"high above", {0, 0, 4}, 3.5f},
    {"off to the side", {-6, 0, 5}, 1.4f},
};

// A floor, the creature (its root, the parent of "T-Pose", and the aim point) and one guard.
class GuardGunTest : public ::testing::Test {
 protected:
  void Load(const AimCase& aim) {
    ClearErrorLog();
    engine_.scenes().Register(1, "Range", [aim](Scene& scene) {
      SceneObject& floor = scene.CreateObject("floor");
      floor.SetPosition({0, -0.25f, 0});
      floor.AddComponent<NavFloor>(Vector3(60, 0.5f, 60));
      SceneObject& creature = scene.CreateObject("Creature");
      creature.SetPosition(aim.creature);
      scene.CreateObject("T-Pose", &creature);
      SceneObject& body = scene.CreateObject("body", &creature);
      body.SetLocalPosition({0, aim.aimHeight, 0});
      scene.CreateObject("vorkshootpos", &body);
    });
    engine_.scenes().LoadNow(1);
    guard_ = scene()
                 .Spawn(*templates_.vorkGuardPrefab, {}, Quaternion::Identity())
                 .GetComponent<VorkScript>();
  }
  void TearDown() override { EXPECT_EQ(ErrorLogLines(), std::vector<std::string>{}); }

  Scene& scene() { return engine_.scene(); }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_.Frame(kFrame);
  }
  std::vector<SceneObject*> Bullets() {
    std::vector<SceneObject*> found;
    for (SceneObject* object : scene().Objects()) {
      if (object->name() == "bullet(Clone)") found.push_back(object);
    }
    return found;
  }
  Vector3 AimPoint() { return scene().Find("vorkshootpos")->position(); }

  Engine engine_{std::make_unique<MemoryStore>(), 5};
  StaffTemplates templates_ = MakeStaffTemplates();
  VorkScript* guard_ = nullptr;
};

TEST_F(GuardGunTest, EveryBulletOfABurstLeavesTowardsTheCreature) {
  for (const AimCase& aim : kAims) {
    for (float accuracy : {0.0f, 10.0f}) {
      SCOPED_TRACE(std::string(aim.what) + ", accuracy " + std::to_string(accuracy));
      Load(aim);
      guard_->accuracy = accuracy;
      guard_->AttackPlayer();
      // Each bullet as it leaves the muzzle, before it has moved.
      std::vector<Vector3> headings;
      std::vector<Vector3> aims;
      for (int frame = 0; frame < 12; ++frame) {
        const std::size_t before = Bullets().size();
        Step(1);
        const std::vector<SceneObject*> bullets = Bullets();
        if (bullets.size() == before) continue;
        headings.push_back(bullets.back()->forward());
        aims.push_back((AimPoint() - bullets.back()->position()).Normalized());
      }
      ASSERT_EQ(headings.size(), 3u);
      for (std::size_t i = 0; i < headings.size(); ++i) {
        const float along = Vector3::Dot(headings[i], aims[i]);
        if (accuracy == 0 && i == 0) {
          EXPECT_GT(along, 0.9999f) << "the first leaves along the aim";
        } else if (accuracy == 0) {
          // The later ones keep the first one's turn of the muzzle while the gun comes up.
          EXPECT_GT(along, std::cos(10.0f * 3.14159265f / 180)) << i;
        } else {
          // Three draws of at most 10 degrees on two axes: well within 45 degrees of the aim.
          EXPECT_GT(along, std::cos(45.0f * 3.14159265f / 180)) << i;
        }
      }
    }
  }
}

// The light and the flare show for the frame of each shot and never otherwise.
TEST_F(GuardGunTest, TheMuzzleFlashesOncePerShot) {
  Load(kAims[0]);
  SceneObject& muzzle = *guard_->ShootPoint;
  EXPECT_EQ(guard_->ShootPoint.get(),
            guard_->object().FindChild(std::string("mtf_skeleton/") + kShootPointPath));
  const Light& light = *muzzle.GetComponent<Light>();
  const MeshRenderer& flare = *muzzle.GetComponent<MeshRenderer>();
  EXPECT_FALSE(light.enabled());
  EXPECT_FALSE(flare.enabled());
  guard_->AttackPlayer();
  int flashes = 0;
  bool lit = false;
  for (int frame = 0; frame < 30; ++frame) {
    Step(1);
    EXPECT_EQ(flare.enabled(), light.enabled()) << frame;
    if (light.enabled() && !lit) ++flashes;
    lit = light.enabled();
  }
  EXPECT_EQ(flashes, 3);
  EXPECT_FALSE(light.enabled());
}

TEST(BulletTemplateTest, ABulletIsABrightTracerWithALightASoundAndASweptTip) {
  ClearErrorLog();
  Engine engine{std::make_unique<MemoryStore>(), 5};
  engine.scenes().Register(1, "Air", [](Scene&) {});
  engine.scenes().LoadNow(1);
  const TemplateRef made = MakeBulletTemplate();
  SceneObject& bullet = engine.scene().Spawn(*made, {1, 2, 3}, Quaternion::Identity());
  EXPECT_EQ(bullet.name(), "bullet(Clone)");
  EXPECT_EQ(bullet.layer(), kIgnoreRaycastLayer) << "no query takes a bullet for a wall";

  const MeshRenderer* tracer = bullet.GetComponent<MeshRenderer>();
  ASSERT_NE(tracer, nullptr);
  EXPECT_TRUE(tracer->enabled());
  const MaterialRef& glow = tracer->MaterialFor(0);
  ASSERT_TRUE(glow);
  EXPECT_GT(glow->emissive.r + glow->emissive.g, 1.5f) << "bright in the dark corridors";
  // The streak trails behind the tip, never ahead of it.
  const Bounds box = tracer->bounds();
  EXPECT_LE(box.max.z, 3 + 0.02f);
  EXPECT_GT(3 - box.min.z, 0.5f);
  const Light* light = bullet.GetComponent<Light>();
  ASSERT_NE(light, nullptr);
  EXPECT_TRUE(light->enabled());

  const SphereCollider* tip = bullet.GetComponent<SphereCollider>();
  ASSERT_NE(tip, nullptr);
  EXPECT_FALSE(tip->isTrigger);
  EXPECT_LE(tip->radius, 0.1f);
  const Rigidbody* body = bullet.GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->isKinematic);

  const BulletScript* script = bullet.GetComponent<BulletScript>();
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(script->auds.get(), bullet.GetComponent<AudioSource>());
  EXPECT_EQ(script->auds->spatialBlend(), 1);
  ASSERT_TRUE(script->hitConcrete);
  ASSERT_TRUE(script->hitVork);
  EXPECT_EQ(script->hitConcrete->name(), "hitConcrete");
  EXPECT_EQ(script->hitVork->name(), "hitVork");
  ASSERT_TRUE(script->concreteHit);
  ASSERT_TRUE(script->vorkHit);
  EXPECT_EQ(script->concreteHit->name(), "bullet_hit_wall");
  EXPECT_EQ(script->vorkHit->name(), "bullet_hit_creature");
  EXPECT_EQ(ErrorLogLines(), std::vector<std::string>{});
}

}  // namespace
}  // namespace vork
