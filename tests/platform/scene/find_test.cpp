// Finding objects by name.

#include <gtest/gtest.h>

#include "test_scene.h"

namespace vork::test {
namespace {

// Pins down which object a name leads to. Find and FindAny both go by creation order among
// namesakes, but Find passes over objects that are inactive themselves or through a parent. The
// tests rename, move, hide and destroy objects between lookups to show that the order holds, and
// then check the listing of live objects and the lookup of children by path.
class FindTest : public SceneTest {};

TEST_F(FindTest, FindReturnsTheFirstActiveNamesakeInCreationOrder) {
  SceneObject& hidden = scene().CreateObject("Door");
  SceneObject& under_hidden_parent_root = scene().CreateObject("Wing");
  SceneObject& under_hidden_parent = scene().CreateObject("Door", &under_hidden_parent_root);
  SceneObject& visible = scene().CreateObject("Door");
  SceneObject& later = scene().CreateObject("Door");
  hidden.SetActive(false);
  under_hidden_parent_root.SetActive(false);

  struct Case {
    const char* name;
    // Changes add up: each case starts from the state the one before it left, so the order of the
    // table matters.
    std::function<void()> change;
    SceneObject* found;
    SceneObject* found_any;
  };
  const Case cases[] = {
      {"inactive ones skipped", [] {}, &visible, &hidden},
      {"parent active again", [&] { under_hidden_parent_root.SetActive(true); },
       &under_hidden_parent, &hidden},
      {"first active again", [&] { hidden.SetActive(true); }, &hidden, &hidden},
      {"first destroyed", [&] { scene().DestroyNow(hidden); }, &under_hidden_parent,
       &under_hidden_parent},
      {"moved under an inactive parent",
       [&] {
         // With Wing inactive, both Doors beneath it are hidden from Find, which leaves the last
         // one made. FindAny still gives the older Door under Wing, since a move does not change
         // creation order.
         under_hidden_parent_root.SetActive(false);
         visible.SetParent(&under_hidden_parent_root);
       },
       &later, &under_hidden_parent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    EXPECT_EQ(scene().Find("Door"), c.found);
    EXPECT_EQ(scene().FindAny("Door"), c.found_any);
  }
  EXPECT_EQ(scene().Find("Nothing"), nullptr);
  EXPECT_EQ(scene().FindAny("Nothing"), nullptr);
}

TEST_F(FindTest, RenamedObjectsKeepTheirCreationPlaceAmongNamesakes) {
  SceneObject& first = scene().CreateObject("Guard");
  SceneObject& second = scene().CreateObject("Cook");
  SceneObject& third = scene().CreateObject("Guard");
  second.SetName("Guard");  // made before third, so found before it
  first.SetName("Chief");
  EXPECT_EQ(scene().Find("Guard"), &second);
  EXPECT_EQ(scene().Find("Cook"), nullptr);
  EXPECT_EQ(scene().Find("Chief"), &first);
  // Taking the old name back restores the first place; the object does not queue behind the
  // current Guards.
  first.SetName("Guard");
  EXPECT_EQ(scene().Find("Guard"), &first);
  second.SetActive(false);
  first.SetActive(false);
  EXPECT_EQ(scene().Find("Guard"), &third);
  EXPECT_EQ(scene().FindAny("Guard"), &first);
}

TEST_F(FindTest, DestroyedObjectsAreNotFound) {
  SceneObject& first = scene().CreateObject("Crate");
  SceneObject& second = scene().CreateObject("Crate");
  scene().Destroy(first);
  EXPECT_EQ(scene().Find("Crate"), &first);  // until the end of the frame
  Step(1);
  EXPECT_EQ(scene().Find("Crate"), &second);
  scene().DestroyNow(second);
  EXPECT_EQ(scene().Find("Crate"), nullptr);
  EXPECT_EQ(scene().FindAny("Crate"), nullptr);
  EXPECT_TRUE(scene().Objects().empty());
  // A new namesake is found.
  SceneObject& third = scene().CreateObject("Crate");
  // A frame runs first, so that clearing up after the destroyed namesakes would show if it took
  // the new object along.
  Step(1);
  EXPECT_EQ(scene().Find("Crate"), &third);
}

TEST_F(FindTest, ObjectsListsLiveObjectsInCreationOrder) {
  SceneObject& a = scene().CreateObject("A");
  SceneObject& b = scene().CreateObject("B", &a);
  SceneObject& c = scene().CreateObject("C");
  c.SetActive(false);
  // The list follows creation, not the tree, and includes the inactive C. The outer parentheses
  // keep the macro from splitting its argument at the commas in the braces.
  EXPECT_EQ(scene().Objects(), (std::vector<SceneObject*>{&a, &b, &c}));
  EXPECT_EQ(scene().object_count(), 3u);
  scene().DestroyNow(b);
  EXPECT_EQ(scene().Objects(), (std::vector<SceneObject*>{&a, &c}));
  EXPECT_EQ(scene().object_count(), 2u);
}

TEST_F(FindTest, FindChildByNameAndPath) {
  SceneObject& root = scene().CreateObject("Root");
  SceneObject& arm = scene().CreateObject("Arm", &root);
  SceneObject& hand = scene().CreateObject("Hand", &arm);
  arm.SetActive(false);  // FindChild sees inactive children too
  EXPECT_EQ(root.FindChild("Arm"), &arm);
  EXPECT_EQ(root.FindChild("Arm/Hand"), &hand);
  // A plain name matches direct children only; Hand is a grandchild and needs its path.
  EXPECT_EQ(root.FindChild("Hand"), nullptr);
  EXPECT_EQ(root.FindChild("Arm/Foot"), nullptr);
  EXPECT_EQ(root.FindChild(""), nullptr);
  EXPECT_EQ(root.child(0), &arm);
  // An index past the last child gives null, so callers can probe without checking the count.
  EXPECT_EQ(root.child(1), nullptr);
}

}  // namespace
}  // namespace vork::test
