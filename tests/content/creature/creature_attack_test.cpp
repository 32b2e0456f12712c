// The creature's attack as the scene authors it: its bite points, reach, sounds, masks and
// pre-broken models, and that walking up to a wall or a staff member puts them in reach.

#include "content/creature/creature_attack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/creature/creature.h"
#include "content/facility/broken_pieces.h"
#include "content/layers.h"
#include "content/sounds/sound_bank.h"
#include "creature/bite_zone.h"
#include "creature/third_person_movement.h"
#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

class CreatureAttackContentTest : public ::testing::Test {
 protected:
  void Load(std::function<void(Scene&)> stage = {}) {
    NameGameLayers();
    engine_.scenes().Register(0, "Creature", [stage](Scene& scene) {
      SceneObject& floor = scene.CreateObject("Floor");
      floor.SetPosition({0, -0.5f, 0});
      floor.AddComponent<BoxCollider>().size = {200, 1, 200};
      BuildCreature(scene).SetPosition({0, 0.05f, 0});
      if (stage) stage(scene);
    });
    engine_.scenes().LoadNow(0);
  }
  ThirdPersonMovement& creature() {
    return *engine_.scene().Find("Vork")->GetComponent<ThirdPersonMovement>();
  }
  /// Walks the creature's mover straight ahead (+z) until something stops it.
  void WalkIntoWhatIsAhead() {
    for (int i = 0; i < 200; ++i) creature().controller->Move({0, 0, 0.05f});
  }

  Engine engine_;
};

TEST_F(CreatureAttackContentTest, TheControllerIsArmedWithThePointsSoundsLayersAndModels) {
  Load();
  ThirdPersonMovement& attack = creature();
  const SceneObject& root = attack.object();
  const std::pair<const ObjectRef*, const char*> points[] = {
      {&attack.AttackPosCheck, "AttackPosCheck"},
      {&attack.LAttackPos, "LAttackPos"},
      {&attack.RAttackPos, "RAttackPos"},
      {&attack.MAttackPos, "MAttackPos"}};
  for (const auto& [point, name] : points) {
    ASSERT_TRUE(*point) << name;
    EXPECT_EQ((*point)->name(), name);
    EXPECT_EQ((*point)->parent(), &root) << name;
  }
  ASSERT_NE(attack.BreakPoint(), nullptr);
  EXPECT_EQ(attack.BreakPoint()->name(), "BreakPoint");
  // Left is left of the middle and right is right of it, as the creature faces.
  EXPECT_LT(attack.LAttackPos->localPosition().x, attack.MAttackPos->localPosition().x);
  EXPECT_GT(attack.RAttackPos->localPosition().x, attack.MAttackPos->localPosition().x);
  EXPECT_GT(attack.AttackPosCheck->localPosition().z, 0) << "the bite is ahead";
  EXPECT_GT(attack.AttackRadius, 0);
  EXPECT_GT(attack.AttackCoolDown, 0);

  EXPECT_EQ(attack.auds.get(), root.GetComponent<AudioSource>());
  for (const std::string* clip :
       {&attack.bite, &attack.hitEnemy, &attack.wallDestroy, &attack.wallCrumble}) {
    EXPECT_NE(GameSounds().Find(*clip), nullptr) << *clip;
  }
  EXPECT_EQ(static_cast<std::uint32_t>(attack.whatIsDoor), LayerMask({"Door"}));
  EXPECT_EQ(static_cast<std::uint32_t>(attack.whatIsDWall), LayerMask({"DWall"}));
  EXPECT_EQ(static_cast<std::uint32_t>(attack.whatIsDDoor), LayerMask({"DDoor"}));
  EXPECT_EQ(attack.shatterPrefab, GameBrokenPieces().wall);
  EXPECT_EQ(attack.shatter2Prefab, GameBrokenPieces().door);
  EXPECT_EQ(ErrorLogLines(), std::vector<std::string>{});
}

// However the creature comes up against a wall, the attack reaches it: the wall is within the
// creature's own check and the break point's search.
TEST_F(CreatureAttackContentTest, AWallTheCreatureWalksIntoIsInReachOfTheBreak) {
  Load([](Scene& scene) {
    SceneObject& wall = scene.CreateObject("wall");
    wall.SetPosition({0.7f, 2.5f, 6});
    wall.SetLayer(kBreakableWallLayer);
    wall.AddComponent<BoxCollider>().size = {3, 5, 0.3f};
    wall.AddComponent<MeshRenderer>(SharedBoxMesh({3, 5, 0.3f}), std::vector<MaterialRef>{});
  });
  WalkIntoWhatIsAhead();
  const ObjectRef wall = engine_.scene().Find("wall");
  creature().Attack();
  engine_.Frame(1.0 / 60);
  EXPECT_FALSE(wall);
  EXPECT_NE(engine_.scene().Find("brokenWall(Clone)"), nullptr);
}

// A staff member the creature walks up to is in the bite zone, right in front of the jaws.
TEST_F(CreatureAttackContentTest, AStaffMemberInFrontOfTheJawsIsInTheBiteZone) {
  Load([](Scene& scene) {
    SceneObject& staff = scene.CreateObject("staff");
    staff.SetPosition({0.3f, 0, 7});
    SceneObject& hit_box = scene.CreateObject("iiw", &staff);
    hit_box.SetTag("VorkEnemy");
    BoxCollider& box = hit_box.AddComponent<BoxCollider>();
    box.center = {0, 0.95f, 0};
    box.size = {0.6f, 1.9f, 0.5f};
  });
  WalkIntoWhatIsAhead();
  const BiteStrike strike = SweepBiteZone(engine_.scene(), creature().AttackPosCheck->position(),
                                          creature().AttackRadius);
  ASSERT_EQ(strike.victims.size(), 1u);
  EXPECT_EQ(strike.victims[0]->name(), "staff");
}

}  // namespace
}  // namespace vork
