/*
 * Spawns the three kinds of staff from MakeStaffTemplates() into small scenes and checks what
 * comes out: references, ragdoll, hit box, layers, sight, skin and animation. StaffSceneTest owns
 * the engine and the templates; a scene has to be loaded before Spawn is called, either the usual
 * one through Load or one that a test registers itself. kKinds drives the tests that must hold for
 * every kind, and the two Expect helpers walk a spawned member's objects for them. Each test also
 * fails in TearDown if anything was written to the error log.
 */
#include "content/staff/staff_templates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/creature/creature.h"
#include "content/staff/staff_animation.h"
#include "content/staff/staff_body.h"
#include "game_flow/main_script.h"
#include "personnel/vork_script.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/nav/nav_floor.h"
#include "platform/nav/path_agent.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_queries.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/light.h"
#include "platform/render/outline_highlight.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"

namespace vork {
namespace {

constexpr float kFlowDespawnTime = 3;  // (min) differs from the staff's own default

// A floor to stand on, the creature with "T-Pose" and "vorkshootpos" under an aim point, and
// (unless left out) the game flow on "GameData". Nothing is stepped unless a test says so.
class StaffSceneTest : public ::testing::Test {
 protected:
  // The registered function runs during LoadNow, and only then are creature_, look_target_ and
  // flow_ filled; flow_ stays null without the game flow. The error log is cleared first because
  // it lives outside the engine, so lines left by an earlier test would otherwise fail this one in
  // TearDown.
  void Load(bool with_game_flow) {
    ClearErrorLog();
    engine_.scenes().Register(1, "StaffScene", [this, with_game_flow](Scene& scene) {
      SceneObject& floor = scene.CreateObject("floor");
      // Lowering the centre by half of the 0.5 thickness puts the top of the floor at height 0,
      // where members are spawned.
      floor.SetPosition({0, -0.25f, 0});
      floor.AddComponent<NavFloor>(Vector3(60, 0.5f, 60));
      creature_ = &scene.CreateObject("Creature");
      creature_->SetPosition({15, 0, 0});
      scene.CreateObject("T-Pose", creature_);
      SceneObject& aim = scene.CreateObject("aim", creature_);
      aim.SetLocalPosition({0, 1.5f, 0});
      look_target_ = &scene.CreateObject("vorkshootpos", &aim);
      if (!with_game_flow) return;
      flow_ = &scene.CreateObject("GameData").AddComponent<MainScript>();
      // Set while the scene is being built, before any member is spawned, so that a member can
      // pick up this value as it comes to life.
      flow_->timeToDespawn = kFlowDespawnTime;
    });
    engine_.scenes().LoadNow(1);
  }

  void TearDown() override { EXPECT_EQ(ErrorLogLines(), std::vector<std::string>{}); }

  Scene& scene() { return engine_.scene(); }
  SceneObject& Spawn(const TemplateRef& prefab, Vector3 at = {}) {
    return scene().Spawn(*prefab, at, Quaternion::Identity());
  }

