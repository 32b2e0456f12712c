// World and local transforms through the hierarchy.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "test_scene.h"

namespace vork::test {
namespace {

// Checks how an object's position, rotation and scale in the world follow from its own local
// values and those of its parents. The tests write one side, world or local, and read the other,
// with expected numbers worked out by hand. Several use a parent that is moved, turned and scaled
// at once, so a step left out or done in the wrong order gives a wrong number. Steps within a test
// build on the state the earlier ones left. Refused calls are counted in the error log, which the
// fixture clears before each test.
constexpr float kDegrees = 3.14159265358979f / 180;

// Compares plain numbers and does not wrap angles, so 359.9999 against 0 fails. Angles read back
// in degrees are compared with a looser 1e-3, passed by the caller.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
  EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

// q and -q are the same rotation.
void ExpectSameRotation(Quaternion actual, Quaternion expected) {
  EXPECT_LT(Quaternion::Angle(actual, expected), 0.01f);
}

class TransformTest : public SceneTest {
 protected:
  // At (10, 0, 0), turned 90° about up, scaled 2.
  SceneObject& MakeParent() {
    SceneObject& parent = scene().CreateObject("Parent");
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    return parent;
  }
};

TEST_F(TransformTest, ChildOfARotatedScaledParent) {
  SceneObject& parent = MakeParent();
  SceneObject& child = scene().CreateObject("Child", &parent);
  child.SetLocalPosition({1, 0, 0});
  child.SetLocalEulerAngles({0, 30, 0});

  // Yaw 90° turns right into back: (2, 0, 0) becomes (0, 0, −2).
  ExpectNear(child.position(), {10, 0, -2});
  // Both turns are about the up axis, so they simply add: 90 + 30 = 120.
  ExpectNear(child.eulerAngles(), {0, 120, 0}, 1e-3f);
  ExpectNear(child.forward(), {std::sin(120 * kDegrees), 0, std::cos(120 * kDegrees)});
  ExpectNear(child.lossyScale(), {2, 2, 2});
  ExpectNear(child.localPosition(), {1, 0, 0});
  ExpectNear(child.localEulerAngles(), {0, 30, 0}, 1e-3f);

  // The parent's rotation applies after the child's own: a pitched child of a turned parent
  // looks down along the parent's forward.
  SceneObject& tipped = scene().CreateObject("Tipped", &parent);
  tipped.SetLocalEulerAngles({30, 0, 0});
  // Pitch alone gives (0, −sin 30°, cos 30°); the parent's yaw of 90° then turns the z part into
  // x. In the opposite order the tilt would be about the world's right axis instead.
  ExpectNear(tipped.forward(), {std::cos(30 * kDegrees), -std::sin(30 * kDegrees), 0});
  ExpectNear(tipped.eulerAngles(), {30, 90, 0}, 1e-3f);
  ExpectNear(tipped.right(), {0, 0, -1});

  // Setting world values writes the matching local ones.
  child.SetPosition({10, 4, 6});
  // The offset from the parent is (0, 4, 6). Undoing the yaw of 90° gives (−6, 4, 0), and dividing
  // by the scale of 2 gives (−3, 2, 0).
  ExpectNear(child.localPosition(), {-3, 2, 0});
  child.SetEulerAngles({0, 180, 0});
  ExpectNear(child.localEulerAngles(), {0, 90, 0}, 1e-3f);

  // Moving the parent carries the child.
  parent.SetPosition({0, 0, 0});
  // The local (−3, 2, 0) is untouched by the parent's move, so the child lands at its old offset
  // of (0, 4, 6) from the new origin.
  ExpectNear(child.position(), {0, 4, 6});

  // Grandchild: points and directions round-trip.
  SceneObject& grandchild = scene().CreateObject("Grandchild", &child);
  grandchild.SetLocalPosition({0, 0, 1});
  // A local position is a point in the parent's space, so TransformPoint of the parent must agree
  // with it through two levels of hierarchy.
  ExpectNear(grandchild.position(), child.TransformPoint({0, 0, 1}));
  const Vector3 world{3, -1, 2};
  ExpectNear(child.TransformPoint(child.InverseTransformPoint(world)), world);
  ExpectNear(child.InverseTransformDirection(child.TransformDirection({0, 0, 1})), {0, 0, 1});
}

TEST_F(TransformTest, SetParentKeepsTheWorldPlaceUnlessAskedNotTo) {
  SceneObject& parent = MakeParent();
  SceneObject& object = scene().CreateObject("Object");
  object.SetPosition({3, 4, 5});
  object.SetEulerAngles({0, 45, 0});
  const Quaternion world_rotation = object.rotation();

  // Keeping the world place means rewriting the local values: scale 1 / 2 = 0.5, and yaw 45 − 90 =
  // −45, which reads back as 315.
  object.SetParent(&parent);
  EXPECT_EQ(object.parent(), &parent);
  EXPECT_EQ(parent.children().back(), &object);
  ExpectNear(object.position(), {3, 4, 5});
  ExpectSameRotation(object.rotation(), world_rotation);
  ExpectNear(object.lossyScale(), {1, 1, 1});
  ExpectNear(object.localScale(), {0.5f, 0.5f, 0.5f});
  ExpectNear(object.localEulerAngles(), {0, 315, 0}, 1e-3f);

  object.SetParent(nullptr);
  EXPECT_EQ(object.parent(), nullptr);
  EXPECT_TRUE(parent.children().empty());
  ExpectNear(object.position(), {3, 4, 5});
  ExpectNear(object.localScale(), {1, 1, 1});
  ExpectSameRotation(object.rotation(), world_rotation);

  // Without keeping the world place the local values stay and the world ones move.
  object.SetParent(&parent, false);
  // Now the parent's transform comes on top: (3, 4, 5) is scaled to (6, 8, 10), turned to (10, 8,
  // −6) and moved to (20, 8, −6).
  ExpectNear(object.localPosition(), {3, 4, 5});
  ExpectNear(object.position(), parent.TransformPoint({3, 4, 5}));
  ExpectNear(object.lossyScale(), {2, 2, 2});
}

TEST_F(TransformTest, SetParentRefusesALoop) {
  SceneObject& root = scene().CreateObject("Root");
  SceneObject& child = scene().CreateObject("Child", &root);
  // The child already hangs below the root, so this would close a circle. The call leaves the
  // parent as it was and logs one line; the count below is 2 because the log is not cleared in
  // between.
  root.SetParent(&child);
  EXPECT_EQ(root.parent(), nullptr);
  EXPECT_EQ(ErrorLogLines().size(), 1u);
  root.SetParent(&root);
  EXPECT_EQ(root.parent(), nullptr);
  EXPECT_EQ(ErrorLogLines().size(), 2u);
}

TEST_F(TransformTest, EulerAnglesApplyRollThenPitchThenYaw) {
  SceneObject& object = scene().CreateObject("Object");
  object.SetEulerAngles({30, 60, 90});
  // In a quaternion product the rightmost factor acts first, so this reads roll, pitch, yaw from
  // right to left.
  const Quaternion expected = Quaternion::AngleAxis(60, Vector3::Up()) *
                              Quaternion::AngleAxis(30, Vector3::Right()) *
                              Quaternion::AngleAxis(90, Vector3::Forward());
  ExpectSameRotation(object.rotation(), expected);
  // Positive pitch tips forward down; yaw then turns it.
  ExpectNear(object.forward(),
             {std::sin(60 * kDegrees) * std::cos(30 * kDegrees), -std::sin(30 * kDegrees),
              std::cos(60 * kDegrees) * std::cos(30 * kDegrees)});
  // Roll 90° first turns up into left; pitch keeps it; yaw 60° turns it.
  ExpectNear(object.up(), {-std::cos(60 * kDegrees), 0, std::sin(60 * kDegrees)});
  ExpectNear(object.eulerAngles(), {30, 60, 90}, 1e-3f);

  struct Case {
    Vector3 set, read;
  };
  // Angles may be set outside one turn but read back within it: −90 + 360 = 270 and 450 − 360 =
  // 90.
  for (const Case& c : {Case{{0, -90, 0}, {0, 270, 0}}, Case{{0, 450, 0}, {0, 90, 0}},
                        Case{{-30, 0, 0}, {330, 0, 0}}, Case{{10, 20, -30}, {10, 20, 330}}}) {
    object.SetEulerAngles(c.set);
    ExpectNear(object.eulerAngles(), c.read, 1e-3f);
    // The comparison above would let −0.0005 pass for 0, so the half-open range is checked on its
    // own.
    for (float angle : {object.eulerAngles().x, object.eulerAngles().y, object.eulerAngles().z}) {
      EXPECT_GE(angle, 0.0f);
      EXPECT_LT(angle, 360.0f);
    }
  }
}

TEST_F(TransformTest, NonFiniteValuesAreRefusedWithOneLogLine) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  SceneObject& parent = MakeParent();
  SceneObject& object = scene().CreateObject("Crate", &parent);
  object.SetLocalPosition({1, 2, 3});

