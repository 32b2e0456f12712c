#include "content/effects/blood_spatter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/effects/blood_pictures.h"
#include "content/layers.h"
#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"

namespace vork {
namespace {

constexpr float kFrame = 1.0f / 60;  // (s)

// A corner of the facility: floor (top at y = 0) and a wall whose face looks along -x at
// x = `wall_face`; the blood is spawned as a dying member leaves it, a unit above the feet,
// turned any way and half as big again.
class SpatterTest : public ::testing::Test {
 protected:
  void Load(float wall_face) {
    ClearErrorLog();
    engine_.scenes().Register(1, "Corner", [wall_face](Scene& scene) {
      SceneObject& floor = scene.CreateObject("floor");
      floor.SetPosition({0, -0.25f, 0});
      floor.AddComponent<BoxCollider>().size = {40, 0.5f, 40};
      SceneObject& wall = scene.CreateObject("wall");
      wall.SetLayer(kBreakableWallLayer);
      wall.SetPosition({wall_face + 0.15f, 2.5f, 0});
      wall.AddComponent<BoxCollider>().size = {0.3f, 5, 40};
    });
    engine_.scenes().LoadNow(1);
  }

  void TearDown() override { EXPECT_EQ(ErrorLogLines(), std::vector<std::string>{}); }

  SceneObject& Bleed(Vector3 feet, Quaternion turn = Quaternion::Euler(20, 140, -35)) {
    SceneObject& blood = engine_.scene().Spawn(*spatter_, feet + Vector3::Up(), turn);
    blood.SetLocalScale({1.5f, 1.5f, 1.5f});
    return blood;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_.Frame(kFrame);
  }
  std::vector<SceneObject*> Children(SceneObject& blood, const std::string& name) {
    std::vector<SceneObject*> found;
    for (SceneObject* child : blood.children()) {
      if (child->name() == name) found.push_back(child);
    }
    return found;
  }