  Engine engine_{std::make_unique<MemoryStore>(), 3};
  StaffTemplates templates_ = MakeStaffTemplates();
  SceneObject* creature_ = nullptr;
  SceneObject* look_target_ = nullptr;
  MainScript* flow_ = nullptr;
};

// What one kind of staff should look like once spawned. The template is named by a pointer to
// member, not by a reference, because this table is static while each test builds its own
// StaffTemplates; tests combine the two with templates_.*kind.prefab.
struct KindCase {
  TemplateRef StaffTemplates::*prefab;
  std::string prefix;
  std::string skeleton;
  std::string otherSkeleton;
  bool gunner;
};

const KindCase kKinds[] = {
    {&StaffTemplates::DClassPrefab, "D-C", "classd_skeleton", "mtf_skeleton", false},
    {&StaffTemplates::ScientistPrefab, "sci", "classd_skeleton", "mtf_skeleton", false},
    {&StaffTemplates::vorkGuardPrefab, "vork", "mtf_skeleton", "classd_skeleton", true},
};

// Checks that every bone in kStaffBonePaths has a body, a collider and the right joint, and that
// all bodies are kinematic, so physics does not move them. The ASSERTs leave only this helper: the
// calling test carries on after a failure here.
void ExpectRagdollAtRest(SceneObject& member, const std::string& skeleton_name) {
  SceneObject* skeleton = member.FindChild(skeleton_name);
  ASSERT_NE(skeleton, nullptr);
  const std::vector<Rigidbody*> bodies = member.GetComponentsInChildren<Rigidbody>();
  // Together with the check of each path below, the matching count rules out a stray body
  // elsewhere on the member.
  EXPECT_EQ(bodies.size(), std::size(kStaffBonePaths));
  for (Rigidbody* body : bodies) EXPECT_TRUE(body->isKinematic) << body->object().name();
  for (const char* path : kStaffBonePaths) {
    SceneObject* bone = skeleton->FindChild(path);
    ASSERT_NE(bone, nullptr) << path;
    EXPECT_NE(bone->GetComponent<Rigidbody>(), nullptr) << path;
    EXPECT_NE(bone->GetComponent<Collider>(), nullptr) << path;
    CharacterJoint* joint = bone->GetComponent<CharacterJoint>();
    // A bone directly under the skeleton is the root of the ragdoll and has nothing to hang from,
    // so it must have no joint. Any other bone is tied to its parent's body, as Hips/LeftThigh is
    // to Hips.
    if (bone->parent() == skeleton) {
      EXPECT_EQ(joint, nullptr) << path;
      continue;
    }
    ASSERT_NE(joint, nullptr) << path;
    EXPECT_EQ(joint->connectedBody.get(), bone->parent()->GetComponent<Rigidbody>()) << path;
  }
}

// The hit box has to be a direct child of the member. Comparing enabled() with "is this the hit
// box" checks both directions at once: the hit box must be on, and any other collider, such as
// those on the bones, must be off.
void ExpectOnlyHitBoxColliding(SceneObject& member, const VorkScript& staff) {
  ASSERT_TRUE(staff.iiw);
  EXPECT_EQ(staff.iiw->parent(), &member);
  EXPECT_EQ(staff.iiw->tag(), "VorkEnemy");
  const BoxCollider* hit_box = staff.iiw->GetComponent<BoxCollider>();
  ASSERT_NE(hit_box, nullptr);
  for (Collider* collider : member.GetComponentsInChildren<Collider>()) {
    EXPECT_EQ(collider->enabled(), collider == hit_box) << collider->object().name();
  }
}

TEST_F(StaffSceneTest, EachKindComesToLifeReadyToWalkWithItsRagdollLaidStill) {
  Load(true);
  for (const KindCase& kind : kKinds) {
    const TemplateRef& prefab = templates_.*kind.prefab;
    SCOPED_TRACE(prefab->name());
    SceneObject& member = Spawn(prefab);
    EXPECT_EQ(member.name(), prefab->name() + "(Clone)");
    // rfind with position 0 tries only the start of the name, so this means "begins with the
    // prefix".
    EXPECT_EQ(member.name().rfind(kind.prefix, 0), 0u);
    EXPECT_EQ(member.name().find("vork") != std::string::npos, kind.gunner);

    VorkScript* staff = member.GetComponent<VorkScript>();
    ASSERT_NE(staff, nullptr);
    EXPECT_EQ(staff->playerPos2.get(), look_target_);
    EXPECT_EQ(staff->player.get(), creature_);
    PathAgent* agent = member.GetComponent<PathAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(staff->agent.get(), agent);
    EXPECT_EQ(agent->speed(), staff->speed);
    EXPECT_EQ(staff->auds.get(), member.GetComponent<AudioSource>());
    EXPECT_FALSE(staff->dead);
    EXPECT_FALSE(staff->deadChecked);
    EXPECT_EQ(staff->timeToDespawn, kFlowDespawnTime);
    EXPECT_EQ(staff->isGunner, kind.gunner);
    EXPECT_FALSE(staff->deathGrunts.empty());
    // Range checks see only the creature; its body and the walls both end a line of sight.
    EXPECT_EQ(static_cast<std::uint32_t>(staff->whatIsPlayer), kCreatureLayerMask);
    // Despite its name, the bits set in whichIgnore are the layers that a line of sight stops at,
    // not the ones it passes over.
    const auto sight = static_cast<std::uint32_t>(staff->whichIgnore);
    EXPECT_NE(sight & kCreatureLayerMask, 0u);
    EXPECT_NE(sight & (1u << kDefaultLayer), 0u);
    EXPECT_EQ(member.FindChild(kind.otherSkeleton), nullptr);
    ExpectRagdollAtRest(member, kind.skeleton);
    ExpectOnlyHitBoxColliding(member, *staff);

    ASSERT_TRUE(staff->anim);
    EXPECT_EQ(staff->anim->controller(),
              kind.gunner ? GuardAnimatorController() : StaffAnimatorController());
    ASSERT_NE(member.GetComponent<OutlineHighlight>(), nullptr);
    EXPECT_TRUE(member.GetComponent<OutlineHighlight>()->enabled());
    EXPECT_EQ(static_cast<bool>(staff->ShootPoint), kind.gunner);
    // The other kinds have no ShootPoint, so the lines below would reach through a null reference.
    if (!kind.gunner) continue;
    const Light* flash = staff->ShootPoint->GetComponent<Light>();
    ASSERT_NE(flash, nullptr);
    EXPECT_FALSE(flash->enabled());
  }
}

TEST_F(StaffSceneTest, OutlineStaysOffWhenTheGameFlowHidesTheStaff) {
  Load(true);
  // The flag must change before the spawn: the outline is checked straight afterwards, with no
  // frame stepped in between.
  flow_->ShowNpcs = false;
  SceneObject& member = Spawn(templates_.ScientistPrefab);
  EXPECT_FALSE(member.GetComponent<OutlineHighlight>()->enabled());
}

// With nothing to find in the scene, the references must stay null without an error being logged,
// which TearDown checks. The despawn time of 2 is the member's own default, as opposed to the 3
// that the game flow hands out in the other scene.
TEST_F(StaffSceneTest, WithoutCreatureOrGameFlowAMemberStillComesToLife) {
  ClearErrorLog();
  engine_.scenes().Register(1, "Empty", [](Scene& scene) { scene.CreateObject("floor"); });
  engine_.scenes().LoadNow(1);
  SceneObject& member = Spawn(templates_.vorkGuardPrefab);
  VorkScript& staff = *member.GetComponent<VorkScript>();
  EXPECT_FALSE(staff.player);
  EXPECT_FALSE(staff.playerPos2);
  EXPECT_EQ(staff.timeToDespawn, 2);
  ExpectRagdollAtRest(member, "mtf_skeleton");
}

// The whole copy is on the staff's layer, and its hit box is a trigger: it pushes nothing,
// but the bite's upward sweep over every default ray layer still finds it by its tag.
TEST_F(StaffSceneTest, TheHitBoxIsATriggerTheBiteStillFinds) {
  Load(true);
  for (const KindCase& kind : kKinds) {
    SceneObject& member = Spawn(templates_.*kind.prefab, {-5, 0, 4});
    SCOPED_TRACE(member.name());
    std::vector<SceneObject*> pending = {&member};
    // Walks the whole tree with a list of objects still to visit, so that bones at any depth are
    // checked and not just the direct children.
    while (!pending.empty()) {
      SceneObject* object = pending.back();
      pending.pop_back();
      EXPECT_EQ(object->layer(), kStaffLayer) << object->name();
      for (SceneObject* child : object->children()) pending.push_back(child);
    }
    VorkScript& staff = *member.GetComponent<VorkScript>();
    EXPECT_TRUE(staff.iiw->GetComponent<BoxCollider>()->isTrigger);
    EXPECT_EQ(staff.whichIgnore & static_cast<std::int32_t>(kStaffLayerMask), 0);
    bool found = false;
    // The sweep starts near the floor, half a unit in front of the member, and goes straight up;
    // its radius of 1.7 easily spans that gap. It may hit several colliders, so one with the right
    // tag is enough.
    for (const RaycastHit& hit : SphereCastAll(scene(), {-5, 0.3f, 4.5f}, 1.7f, Vector3::Up())) {
      found = found || hit.bodyObject().CompareTag("VorkEnemy");
    }
    EXPECT_TRUE(found);
    // Each kind is spawned at the same spot, so a member left standing would be found by the next
    // sweep and hide a missing hit box.
    scene().DestroyNow(member);
  }
}

// One that must see the creature sees it over the heads of the staff in front, not through a
// wall.
TEST_F(StaffSceneTest, StaffDoNotHideTheCreatureFromEachOther) {
  // Both rounds put the scientist at z = -10, the creature at 0 and one obstacle at -5, halfway
  // between them. Only the obstacle differs, so a different outcome can only come from what stands
  // in the way.
  for (bool wall : {false, true}) {
    SCOPED_TRACE(wall ? "a wall in between" : "a D-Class in between");
    ClearErrorLog();
    engine_.scenes().Register(1, "Line", [wall](Scene& scene) {
      SceneObject& floor = scene.CreateObject("floor");
      floor.SetPosition({0, -0.25f, 0});
      floor.AddComponent<BoxCollider>().size = {60, 0.5f, 60};
      floor.AddComponent<NavFloor>(Vector3(60, 0.5f, 60));
      SceneObject& creature = scene.CreateObject("Creature");
      scene.CreateObject("T-Pose", &creature);
      SceneObject& hide = scene.CreateObject("hide", &creature);
      hide.SetLayer(kCreatureLayer);
      hide.SetTag("VorkTesk");
      hide.AddComponent<BoxCollider>();
      hide.SetLocalPosition({0, 1, 0});
      hide.SetLocalScale({2, 2, 2});
      scene.CreateObject("vorkshootpos", &scene.CreateObject("body", &creature));
      if (!wall) return;
      SceneObject& block = scene.CreateObject("wall");
      // Three units high and centred at 1.5, the wall reaches from the floor to well above a
      // person's head, so no line between the two clears it.
      block.SetPosition({0, 1.5f, -5});
      block.AddComponent<BoxCollider>().size = {4, 3, 0.3f};
    });
    engine_.scenes().LoadNow(1);
    if (!wall) Spawn(templates_.DClassPrefab, {0, 0, -5});
    VorkScript& scientist =
        *Spawn(templates_.ScientistPrefab, {0, 0, -10}).GetComponent<VorkScript>();
    ASSERT_TRUE(scientist.dontFollowIfCantSee);
    // Sight is worked out as the scene runs, so a few frames must pass before the flag means
    // anything.
    for (int i = 0; i < 3; ++i) engine_.Frame(1.0 / 60);
    EXPECT_EQ(scientist.playerInSightRange, !wall);
  }
}

// Reaches through both pointers unchecked, so the member must have a "body" child with a skinned
// renderer. The reference is good only as long as the member exists.
const SkinnedMeshRenderer& Skin(const SceneObject& member) {
  return *member.FindChild("body")->GetComponent<SkinnedMeshRenderer>();
}

TEST_F(StaffSceneTest, AThousandCopiesShareOneControllerAndOneBody) {
  Load(true);
  constexpr int kCopies = 1000;
  const std::size_t before = scene().object_count();
  std::set<const void*> controllers;
  std::set<const void*> meshes;
  std::set<const void*> jumpsuits;
  for (int i = 0; i < kCopies; ++i) {
    SceneObject& member = Spawn(templates_.DClassPrefab,
                                {static_cast<float>(i % 40) - 20, 0, static_cast<float>(i / 40)});
    const SkinnedMeshRenderer& skin = Skin(member);
    // The sets collect addresses, so anything shared leaves a single entry. All the copies stay
    // alive during the loop, so two separate objects cannot appear as one by reusing an address.
    controllers.insert(member.GetComponent<VorkScript>()->anim->controller().get());
    meshes.insert(skin.mesh().get());
    jumpsuits.insert(skin.MaterialFor(0).get());
  }
  EXPECT_EQ(controllers.size(), 1u);
  EXPECT_EQ(meshes.size(), 1u);
  EXPECT_EQ(jumpsuits.size(), 1u);
  // Whole-number division drops the remainder: 16,999 new objects still count as 16 per copy, and
  // 17,000 would fail.
  const std::size_t per_copy = (scene().object_count() - before) / kCopies;
  EXPECT_LE(per_copy, 16u) << "objects per staff member";
}

TEST_F(StaffSceneTest, KindsWearDifferentClothes) {
  Load(true);
  const SkinnedMeshRenderer& d_class = Skin(Spawn(templates_.DClassPrefab));
  const SkinnedMeshRenderer& scientist = Skin(Spawn(templates_.ScientistPrefab));
  const SkinnedMeshRenderer& guard = Skin(Spawn(templates_.vorkGuardPrefab));
  const Color jumpsuit = d_class.MaterialFor(0)->color;
  const Color coat = scientist.MaterialFor(0)->color;
  const Color armour = guard.MaterialFor(0)->color;
  EXPECT_NE(jumpsuit, coat);
  EXPECT_NE(jumpsuit, armour);
  EXPECT_NE(coat, armour);
  // The coat and the guard's kit are parts of their meshes.
  EXPECT_GT(scientist.mesh()->vertex_count(), d_class.mesh()->vertex_count());
  EXPECT_GT(guard.mesh()->vertex_count(), d_class.mesh()->vertex_count());
  for (const SkinnedMeshRenderer* skin : {&d_class, &scientist, &guard}) {
    EXPECT_EQ(skin->bones.size(), std::size(kStaffBonePaths));
    // The skin data needs one entry for each vertex, or the two lists would not line up.
    EXPECT_EQ(skin->mesh()->skin.size(), skin->mesh()->vertex_count());
  }
}

// No frame is stepped, so these are the bounds straight after spawning. The feet must be at floor
// level and the head between 1.7 and 2.1; the position away from the origin shows that the bounds
// follow the member.
TEST_F(StaffSceneTest, BodyIsDrawnWhereTheMemberStandsAtAPersonsHeight) {
  Load(true);
  const Vector3 at(5, 0, 3);
  for (const KindCase& kind : kKinds) {
    const Bounds drawn = Skin(Spawn(templates_.*kind.prefab, at)).bounds();
    SCOPED_TRACE(kind.prefix);
    EXPECT_NEAR(drawn.min.y, 0, 0.05f);
    EXPECT_GT(drawn.max.y, 1.7f);
    EXPECT_LT(drawn.max.y, 2.1f);
    EXPECT_NEAR(drawn.center().x, at.x, 0.1f);
    EXPECT_NEAR(drawn.center().z, at.z, 0.15f);
  }
}

// A body frozen after death has its skeleton switched off; the body must stay where it fell.
TEST_F(StaffSceneTest, BodyStaysInViewWhenTheSkeletonIsSwitchedOff) {
  Load(true);
  for (const KindCase& kind : kKinds) {
    SceneObject& member = Spawn(templates_.*kind.prefab);
    // An object is inactive in the hierarchy when any of its parents is, so this passes only while
    // "body" hangs beside the skeleton and not beneath it.
    member.FindChild(kind.skeleton)->SetActive(false);
    EXPECT_TRUE(member.FindChild("body")->ActiveInHierarchy()) << member.name();
  }
}

// The member's own step tells its animator to walk while its agent has a path.
TEST_F(StaffSceneTest, AnimatorWalksWhileTheAgentHasAPathAndPunchesOnTheTrigger) {
  Load(false);
  SceneObject& member = Spawn(templates_.DClassPrefab, {-10, 0, 5});
  Animator& anim = *member.GetComponent<VorkScript>()->anim;
  PathAgent& agent = *member.GetComponent<PathAgent>();
  SceneObject& thigh = *member.FindChild("classd_skeleton/Hips/LeftThigh");
  auto step = [this](int frames) {
    for (int i = 0; i < frames; ++i) engine_.Frame(1.0 / 60);
  };
  // Lets the animator settle in Idle, since the thigh's rotation is taken next as the standing
  // pose that strides are measured from.
  step(2);
  EXPECT_TRUE(anim.IsInState("Idle"));
  const Quaternion standing = thigh.localRotation();
  ASSERT_TRUE(agent.SetDestination({-4, 0, 5}));
  float widest_stride = 0;  // (degrees) of the thigh from standing
  for (int frame = 0; frame < 60; ++frame) {
    step(1);
    // The largest angle is kept because a swinging leg passes back through its standing pose,
    // where a single reading could be close to zero.
    widest_stride = std::max(widest_stride, Quaternion::Angle(standing, thigh.localRotation()));
  }
  EXPECT_TRUE(anim.GetBool("Walking"));
  EXPECT_TRUE(anim.IsInState("Walk"));
  EXPECT_GT(widest_stride, 15);
  anim.SetTrigger("Attack");
  step(2);
  EXPECT_TRUE(anim.IsInState("Attack"));
  // The walk is 6 units long, and by the end of this step about 4 s have passed since it began (60
  // + 2 + 180 frames at 60 a second). A member slower than about 1.5 units a second would still be
  // on its way and fail the checks below.
  step(180);  // arrives: no path, no walking
  EXPECT_FALSE(agent.hasPath());
  EXPECT_FALSE(anim.GetBool("Walking"));
  EXPECT_TRUE(anim.IsInState("Idle"));
}

}  // namespace
}  // namespace vork
