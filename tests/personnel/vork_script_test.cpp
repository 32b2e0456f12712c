/*
 * Checks what a VorkScript member does to its bodies and colliders on coming to life, and how the
 * ragdoll switches flip them later. The fixture loads a scene holding one creature, then spawns a
 * member built from a template, so each test starts with the spawn-time setup already done. Tests
 * act on the script and read the result off the member's named children. An error line logged
 * during a test fails it at teardown.
 */
#include "personnel/vork_script.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"

namespace vork {
namespace {

// A bare member: a simulated limb with a collider, a hit box, and an inactive branch that the
// ragdoll switches must leave alone.
TemplateRef BareMember() {
  return Template::Make("D-Class", [](SceneObject& root) {
    Scene& scene = root.scene();
    SceneObject& limb = scene.CreateObject("limb", &root);
    limb.AddComponent<Rigidbody>();
    limb.AddComponent<SphereCollider>();
    SceneObject& hidden = scene.CreateObject("hidden", &root);
    hidden.AddComponent<Rigidbody>();
    hidden.SetActive(false);
    SceneObject& hit_box = scene.CreateObject("iiw", &root);
    hit_box.AddComponent<BoxCollider>();
    root.AddComponent<VorkScript>().iiw = &hit_box;
  });
}

class VorkScriptTest : public ::testing::Test {
 protected:
  VorkScriptTest() {
    // The log is shared by the whole process, so lines left by an earlier test would fail this one
    // in TearDown.
    ClearErrorLog();
    engine_.scenes().Register(1, "Test", [](Scene& scene) {
      SceneObject& creature = scene.CreateObject("Creature");
      scene.CreateObject("T-Pose", &creature);
      // Inactive objects are not found: the member must take the active look target.
      scene.CreateObject("vorkshootpos").SetActive(false);
      scene.CreateObject("vorkshootpos", &creature);
    });
    // The scene must be loaded before the spawn: the member looks up the creature as it comes to
    // life, without waiting for a frame.
    engine_.scenes().LoadNow(1);
    member_ = &engine_.scene().Spawn(*BareMember(), {}, Quaternion::Identity());
    staff_ = member_->GetComponent<VorkScript>();
  }

  void TearDown() override { EXPECT_EQ(ErrorLogLines(), std::vector<std::string>{}); }

  // Neither lookup is checked, so the name must be that of a child with a Rigidbody; inactive
  // children are found too.
  Rigidbody& Body(const char* name) { return *member_->FindChild(name)->GetComponent<Rigidbody>(); }

  Engine engine_;
  SceneObject* member_ = nullptr;
  VorkScript* staff_ = nullptr;
};

TEST_F(VorkScriptTest, ComingToLifeLaysTheBodyStillAndKeepsOnlyTheHitBox) {
  EXPECT_TRUE(Body("limb").isKinematic);
  EXPECT_TRUE(Body("limb").continuousCollision);
  EXPECT_FALSE(member_->FindChild("limb")->GetComponent<SphereCollider>()->enabled());
  EXPECT_TRUE(staff_->iiw->GetComponent<BoxCollider>()->enabled());
  EXPECT_FALSE(Body("hidden").isKinematic);
  SceneObject* creature = engine_.scene().Find("Creature");
  EXPECT_EQ(staff_->player.get(), creature);
  EXPECT_EQ(staff_->playerPos2.get(), creature->FindChild("vorkshootpos"));
  EXPECT_FALSE(staff_->agent);
}

TEST_F(VorkScriptTest, RagdollSwitchesReachEveryActiveBodyAndCollider) {
  staff_->SetRigidBodyState(false);
  staff_->SetColliderState(true);
  EXPECT_FALSE(Body("limb").isKinematic);
  EXPECT_TRUE(member_->FindChild("limb")->GetComponent<SphereCollider>()->enabled());
  // The hit box was already on after the spawn, so only switching it off below shows that the
  // switch reaches it.
  EXPECT_TRUE(staff_->iiw->GetComponent<BoxCollider>()->enabled());

  staff_->SetRigidBodyState(true);
  staff_->SetColliderState(false);
  EXPECT_TRUE(Body("limb").isKinematic);
  EXPECT_FALSE(staff_->iiw->GetComponent<BoxCollider>()->enabled());
  // A body starts non-kinematic, so it is the call with true that shows the inactive branch is
  // skipped.
  EXPECT_FALSE(Body("hidden").isKinematic);
}

TEST_F(VorkScriptTest, ALimpBodyIsThrownWithinTheForceLimit) {
  staff_->SetRigidBodyState(false);
  // Slightly more than the 0.02 s step, so that rounding cannot leave the frame without one.
  engine_.Frame(0.021);  // one fixed step carries the push
  const Vector3 velocity = Body("limb").velocity();
  EXPECT_GT(velocity.Length(), 0.1f);
  // 500 N for 0.02 s on 1 kg, plus a step of gravity.
  EXPECT_LE(std::abs(velocity.x), 10.01f);
  EXPECT_LE(std::abs(velocity.z), 10.01f);
}

}  // namespace
}  // namespace vork
