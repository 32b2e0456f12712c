// What a bullet leaves where it strikes: bits thrown out of the struck surface around its
// normal, a spark's flash on walls, and the whole impact gone within its lifetime.
#include "content/effects/impact_burst.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "personnel/from_to_rotation.h"
#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"

namespace vork {
namespace {

constexpr float kFrame = 1.0f / 60;  // (s)

struct ImpactCase {
  TemplateRef (*make)();
  const char* name;
  bool flash;      // a light that goes out at once
  float lifetime;  // (s) at most
};

const ImpactCase kImpacts[] = {
    {MakeHitConcreteTemplate, "hitConcrete", true, 1.0f},
    {MakeHitVorkTemplate, "hitVork", false, 1.0f},
};

class ImpactBurstTest : public ::testing::Test {
 protected:
  ImpactBurstTest() {
    ClearErrorLog();
    engine_.scenes().Register(1, "Wall", [](Scene&) {});
    engine_.scenes().LoadNow(1);
  }
  void TearDown() override { EXPECT_EQ(ErrorLogLines(), std::vector<std::string>{}); }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_.Frame(kFrame);
  }

  Engine engine_{std::make_unique<MemoryStore>(), 9};
};

// Struck on a wall whose face looks along -x, as a bullet spawns it: forward onto the normal.
TEST_F(ImpactBurstTest, BitsFlyOutOfTheSurfaceAndTheImpactRemovesItself) {
  const Vector3 normal(-1, 0, 0);
  const Vector3 at(5, 1.2f, 3);
  for (const ImpactCase& c : kImpacts) {
    SCOPED_TRACE(c.name);
    const TemplateRef made = c.make();
    EXPECT_EQ(made->name(), c.name);
    const Random before = engine_.random();
    SceneObject& impact =
        engine_.scene().Spawn(*made, at, FromToRotation(Vector3::Forward(), normal));
    const ObjectRef held = &impact;
    Step(1);
    const ImpactBurst& burst = *impact.GetComponent<ImpactBurst>();
    ASSERT_GT(burst.bitCount(), 5);
    Step(5);
    // Out of the wall, never into it.
    for (SceneObject* bit : impact.children()) {
      const Vector3 away = bit->position() - at;
      EXPECT_GT(Vector3::Dot(away, normal), 0.0f) << bit->name();
      EXPECT_TRUE(bit->GetComponent<MeshRenderer>()->enabled());
    }
    if (const Light* flash = impact.GetComponent<Light>()) {
      EXPECT_TRUE(c.flash);
      EXPECT_FALSE(flash->enabled()) << "the spark's flash is brief";
    } else {
      EXPECT_FALSE(c.flash);
    }
    Random after = engine_.random();
    Random untouched = before;
    EXPECT_EQ(after.Value(), untouched.Value()) << "it draws nothing from the game's generator";
    Step(static_cast<int>(c.lifetime / kFrame) + 2);
    EXPECT_FALSE(held) << "gone within its lifetime";
  }
}

TEST_F(ImpactBurstTest, TheSameSpotThrowsTheSameBits) {
  const TemplateRef made = MakeHitConcreteTemplate();
  std::vector<Vector3> first;
  for (int run = 0; run < 2; ++run) {
    SceneObject& impact = engine_.scene().Spawn(*made, {1, 1, 1}, Quaternion::Identity());
    Step(3);
    std::vector<Vector3> where;
    for (SceneObject* bit : impact.children()) where.push_back(bit->position());
    if (run == 0) {
      first = where;
    } else {
      EXPECT_EQ(where, first);
    }
    engine_.scene().DestroyNow(impact);
  }
}

}  // namespace
}  // namespace vork