  Engine engine_{std::make_unique<MemoryStore>(), 9};
  TemplateRef spatter_ = MakeSpatterTemplate();
};

// Stains lie flat on what they stain, just off it, whatever way the spatter was turned; on a
// wall the drips run down.
TEST_F(SpatterTest, BloodStainsTheFloorBelowAndTheWallBeside) {
  Load(1.5f);
  SceneObject& blood = Bleed({0, 0.1f, 0});
  Step();
  const std::vector<SceneObject*> pools = Children(blood, "pool");
  const std::vector<SceneObject*> splashes = Children(blood, "splash");
  ASSERT_EQ(pools.size(), 1u);
  ASSERT_GE(splashes.size(), 1u);
  EXPECT_LE(splashes.size(), 3u);
  EXPECT_EQ(blood.GetComponent<BloodSpatter>()->stainCount(),
            static_cast<int>(pools.size() + splashes.size()));

  const SceneObject& pool = *pools[0];
  EXPECT_GT(pool.position().y, 0.005f);
  EXPECT_LT(pool.position().y, 0.03f);
  EXPECT_NEAR(pool.position().x, 0, 1e-3f);
  EXPECT_GT(Vector3::Dot(pool.up(), Vector3::Up()), 0.999f);
  for (const SceneObject* splash : splashes) {
    EXPECT_NEAR(splash->position().x, 1.5f - 0.012f, 0.02f) << "just off the wall's face";
    EXPECT_GT(Vector3::Dot(splash->up(), -Vector3::Right()), 0.999f) << "facing out of it";
    EXPECT_GT(splash->forward().y, 0.95f) << "the picture's top is up the wall";
    EXPECT_NE(splash->GetComponent<MeshRenderer>(), nullptr);
  }
  EXPECT_NE(pool.GetComponent<MeshRenderer>(), nullptr);
}

TEST_F(SpatterTest, AWallOutOfReachStaysClean) {
  Load(3);
  SceneObject& blood = Bleed({0, 0.1f, 0});
  Step();
  EXPECT_EQ(Children(blood, "pool").size(), 1u);
  EXPECT_EQ(Children(blood, "splash").size(), 0u);
}

// The drops fly out, fall, come to rest on the floor and are gone after their lifetime; the
// stains stay until the spatter's own time is up.
TEST_F(SpatterTest, DropsFlyFallAndGoWhileTheStainsStay) {
  Load(3);
  SceneObject& blood = Bleed({0, 0.1f, 0});
  const ObjectRef held = &blood;
  BloodSpatter& spatter = *blood.GetComponent<BloodSpatter>();
  Step();
  std::vector<ObjectRef> drops;
  for (SceneObject* drop : Children(blood, "drop")) drops.push_back(drop);
  ASSERT_GE(drops.size(), 8u);
  Step(static_cast<int>(0.6f / kFrame));
  float spread = 0;
  for (const ObjectRef& drop : drops) {
    ASSERT_TRUE(drop);
    EXPECT_GE(drop->position().y, 0) << "never below the floor";
    spread = std::max(spread, std::hypot(drop->position().x, drop->position().z));
  }
  EXPECT_GT(spread, 0.5f);
  Step(static_cast<int>((spatter.dropLifetime - 0.6f) / kFrame) + 2);
  for (const ObjectRef& drop : drops) EXPECT_FALSE(drop);
  EXPECT_EQ(Children(blood, "pool").size(), 1u);
  EXPECT_TRUE(held);
}

TEST_F(SpatterTest, TheSpatterIsRemovedAfterItsLifetime) {
  Load(3);
  SceneObject& blood = Bleed({0, 0.1f, 0});
  const ObjectRef held = &blood;
  blood.GetComponent<BloodSpatter>()->stainLifetime = 2;
  Step(static_cast<int>(1.9f / kFrame));
  EXPECT_TRUE(held);
  Step(static_cast<int>(0.2f / kFrame) + 1);
  EXPECT_FALSE(held);
}

// Blood draws nothing from the game's shared generator: with or without it the game's draws
// are the same.
TEST_F(SpatterTest, BloodLeavesTheSharedGeneratorAlone) {
  Load(1.5f);
  Random before = engine_.random();
  Bleed({0, 0.1f, 0});
  Step(90);
  EXPECT_EQ(engine_.random().Range(0, 1 << 30), before.Range(0, 1 << 30));
}

TEST(BloodPicturesTest, StainsAreSolidInTheMiddleAndClearAtTheBorder) {
  for (const ImageRef& picture : {BloodPoolPicture(), BloodSplashPicture()}) {
    ASSERT_TRUE(picture && picture->valid());
    const int w = picture->width;
    const int h = picture->height;
    EXPECT_GT(picture->GetPixel(w / 2, h / 2 + h / 8).a, 0.99f);
    int covered = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
        const float alpha = picture->GetPixel(x, y).a;
        if (border) {
          EXPECT_EQ(alpha, 0) << x << ", " << y;
        }
        if (alpha > 0.5f) ++covered;
      }
    }
    // A blot, not a square: between a tenth and a half of the picture.
    EXPECT_GT(covered, w * h / 10);
    EXPECT_LT(covered, w * h / 2);
  }
}

// On the splash the drips run down the picture: below the blot there is blood in narrow runs.
TEST(BloodPicturesTest, TheSplashDripsDownwards) {
  const ImageRef& splash = BloodSplashPicture();
  const int w = splash->width;
  const int h = splash->height;
  auto covered_in_row = [&](int y) {
    int count = 0;
    for (int x = 0; x < w; ++x) count += splash->GetPixel(x, y).a > 0.5f ? 1 : 0;
    return count;
  };
  const int low_row = h / 4;       // well below the blot
  const int high_row = h * 3 / 4;  // across the blot
  EXPECT_GT(covered_in_row(low_row), 2);
  EXPECT_LT(covered_in_row(low_row), w / 6);
  EXPECT_GT(covered_in_row(high_row), covered_in_row(low_row) * 2);
}

}  // namespace
}  // namespace vork
