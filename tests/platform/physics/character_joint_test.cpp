// Ragdoll joints: they hold bodies together, leave the simulation with their bodies, and are
// taken out before either body whatever is destroyed first.

#include "physics_fixture.h"

namespace vork::physics_test {
namespace {

// Adds bone chains to the physics fixture. A chain is built so that the bottom of one bone and the
// top of the next are the same point, and the distance between Top(i) and Bottom(i - 1) therefore
// measures how far a joint has been pulled apart.
class PhysicsJointTest : public PhysicsTest {
 protected:
  /// A root with a chain of `count` capsule bones hanging below each other, each joined to the
  /// one above; the first bone is joined to the world when `pinned`.
  SceneObject& Chain(const std::string& name, Vector3 top, int count, bool pinned) {
    SceneObject& root = Object(name, top);
    SceneObject* parent = &root;
    Rigidbody* above = nullptr;
    for (int i = 0; i < count; ++i) {
      SceneObject& bone = Object(name + "Bone" + std::to_string(i), {0, 0, 0}, 0, parent);
      // Relative to the bone above, so the offsets add up: bone 3 starts 1.8 below the root.
      bone.SetLocalPosition({0, i == 0 ? 0.0f : -0.6f, 0});
      CapsuleCollider& capsule = bone.AddComponent<CapsuleCollider>();
      capsule.radius = 0.1f;
      capsule.height = 0.5f;
      // The capsule spans y from -0.05 to -0.55, which leaves 0.1 between neighbours along the
      // chain so that they do not start out overlapping.
      capsule.center = {0, -0.3f, 0};
      Rigidbody& body = bone.AddComponent<Rigidbody>();
      // An unpinned chain has no joint on its first bone, so `count` bones make count - 1 joints;
      // a pinned one makes `count`.
      if (above || pinned) {
        CharacterJoint& joint = bone.AddComponent<CharacterJoint>();
        // Null for the first pinned bone, which ties it to the world.
        joint.connectedBody = above;
        joint.anchor = {0, 0, 0};
      }
      above = &body;
      parent = &bone;
    }
    return root;
  }
  /// World position of bone i's top, where it hangs from the bone above.
  Vector3 Top(const std::string& name, int i) {
    return scene().FindAny(name + "Bone" + std::to_string(i))->position();
  }
  /// World position of bone i's bottom end.
  Vector3 Bottom(const std::string& name, int i) {
    return scene().FindAny(name + "Bone" + std::to_string(i))->TransformPoint({0, -0.6f, 0});
  }
};

TEST_F(PhysicsJointTest, ChainHangsTogether) {
  Chain("Rope", {0, 5, 0}, 4, true);
  EXPECT_EQ(physics().stats().connected_joints, 4);
  scene().FindAny("RopeBone3")->GetComponent<Rigidbody>()->AddForce({2000, 0, 0});
  Frames(150);
  EXPECT_NEAR(Vector3::Distance(Top("Rope", 0), {0, 5, 0}), 0, 0.05f);
  for (int i = 1; i < 4; ++i) {
    EXPECT_NEAR(Vector3::Distance(Top("Rope", i), Bottom("Rope", i - 1)), 0, 0.05f) << i;
  }
  // Hanging straight, bone 3 would be 1.8 lower; 1 leaves room for swinging after the push.
  EXPECT_LT(Top("Rope", 3).y, 5 - 1.0f);  // it hangs down
}

TEST_F(PhysicsJointTest, FrozenRagdollLeavesTheSimulationWithItsJoints) {
  SceneObject& body = Chain("Staff", {0, 2, 0}, 5, false);
  // Bodies and colliders are switched together, and the joints are left alone: they have to follow
  // their bodies out and back in.
  auto set_frozen = [&](bool frozen) {
    for (Rigidbody* rb : body.GetComponentsInChildren<Rigidbody>()) rb->isKinematic = frozen;
    for (Collider* c : body.GetComponentsInChildren<Collider>()) c->SetEnabled(!frozen);
  };
  set_frozen(true);
  Frames(1);
  EXPECT_EQ(physics().stats().simulated_bodies, 0);
  EXPECT_EQ(physics().stats().connected_joints, 0);
  set_frozen(false);
  Frames(1);
  EXPECT_EQ(physics().stats().simulated_bodies, 5);
  EXPECT_EQ(physics().stats().connected_joints, 4);
  Frames(30);
  for (int i = 1; i < 5; ++i) {
    EXPECT_NEAR(Vector3::Distance(Top("Staff", i), Bottom("Staff", i - 1)), 0, 0.05f) << i;
  }
}

enum class Order {
  kBoneWithJointFirst,
  kConnectedBodyFirst,
  kJointFirst,
  kWholeRagdoll,
  kSceneTeardown,
  kDuringContacts,
};

class PhysicsJointDestructionTest : public PhysicsJointTest,
                                    public ::testing::WithParamInterface<Order> {};

// Bones 0 to 3 are linked by three joints, 1-0, 2-1 and 3-2. The cases take apart the middle one,
// between `upper` (bone 1) and `lower` (bone 2), and the frames stepped afterwards would run into
// anything left dangling.
TEST_P(PhysicsJointDestructionTest, IsSafeInAnyOrder) {
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  SceneObject& ragdoll = Chain("Doll", {0, 3, 0}, 4, false);
  Frames(10);
  ASSERT_EQ(physics().stats().connected_joints, 3);
  SceneObject& upper = *scene().FindAny("DollBone1");
  SceneObject& lower = *scene().FindAny("DollBone2");
  switch (GetParam()) {
    case Order::kBoneWithJointFirst:
      scene().DestroyNow(*lower.GetComponent<Rigidbody>());  // its joint and the one below go
      Frames(3);
      // Joints 2-1 and 3-2 both used the destroyed body, so just 1-0 remains.
      EXPECT_EQ(physics().stats().connected_joints, 1);
      scene().DestroyNow(*upper.GetComponent<Rigidbody>());
      break;
    case Order::kConnectedBodyFirst:
      scene().DestroyNow(*upper.GetComponent<Rigidbody>());
      Frames(3);
      EXPECT_EQ(physics().stats().connected_joints, 1);  // DollBone3 to DollBone2 is left
      // This joint's connected body is already gone, and the component must still be removable.
      scene().DestroyNow(*lower.GetComponent<CharacterJoint>());
      scene().DestroyNow(*lower.GetComponent<Rigidbody>());
      break;
    case Order::kJointFirst:
      scene().DestroyNow(*lower.GetComponent<CharacterJoint>());
      Frames(3);
      EXPECT_EQ(physics().stats().connected_joints, 2);
      // Destroys the whole object, and with it bone 3, its child.
      scene().DestroyNow(lower);
      break;
    case Order::kWholeRagdoll:
      scene().DestroyNow(ragdoll);
      break;
    case Order::kSceneTeardown:
      engine_.scenes().Register(1, "Other", [](Scene&) {});
      engine_.scenes().LoadNow(1);  // the physics world goes before the objects
      Frames(3);
      // `ragdoll`, `upper` and `lower` belonged to the scene just replaced, so the common checks
      // are skipped.
      return;
    case Order::kDuringContacts: {
      ContactLog& log = lower.AddComponent<ContactLog>();
      log.on_collision = [](ContactLog& self, const Collision&) {
        // The parent of bone 2 is bone 1, so this destroys the reporting bone from within its own
        // contact callback. The check keeps a further contact from doing it twice.
        if (!self.IsDestroyed()) self.scene().DestroyNow(*self.object().parent());
      };
      // The chain ends about 0.6 above the floor; the push brings on the contact.
      lower.GetComponent<Rigidbody>()->AddForce({0, -20000, 0});
      break;
    }
  }
  Frames(60);
  EXPECT_TRUE(physics().stats().connected_joints <= 3);
  if (GetParam() == Order::kWholeRagdoll) {
    EXPECT_EQ(physics().stats().joints, 0);
    // The floor box is still there, so it does not count among the bodies.
    EXPECT_EQ(physics().stats().bodies, 0);
  }
}

// The values are listed by hand: a new Order is not run until it is added here.
INSTANTIATE_TEST_SUITE_P(Orders, PhysicsJointDestructionTest,
                         ::testing::Values(Order::kBoneWithJointFirst, Order::kConnectedBodyFirst,
                                           Order::kJointFirst, Order::kWholeRagdoll,
                                           Order::kSceneTeardown, Order::kDuringContacts));

}  // namespace
}  // namespace vork::physics_test
