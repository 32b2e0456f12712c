#pragma once

// Touch sticks on the user-interface tests' screen: 1280×720 pixels and an overlay canvas whose
// units are pixels, so world positions on the canvas are screen pixels. A stick is laid out as
// the game lays its own: a background circle 300 across on the joystick's object, an empty
// centre mark and a knob 120 across that the finger drags. Fingers are fed as the window feeds
// them; a finger's events reach the stick in the frame after they are fed.

#include <string>
#include <vector>

#include "joystick/kv_joystick.h"
#include "platform/ui/ui_test_scene.h"

namespace vork::joystick_test {

constexpr float kBack = 300;  // (pixels) across the background circle
constexpr float kKnob = 120;  // (pixels) across the knob
constexpr float kNear = 1e-3f;

class JoystickTest : public ui_test::UiTest {
 protected:
  /// A line in the error log is a fault unless the test read and cleared it.
  void TearDown() override { EXPECT_EQ(ErrorLogLines(), std::vector<std::string>{}); }

  /// A stick centred at `centre` (pixels from the bottom-left corner) on the fixture's canvas.
  /// Radio 30 makes its circle 150 pixels, where a full push reads 1.
  kv_Joystick& MakeStick(const std::string& name, UiVector centre, float radio_base = 30,
                         SceneObject* parent = nullptr) {
    UiImage& back =
        MakeImage(name, {centre.x - kBack / 2, centre.y - kBack / 2, kBack, kBack}, parent);
    SceneObject& mark = scene().CreateObject(name + "Centre", &back.object());
    RectOf(mark).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    SceneObject& knob = scene().CreateObject(name + "Knob", &back.object());
    RectOf(knob).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kKnob, kKnob});
    knob.AddComponent<UiImage>();
    kv_Joystick& stick = back.object().AddComponent<kv_Joystick>();
    stick.Radio = radio_base;
    stick.StickRect = &RectOf(knob);
    stick.CenterReference = &RectOf(mark);
    stick.mobile = true;
    return stick;
  }

  /// The right stick of the game: it owns an attack button (an image with a button and a
  /// child image) and turns `rig`, when given.
  kv_Joystick& MakeRightStick(UiVector centre, OrbitRig* rig = nullptr) {
    kv_Joystick& stick = MakeStick("lookStick", centre);
    int* presses = &attack_presses_;
    Button& button =
        MakeButton("attackButton", {centre.x - 300, centre.y + 160, 150, 150}, presses);
    MakeImage("attackIcon", {25, 25, 100, 100}, &button.object());
    stick.right = true;
    stick.toIt = true;
    stick.lok = rig;
    stick.attackB = &button.object();
    return stick;
  }

  static Vector3 KnobAt(const kv_Joystick& stick) { return stick.StickRect->object().position(); }
  static float FromCentre(const kv_Joystick& stick) {
    return Vector3::Distance(KnobAt(stick), stick.DeathArea);
  }

  void Down(int finger, float x, float y) { Touch(finger, x, y, TouchPhase::kBegan); }
  void Move(int finger, float x, float y) { Touch(finger, x, y, TouchPhase::kMoved); }
  void Up(int finger, float x, float y) { Touch(finger, x, y, TouchPhase::kEnded); }

  int attack_presses_ = 0;
};

}  // namespace vork::joystick_test