  struct Case {
    const char* name;
    std::function<void()> set;
  };
  // World and local setters are both covered, since under this parent a world position has to be
  // converted before it is stored.
  const Case cases[] = {
      {"SetPosition NaN",
       [&] {
         object.SetPosition({nan, 0, 0});
       }},
      {"SetPosition infinity",
       [&] {
         object.SetPosition({0, inf, 0});
       }},
      {"SetLocalPosition NaN",
       [&] {
         object.SetLocalPosition({0, 0, nan});
       }},
      {"SetPositionAndRotation",
       [&] {
         object.SetPositionAndRotation({inf, 0, 0}, {});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearErrorLog();
    c.set();
    // Stops the test here on a wrong count, because the next line reads entry 0.
    ASSERT_EQ(ErrorLogLines().size(), 1u);
    EXPECT_NE(ErrorLogLines()[0].find("Crate"), std::string::npos) << ErrorLogLines()[0];
    // Exact equality on purpose: a refused call must leave the stored value alone, not write back
    // a nearly equal one.
    EXPECT_EQ(object.localPosition(), (Vector3{1, 2, 3}));
  }

  ClearErrorLog();
  const Quaternion rotation = object.localRotation();
  object.SetLocalScale({nan, 1, 1});
  object.SetRotation({nan, 0, 0, 1});
  object.SetLocalRotation({0, inf, 0, 1});
  // One line for each of the three refused calls above.
  EXPECT_EQ(ErrorLogLines().size(), 3u);
  EXPECT_EQ(object.localScale(), Vector3::One());
  ExpectSameRotation(object.localRotation(), rotation);
}

TEST_F(TransformTest, SpawnPlacesTheCopyInWorldSpace) {
  SceneObject& parent = MakeParent();
  TemplateRef crate = Template::Make("Crate", [](SceneObject& root) {
    root.scene().CreateObject("Lid", &root).SetLocalPosition({0, 1, 0});
  });
  const Quaternion rotation = Quaternion::Euler(0, 30, 0);
  SceneObject& copy = scene().Spawn(*crate, {1, 2, 3}, rotation, &parent);
  EXPECT_EQ(copy.name(), "Crate(Clone)");
  EXPECT_EQ(copy.parent(), &parent);
  // The position and rotation given to Spawn are world values: the copy is at (1, 2, 3) although
  // its parent stands at (10, 0, 0) with scale 2.
  ExpectNear(copy.position(), {1, 2, 3});
  ExpectSameRotation(copy.rotation(), rotation);
  // Going through the copy's own transform takes in whatever scale it has under the parent.
  ExpectNear(copy.FindChild("Lid")->position(), copy.TransformPoint({0, 1, 0}));
}

}  // namespace
}  // namespace vork::test
