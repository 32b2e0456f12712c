// Which control a pointer reaches, and how drags and presses follow their pointer.

#include <gtest/gtest.h>

#include "platform/ui/ui_test_scene.h"

namespace vork::ui_test {
namespace {

using Strings = std::vector<std::string>;

// Feeds touches, mouse states and taps to the event system, then checks which control received
// them and in what form. PointerRecorder keeps the events its object gets as text, which Of()
// returns by kind, while buttons count their presses in a local integer. Input is fed first and a
// Step() follows before the results are read. Hovering goes by where the pointer is now, whereas
// drags and the release stay with the control that was pressed.
class EventSystemTest : public UiTest {
 protected:
  // The recorder shares its object with an image, which gives the pointer something to hit. With
  // no parent given, the image is placed as MakeImage does by default.
  PointerRecorder& MakeRecorder(const std::string& name, UiBox box, SceneObject* parent = nullptr) {
    return MakeImage(name, box, parent).object().AddComponent<PointerRecorder>();
  }
};

TEST_F(EventSystemTest, TheTopmostControlUnderThePointerGetsIt) {
  struct Case {
    const char* name;
    int lower_canvas_order;  // the canvas of "Lower"; "Upper" sits on the fixture's canvas (0)
    bool upper_is_target;
    bool upper_active;
    const char* expected;
  };
  const Case cases[] = {
      {"later sibling on top", 0, true, true, "Upper"},
      {"higher sorting order wins over hierarchy", 1, true, true, "Lower"},
      {"lower sorting order loses", -1, true, true, "Upper"},
      {"not a raycast target lets it through", 0, false, true, "Lower"},
      {"inactive lets it through", 0, true, false, "Lower"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made in each case, even at order 0, where it stays empty, so the cleanup below is the same
    // for all cases.
    Canvas& other = MakeCanvas("Other", c.lower_canvas_order);
    int lower_presses = 0, upper_presses = 0;
    // The lower canvas is made after the fixture's, so it would be on top at equal orders;
    // at equal orders the lower button therefore lives on the fixture's canvas instead.
    SceneObject* lower_parent = c.lower_canvas_order == 0 ? nullptr : &other.object();
    Button& lower = MakeButton("Lower", {100, 100, 200, 100}, &lower_presses, lower_parent);
    Button& upper = MakeButton("Upper", {150, 120, 200, 100}, &upper_presses);
    upper.object().GetComponent<UiImage>()->raycastTarget = c.upper_is_target;
    upper.object().SetActive(c.upper_active);

    // (200, 150) lies in both boxes: "Lower" spans x 100 to 300 and y 100 to 200, "Upper" x 150 to
    // 350 and y 120 to 220. Only order, target flag and active state can therefore decide the
    // result.
    Graphic* hit = events().Raycast({200, 150});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->object().name(), c.expected);
    TapAt(200, 150);
    // The sum rules out a tap that reaches both buttons; the next check tells which one got it.
    EXPECT_EQ(lower_presses + upper_presses, 1);
    EXPECT_EQ(upper_presses, std::string(c.expected) == "Upper" ? 1 : 0);

    // "Lower" may be a child of the other canvas, so it goes before that canvas, while its
    // reference is still valid.
    scene().DestroyNow(lower.object());
    scene().DestroyNow(upper.object());
    scene().DestroyNow(other.object());
  }
}

TEST_F(EventSystemTest, ADragKeepsItsPointerIdAndControlAfterLeavingIt) {
  PointerRecorder& stick = MakeRecorder("Stick", {100, 100, 100, 100});
  PointerRecorder& other = MakeRecorder("Other", {600, 100, 100, 100});
  Touch(3, 150, 150, TouchPhase::kBegan);
  Step();
  Touch(3, 400, 160, TouchPhase::kMoved);
  Step();
  Touch(3, 650, 150, TouchPhase::kMoved);  // over the other control now
  Step();
  Step();  // a finger resting sends no drag
  Touch(3, 650, 150, TouchPhase::kEnded);
  Step();
  EXPECT_EQ(stick.Of("down"), Strings{"down 3 (150, 150)"});
  EXPECT_EQ(stick.Of("drag"), (Strings{"drag 3 (400, 160)", "drag 3 (650, 150)"}));
  EXPECT_EQ(stick.Of("up"), Strings{"up 3 (650, 150)"});
  EXPECT_TRUE(stick.Of("click").empty());  // released elsewhere
  EXPECT_TRUE(other.Of("down").empty());
  EXPECT_TRUE(other.Of("drag").empty());
  EXPECT_TRUE(other.Of("up").empty());
  // Hovering is separate from the press: the other control sees the finger enter and leave
  // although the stick still owns the drag.
  EXPECT_EQ(other.Of("enter"), Strings{"enter 3 (650, 150)"});
  EXPECT_EQ(other.Of("exit"), Strings{"exit 3 (650, 150)"});  // the finger left the screen
}

TEST_F(EventSystemTest, TwoFingersDragTwoControlsAtOnce) {
  PointerRecorder& left = MakeRecorder("Left", {0, 0, 400, 400});
  PointerRecorder& right = MakeRecorder("Right", {880, 0, 400, 400});
  Touch(0, 100, 100, TouchPhase::kBegan);
  Touch(1, 1000, 100, TouchPhase::kBegan);
  Step();
  // The moves are fed in the opposite order to the presses, so they must be matched to their
  // controls by pointer id, not by position in the queue.
  Touch(1, 1100, 200, TouchPhase::kMoved);
  Touch(0, 150, 120, TouchPhase::kMoved);
  Step();
  Touch(0, 150, 120, TouchPhase::kEnded);
  Step();
  Touch(1, 1200, 250, TouchPhase::kMoved);  // still held after the other finger went
  Step();
  EXPECT_EQ(left.Of("down"), Strings{"down 0 (100, 100)"});
  EXPECT_EQ(left.Of("drag"), Strings{"drag 0 (150, 120)"});
  EXPECT_EQ(left.Of("up"), Strings{"up 0 (150, 120)"});
  EXPECT_EQ(right.Of("down"), Strings{"down 1 (1000, 100)"});
  EXPECT_EQ(right.Of("drag"), (Strings{"drag 1 (1100, 200)", "drag 1 (1200, 250)"}));
  // Finger 1 is never lifted in this test, and the end of finger 0 must not release it.
  EXPECT_TRUE(right.Of("up").empty());
}

TEST_F(EventSystemTest, WhileAFingerIsDownItsControlIsKnown) {
  PointerRecorder& stick = MakeRecorder("Stick", {100, 100, 100, 100});
  Touch(0, 150, 150, TouchPhase::kBegan);
  Step();
  EXPECT_EQ(events().PressedBy(0), &stick.object());
  Touch(0, 150, 150, TouchPhase::kEnded);
  Step();
  EXPECT_FALSE(events().IsPointerDown(0));
  EXPECT_EQ(stick.Of("up"), Strings{"up 0 (150, 150)"});
}

TEST_F(EventSystemTest, NotInteractableBlocksPressesAndStillCoversWhatIsBelow) {
  int below_presses = 0, presses = 0;
  MakeButton("Below", {100, 100, 200, 100}, &below_presses);
  Button& button = MakeButton("Button", {100, 100, 200, 100}, &presses);
  // The disabled button still takes the hit, so the tap does not fall through to the button below.
  // Calling Press() directly is refused as well.
  button.interactable = false;
  TapAt(200, 150);
  button.Press();
  EXPECT_EQ(presses, 0);
  EXPECT_EQ(below_presses, 0);
  // Restoring the flag on the same button shows that the flag alone blocked it; the total of 1
  // also proves that the earlier attempts were not kept for later.
  button.interactable = true;
  TapAt(200, 150);
  EXPECT_EQ(presses, 1);
}

TEST_F(EventSystemTest, AButtonIsPressedOnlyWhenReleasedOverIt) {
  int presses = 0;
  MakeButton("Button", {100, 100, 200, 100}, &presses);
  Touch(0, 150, 150, TouchPhase::kBegan);
  Step();
  // x = 500 is outside the button, which ends at 300, so the release there counts for nothing.
  Touch(0, 500, 150, TouchPhase::kMoved);
  Step();
  Touch(0, 500, 150, TouchPhase::kEnded);
  Step();
  EXPECT_EQ(presses, 0);
  Touch(0, 150, 150, TouchPhase::kBegan);
  Step();
  // A 10-pixel move that stays inside the button must not cancel the press.
  Touch(0, 160, 150, TouchPhase::kMoved);
  Step();
  Touch(0, 160, 150, TouchPhase::kEnded);
  Step();
  EXPECT_EQ(presses, 1);
}

TEST_F(EventSystemTest, TheMouseIsPointerMinusOneAndHighlightsWhatItHovers) {
  int presses = 0;
  Button& button = MakeButton("Button", {100, 100, 200, 100}, &presses);
  PointerRecorder& recorder = button.object().AddComponent<PointerRecorder>();
  Step();
  EXPECT_EQ(button.state(), SelectionState::kNormal);
  // Hovering needs no button held: the position alone moves the state from normal to highlighted.
  input().FeedMouse(150, 150, false);
  Step();
  EXPECT_EQ(button.state(), SelectionState::kHighlighted);
  input().FeedMouse(150, 150, true);
  Step();
  EXPECT_EQ(button.state(), SelectionState::kPressed);
  input().FeedMouse(150, 150, false);
  Step();
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(recorder.Of("click"), Strings{"click -1 (150, 150)"});
  input().FeedMouse(700, 150, false);
  Step();
  EXPECT_EQ(button.state(), SelectionState::kNormal);
  // A click between two frames still counts.
  input().FeedMouse(150, 150, true);
  // Both states arrive before one Step(), so they must be queued; keeping only the latest would
  // show a released button and lose the click.
  input().FeedMouse(150, 150, false);
  Step();
  EXPECT_EQ(presses, 2);
}

TEST_F(EventSystemTest, ButtonTintFollowsItsStateInRealTime) {
  int presses = 0;
  Button& button = MakeButton("Button", {100, 100, 200, 100}, &presses);
  button.colors.disabled = {0.5f, 0.5f, 0.5f, 0.5f};
  UiImage& image = *button.object().GetComponent<UiImage>();
  // With the scale at 0, scaled time stands still, so a fade that used it would never reach the
  // disabled colour.
  engine().time().SetTimeScale(0);  // menus work in the pause
  button.interactable = false;
  // Twelve steps making 0.2 s means a frame of 1/60 s; the 0.1 s fade needs about six of them, so
  // the colour has settled when it is compared.
  Step(12);  // 0.2 s, more than the tint's 0.1 s fade
  EXPECT_EQ(image.DisplayedColor(), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
}

}  // namespace
}  // namespace vork::ui_test
