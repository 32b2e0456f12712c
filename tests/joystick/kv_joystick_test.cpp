// The touch sticks under a player's fingers: dragging inside the circle and along its edge,
// the outputs, fingers that stray into the other half of the screen, the glide home and the
// snap onto the centre, closing and opening (with the attack button), the press animation and
// tints, two thumbs at once, and the two set-up errors.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "joystick/joystick_fixture.h"
#include "platform/math/smoothing.h"

namespace vork::joystick_test {
namespace {

constexpr float kDt = 1.0f / 60;

bool ImageOn(const SceneObject& object) {
  const UiImage* image = object.GetComponent<UiImage>();
  return image && image->enabled();
}

TEST_F(JoystickTest, SetUpErrorsAreLoggedAndSwitchTheStickOff) {
  struct Case {
    const char* what;
    bool stick_set;
    bool on_canvas;
    const char* logged;
  };
  const Case cases[] = {
      {"no stick", false, true, "Please add the stick for joystick work!."},
      {"no canvas above or below", true, false, "Required at lest one canvas for joystick work.!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearErrorLog();
    kv_Joystick& stick = MakeStick("Stick", {300, 300});
    if (!c.stick_set) stick.StickRect = nullptr;
    // A stick that stands on its own at the top of the scene finds no canvas.
    if (!c.on_canvas) stick.object().SetParent(nullptr);
    Step();
    EXPECT_EQ(ErrorLogLines(), std::vector<std::string>{c.logged});
    EXPECT_FALSE(stick.enabled());
    // Switched off: fingers do nothing, while closing and opening still work.
    Down(0, 300, 300);
    Step();
    EXPECT_EQ(stick.lastId, -2);
    stick.IsClosed();
    EXPECT_TRUE(stick.closed);
    stick.IsOpen();
    EXPECT_FALSE(stick.closed);
    Up(0, 300, 300);
    Step();
    scene().DestroyNow(stick.object());
    ClearErrorLog();
  }
}

TEST_F(JoystickTest, TheStickFollowsTheFingerInsideTheCircleAndStaysOnItsEdgeBeyond) {
  struct Case {
    const char* what;
    float radio_base;
    UiVector finger;
    Vector3 knob;
    float h, v;
  };
  const Case cases[] = {
      {"inside the circle", 30, {360, 380}, {360, 380, 0}, 0.4f, 0.53333f},
      {"far to the right: on the edge", 30, {600, 300}, {450, 300, 0}, 1, 0},
      {"far up and right: on the edge that way", 30, {600, 700}, {390, 420, 0}, 0.6f, 0.8f},
      {"below: a full push down", 30, {300, 0}, {300, 150, 0}, 0, -1},
      {"the default Radio: a circle of 25", 5, {600, 300}, {325, 300, 0}, 0.16667f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kv_Joystick& stick = MakeStick("Stick", {300, 300}, c.radio_base);
    Step();
    EXPECT_NEAR(stick.radio(), 5 * c.radio_base, kNear);
    Down(0, 300, 300);
    Step();
    EXPECT_EQ(stick.lastId, 0);
    EXPECT_EQ(stick.lastIdMobile, 0);
    Move(0, c.finger.x, c.finger.y);
    Step(2);  // the drag lands at the end of one frame; the outputs follow in the next
    EXPECT_NEAR(KnobAt(stick).x, c.knob.x, kNear);
    EXPECT_NEAR(KnobAt(stick).y, c.knob.y, kNear);
    EXPECT_NEAR(stick.amountH, c.h, kNear);
    EXPECT_NEAR(stick.amountV, c.v, kNear);
    EXPECT_NEAR(stick.Horizontal(), (c.knob.x - 300) / c.radio_base, kNear);
    EXPECT_NEAR(stick.Vertical(), (c.knob.y - 300) / c.radio_base, kNear);
    Up(0, c.finger.x, c.finger.y);
    Step();
    scene().DestroyNow(stick.object());
  }
}

TEST_F(JoystickTest, ASecondFingerOnAHeldStickIsIgnored) {
  kv_Joystick& stick = MakeStick("Stick", {300, 300});
  Step();
  Down(0, 300, 300);
  Step();
  Down(1, 330, 310);
  Step();
  EXPECT_EQ(stick.lastId, 0);
  EXPECT_EQ(stick.lastIdMobile, 0);
  EXPECT_NEAR(KnobAt(stick).x, 300, kNear);
  Move(1, 250, 250);
  Move(0, 340, 300);
  Step();
  EXPECT_NEAR(KnobAt(stick).x, 340, kNear);
  EXPECT_NEAR(KnobAt(stick).y, 300, kNear);
  // The second finger's lift lets the stick drift home until the holding finger drags again.
  Up(1, 250, 250);
  Step();
  EXPECT_TRUE(stick.isFree);
  EXPECT_EQ(stick.lastId, 0);
  Move(0, 350, 300);
  Step();
  EXPECT_FALSE(stick.isFree);
  EXPECT_NEAR(KnobAt(stick).x, 350, kNear);
}

// The screen is 1280 wide: the left stick lets go past x 640, the right one before it.
TEST_F(JoystickTest, AFingerThatStraysIntoTheOtherHalfOfTheScreenLetsGo) {
  struct Case {
    const char* what;
    bool right_half;  // a stick that owns the right half (toIt)
    float to_x;
    bool released;
    float knob_x;
  };
  const Case cases[] = {
      {"left stick into the right half", false, 700, true, 450},
      {"left stick up to the middle", false, 640, false, 450},
      {"right stick into the left half", true, 600, true, 830},
      {"right stick up to the middle", true, 640, false, 830},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const float centre = c.right_half ? 980.0f : 300.0f;
    kv_Joystick& stick =
        c.right_half ? MakeRightStick({centre, 300}) : MakeStick("Stick", {centre, 300});
    Step();
    Down(0, centre, 300);
    Step();
    Move(0, c.to_x, 300);
    Step();
    EXPECT_EQ(stick.lastId, c.released ? -2 : 0);
    EXPECT_EQ(stick.isFree, c.released);
    EXPECT_FALSE(stick.closed);  // a reset ends open
    EXPECT_TRUE(ImageOn(stick.object()));
    EXPECT_NEAR(KnobAt(stick).x, c.knob_x, kNear);  // placed all the same, on the edge
    // Back over the stick, a released finger no longer moves it.
    Move(0, centre + 20, 300);
    Step();
    EXPECT_EQ(stick.lastId, c.released ? -2 : 0);
    if (c.released) {
      EXPECT_GT(FromCentre(stick), 20);
    } else {
      EXPECT_NEAR(KnobAt(stick).x, centre + 20, kNear);
    }
    Up(0, centre + 20, 300);
    Step();
    scene().DestroyNow(stick.object());
    if (SceneObject* button = scene().FindAny("attackButton")) scene().DestroyNow(*button);
  }
}

// Let go, the stick glides home with the smoothing time 1 − SmoothTime and snaps onto the
// centre once it is within 0.1. With no finger left on the screen it is reset in every frame.
TEST_F(JoystickTest, LetGoTheStickGlidesHomeAndSnapsOntoTheCentre) {
  struct Case {
    const char* what;
    float smooth_time;
    bool other_finger_down;
  };
  const Case cases[] = {
      {"slow glide, another finger resting on the screen", 0.5f, true},
      {"quick glide, another finger resting on the screen", 0.9f, true},
      {"no finger left on the screen: every frame's reset restarts the glide", 0.9f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kv_Joystick& stick = MakeStick("Stick", {300, 300});
    stick.SmoothTime = c.smooth_time;
    if (c.other_finger_down) Down(9, 640, 650);  // over nothing
    Step();
    Down(0, 300, 300);
    Step();
    Move(0, 600, 300);
    Step();
    Up(0, 600, 300);
    Step();
    ASSERT_NEAR(KnobAt(stick).x, 450, kNear);
    ASSERT_TRUE(stick.isFree);
    Vector3 velocity;
    const Vector3 expected =
        SmoothDamp(Vector3{450, 300, 0}, Vector3{300, 300, 0}, velocity, 1 - c.smooth_time, kDt);
    Step();
    EXPECT_NEAR(KnobAt(stick).x, expected.x, 1e-2f);
    float last = FromCentre(stick);
    int frames = 1;
    while (FromCentre(stick) > 0 && frames < 1000) {
      Step();
      ++frames;
      EXPECT_LE(FromCentre(stick), last);
      last = FromCentre(stick);
    }
    EXPECT_EQ(KnobAt(stick), stick.DeathArea) << "snapped exactly onto the centre";
    EXPECT_EQ(stick.isFree, !c.other_finger_down) << "a no-finger reset glides it again";
    Step(10);
    EXPECT_EQ(KnobAt(stick), stick.DeathArea);
    EXPECT_EQ(stick.lastId, -2);
    EXPECT_FALSE(stick.closed);
    if (c.other_finger_down) Up(9, 640, 650);
    Step();
    scene().DestroyNow(stick.object());
  }
}

TEST_F(JoystickTest, AClosedStickIgnoresFingersWhileOneIsDownAndReopensWhenNoneIs) {
  kv_Joystick& stick = MakeStick("Stick", {300, 300});
  Step();
  Down(0, 300, 300);
  Step();
  Move(0, 350, 300);
  Step();
  stick.IsClosed();
  EXPECT_TRUE(stick.closed);
  EXPECT_EQ(stick.lastId, -2);
  EXPECT_EQ(stick.lastIdMobile, -1);
  EXPECT_TRUE(stick.isFree);
  EXPECT_FALSE(ImageOn(stick.object()));
  EXPECT_FALSE(ImageOn(stick.StickRect->object()));
  // The finger that held it drags on, unheard; the stick glides home.
  Move(0, 380, 300);
  Step();
  EXPECT_LT(KnobAt(stick).x, 350);
  EXPECT_TRUE(stick.closed);
  // Handed straight to the stick, a down and a drag are refused; an up still lets it glide.
  PointerEvent other;
  other.pointer_id = 4;
  stick.OnPointerDown(other);
  stick.OnDrag(other);
  EXPECT_EQ(stick.lastId, -2);
  stick.isFree = false;
  stick.OnPointerUp(other);
  EXPECT_TRUE(stick.isFree);
  Step(5);
  EXPECT_TRUE(stick.closed) << "a finger is still on the screen";
  // The first frame without any finger opens it.
  Up(0, 380, 300);
  Step();
  EXPECT_TRUE(stick.closed) << "the lift reaches the stick at the end of this frame";
  Step();
  EXPECT_FALSE(stick.closed);
  EXPECT_TRUE(ImageOn(stick.object()));
  EXPECT_TRUE(ImageOn(stick.StickRect->object()));
}

TEST_F(JoystickTest, TheRightStickHidesAndShowsTheAttackButtonWithItself) {
  kv_Joystick& stick = MakeRightStick({980, 300});
  Step();
  SceneObject& button = *stick.attackB;
  SceneObject& icon = *button.FindChild("attackIcon");
  Down(7, 640, 650);  // a finger resting on the screen keeps a closed stick closed
  Step();
  stick.IsClosed();
  EXPECT_FALSE(ImageOn(button));
  EXPECT_FALSE(ImageOn(icon));
  EXPECT_FALSE(button.GetComponent<Button>()->interactable);
  TapAt(button.position().x + 75, button.position().y + 75, 3);
  EXPECT_EQ(attack_presses_, 0);
  stick.IsOpen();
  EXPECT_TRUE(ImageOn(button));
  EXPECT_TRUE(ImageOn(icon));
  EXPECT_TRUE(button.GetComponent<Button>()->interactable);
  TapAt(button.position().x + 75, button.position().y + 75, 3);
  EXPECT_EQ(attack_presses_, 1);
  // The left stick owns no button: closing it leaves the button alone.
  kv_Joystick& left = MakeStick("moveStick", {300, 300});
  left.attackB = &button;
  Step();
  left.IsClosed();
  EXPECT_TRUE(ImageOn(button));
  Up(7, 640, 650);
  Step();
}

TEST_F(JoystickTest, TheRightStickTurnsTheOrbitRigAndTheLeftOneDoesNot) {
  OrbitRig& rig = scene().CreateObject("Rig").AddComponent<OrbitRig>();
  kv_Joystick& look = MakeRightStick({980, 300}, &rig);
  kv_Joystick& move = MakeStick("moveStick", {300, 300});
  move.lok = &rig;  // set, but not a right stick
  Step();
  Down(0, 300, 300);
  Step();
  Move(0, 375, 300);
  Step(2);
  EXPECT_NEAR(move.amountH, 0.5f, kNear);
  EXPECT_EQ(rig.xInput, 0);
  Down(1, 980, 300);
  Step();
  Move(1, 980, 180);
  Step(2);
  EXPECT_NEAR(look.amountV, -0.8f, kNear);
  EXPECT_EQ(rig.xInput, look.amountH);
  EXPECT_EQ(rig.yInput, look.amountV);
}

TEST_F(JoystickTest, TwoThumbsHoldTwoSticksAtOnce) {
  struct Case {
    const char* what;
    bool same_frame;
  };
  for (const Case& c :
       {Case{"one thumb after the other", false}, Case{"both in one frame", true}}) {
    SCOPED_TRACE(c.what);
    kv_Joystick& left = MakeStick("moveStick", {300, 300});
    kv_Joystick& right = MakeRightStick({980, 300});
    Step();
    Down(0, 300, 300);
    if (!c.same_frame) Step();
    Down(1, 980, 300);
    Step();
    Move(0, 300, 400);
    Move(1, 1080, 300);
    Step(2);
    EXPECT_EQ(left.lastIdMobile, 0);
    EXPECT_EQ(right.lastIdMobile, 1);
    EXPECT_NEAR(left.amountH, 0, kNear);
    EXPECT_NEAR(left.amountV, 0.66667f, kNear);
    EXPECT_NEAR(right.amountH, 0.66667f, kNear);
    EXPECT_NEAR(right.amountV, 0, kNear);
    // One thumb lifts; the other goes on steering.
    Up(0, 300, 400);
    Move(1, 980, 200);
    Step(2);
    EXPECT_EQ(left.lastId, -2);
    EXPECT_NEAR(right.amountV, -0.66667f, kNear);
    Up(1, 980, 200);
    Step();
    scene().DestroyNow(left.object());
    scene().DestroyNow(right.object());
    scene().DestroyNow(*scene().FindAny("attackButton"));
  }
}

// Without the touch list a stick finds no finger, and an overlay canvas then puts every drag
// at the screen's corner.
TEST_F(JoystickTest, WithoutTheTouchListEveryDragAimsAtTheCorner) {
  kv_Joystick& stick = MakeStick("Stick", {300, 300});
  stick.mobile = false;
  Step();
  Down(0, 300, 300);
  Step();
  EXPECT_EQ(stick.lastId, 0);
  EXPECT_EQ(stick.GetTouchID(), -1);
  const float edge = 300 - 150 / std::sqrt(2.0f);
  EXPECT_NEAR(KnobAt(stick).x, edge, kNear);
  EXPECT_NEAR(KnobAt(stick).y, edge, kNear);
  Up(0, 300, 300);
  Step();
}

// Another finger rests on the screen throughout, so that no reset cuts the animations short.
TEST_F(JoystickTest, HeldTheStickGrowsAndTakesThePressTintThenReturns) {
  kv_Joystick& stick = MakeStick("Stick", {300, 300});
  stick.Duration = 0.5f;
  stick.OnPressScale = 1.5f;
  stick.PressColor = {1, 0, 0, 0.5f};
  stick.NormalColor = {0, 1, 0, 1};
  Down(9, 640, 650);
  Step(10);  // the first fade to the normal tint takes 0.1 s
  UiImage& back = *stick.backImage;
  UiImage& knob = *stick.stickImage;
  EXPECT_EQ(&knob.object(), &stick.StickRect->object());
  EXPECT_EQ(back.fadeColor(), stick.NormalColor);
  Down(0, 300, 300);
  Step();
  float last = 1;
  for (int frame = 0; frame < 40; ++frame) {
    Step();
    const float scale = stick.StickRect->object().localScale().x;
    EXPECT_GE(scale, last);
    EXPECT_LE(scale, 1.5f);
    last = scale;
  }
  EXPECT_NEAR(last, 1.5f, 0.05f) << "eased nearly all the way";
  EXPECT_EQ(back.fadeColor(), stick.PressColor);
  EXPECT_EQ(knob.fadeColor(), stick.PressColor);
  // The tints run in real time: they finish while the game is paused; the scale does not move.
  engine().time().SetTimeScale(0);
  Up(0, 300, 300);
  Step(40);
  EXPECT_EQ(back.fadeColor(), stick.NormalColor);
  EXPECT_EQ(knob.fadeColor(), stick.NormalColor);
  EXPECT_NEAR(stick.StickRect->object().localScale().x, last, kNear);
  engine().time().SetTimeScale(1);
  Step(40);
  EXPECT_NEAR(stick.StickRect->object().localScale().x, 1, 0.05f);
  Up(9, 640, 650);
  Step();
}

// The reset of a frame without fingers stops the scale animation where it is: lifted last,
// a stick keeps its press scale until it is pressed again.
TEST_F(JoystickTest, TheLastFingerLiftedLeavesTheStickAtItsScale) {
  kv_Joystick& stick = MakeStick("Stick", {300, 300});
  stick.Duration = 0.5f;
  stick.OnPressScale = 1.5f;
  Step();
  Down(0, 300, 300);
  Step(40);
  const float pressed = stick.StickRect->object().localScale().x;
  ASSERT_GT(pressed, 1.4f);
  Up(0, 300, 300);
  Step(40);
  EXPECT_NEAR(stick.StickRect->object().localScale().x, pressed, 0.05f);
  EXPECT_FALSE(stick.closed);
}

TEST_F(JoystickTest, TheCircleGrowsWhenTheCentreMovesAfterStart) {
  kv_Joystick& stick = MakeStick("Stick", {300, 300});
  Step();
  EXPECT_NEAR(stick.diff, std::hypot(300.0f, 300.0f), kNear);
  stick.object().SetPosition(stick.object().position() + Vector3(30, 40, 0));
  Step();
  EXPECT_EQ(stick.DeathArea, Vector3(330, 340, 0));
  EXPECT_NEAR(stick.radio(), 150 + std::hypot(330.0f, 340.0f) - std::hypot(300.0f, 300.0f), kNear);
}

TEST_F(JoystickTest, ScriptsReachEveryFieldAndOperation) {
  const ComponentType& type = kv_Joystick::StaticType();
  for (const char* field : {"Radio",
                            "SmoothTime",
                            "OnPressScale",
                            "NormalColor",
                            "PressColor",
                            "Duration",
                            "StickRect",
                            "CenterReference",
                            "DeathArea",
                            "currentVelocity",
                            "isFree",
                            "lastId",
                            "lastIdMobile",
                            "mobile",
                            "stickImage",
                            "backImage",
                            "m_Canvas",
                            "diff",
                            "PressScaleVector",
                            "amountH",
                            "amountV",
                            "right",
                            "lok",
                            "closed",
                            "attackB",
                            "toIt"}) {
    EXPECT_NE(type.FindField(field), nullptr) << field;
  }
  for (const char* operation : {"IsOpen", "IsClosed", "ScaleJoysctick"}) {
    EXPECT_NE(type.FindOperation(operation), nullptr) << operation;
  }
}

}  // namespace
}  // namespace vork::joystick_test
