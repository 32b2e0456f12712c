// The frozen D-Class of the containment chamber: whole until the creature's body reaches one,
// then a burst of ice on the layer "Particle", the bones out of the way, and nothing left of it
// a few seconds later.
#include "content/facility/frozen_body.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/creature/creature.h"
#include "content/layers.h"
#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"

namespace vork {
namespace {

constexpr Vector3 kAhead{26, 0, 25};  // the one straight ahead of the creature's start

class FrozenBodyTest : public ::testing::Test {
 protected:
  FrozenBodyTest() : engine_(std::make_unique<MemoryStore>(), 3) {
    ClearErrorLog();
    NameGameLayers();
    engine_.scenes().Register(0, "Chamber", [](Scene& scene) {
      scene.CreateObject("Floor").AddComponent<BoxCollider>().size = {200, 1, 200};
      scene.FindAny("Floor")->SetPosition({26, -0.5f, 17.5f});
      BuildCreature(scene);
      BuildFrozenBodies(scene);
    });
    engine_.scenes().LoadNow(0);
    Step();
  }

  void TearDown() override { EXPECT_EQ(ErrorLogLines(), std::vector<std::string>{}); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_.Frame(1.0 / 60);
  }
  Scene& scene() { return engine_.scene(); }
  std::vector<SceneObject*> Named(const std::string& prefix) {
    std::vector<SceneObject*> found;
    for (SceneObject* object : scene().Objects()) {
      if (object->name().rfind(prefix, 0) == 0) found.push_back(object);
    }
    return found;
  }
  FrozenBody& Ahead() {
    for (SceneObject* body : Named("FrozenBody")) {
      if (Vector3::Distance(body->position(), kAhead) < 0.01f)
        return *body->GetComponent<FrozenBody>();
    }
    ADD_FAILURE() << "no frozen body ahead of the start";
    return *Named("FrozenBody").front()->GetComponent<FrozenBody>();
  }

  Engine engine_;
};

TEST_F(FrozenBodyTest, TheyStandWholeInTheChamberUntilTheCreatureComes) {
  const std::vector<SceneObject*> bodies = Named("FrozenBody");
  ASSERT_EQ(bodies.size(), 3u);
  for (SceneObject* body : bodies) {
    const FrozenBody& frozen = *body->GetComponent<FrozenBody>();
    EXPECT_FALSE(frozen.shattered);
    ASSERT_NE(frozen.skin.get(), nullptr);
    EXPECT_EQ(frozen.skin->object().name(), "body");
    EXPECT_NE(frozen.skin->object().GetComponent<SkinnedMeshRenderer>(), nullptr);
  }
  Step(30);
  EXPECT_TRUE(Named("Triangle ").empty()) << "the creature waits 7 units away";
}

TEST_F(FrozenBodyTest, TheCreaturesTouchBurstsItIntoIceAndClearsTheWay) {
  FrozenBody& frozen = Ahead();
  const ObjectRef body = &frozen.object();
  const std::size_t triangles =
      frozen.skin->object().GetComponent<SkinnedMeshRenderer>()->mesh()->triangle_count();
  // Snout first: the creature's root 1.4 units short of it, its body reaching over.
  scene().Find("Vork")->SetPosition(kAhead - Vector3(0, 0, 1.4f));
  Step();
  EXPECT_TRUE(frozen.shattered);
  for (Collider* bone : body->GetComponentsInChildren<Collider>()) EXPECT_FALSE(bone->enabled());
  Step();  // a skinned mesh bursts a frame after the call
  const std::vector<SceneObject*> pieces = Named("Triangle ");
  EXPECT_EQ(pieces.size(), triangles);
  for (SceneObject* piece : pieces) EXPECT_EQ(piece->layer(), kParticleLayer);
  PhysicsWorld& physics = scene().Service<PhysicsWorld>();
  EXPECT_FALSE(physics.LayersCollide(kParticleLayer, kParticleLayer));
  EXPECT_FALSE(physics.LayersCollide(kParticleLayer, kCreatureLayer));
  EXPECT_TRUE(physics.LayersCollide(kParticleLayer, 0)) << "they land on the floor";
  // The others stay whole.
  int whole = 0;
  for (SceneObject* other : Named("FrozenBody"))
    whole += other->GetComponent<FrozenBody>()->shattered ? 0 : 1;
  EXPECT_EQ(whole, 2);
  Step(60 * 4 + 5);
  EXPECT_FALSE(body) << "gone once the shards have flown";
}

// Burst between two frames, before the chamber's first physics step: the bones came into the
// physics through the first frame's queries, and their first sweeps are handled while the
// switched-off bones leave it (this once overran the sweeps' list).
TEST_F(FrozenBodyTest, ABurstComesOnce) {
  FrozenBody& frozen = Ahead();
  frozen.Burst();
  frozen.Burst();
  Step(2);
  EXPECT_EQ(Named("Triangle ").size(),
            frozen.skin->object().GetComponent<SkinnedMeshRenderer>()->mesh()->triangle_count());
}

}  // namespace
}  // namespace vork
