// Menus with the keyboard: Tab and the arrows move the selection, Enter presses.

#include <gtest/gtest.h>

#include "platform/ui/ui_test_scene.h"

namespace vork::ui_test {
namespace {

// Feeds key presses to a small menu and checks which control the event system has selected, and
// which buttons counted a press. Tab starts a selection and walks through the usable controls, the
// arrows move from the selected control to a neighbour, and Enter goes to the selected one. The
// tests build on this order: until something is selected, arrows and Enter do nothing.
class KeyboardNavigationTest : public UiTest {
 protected:
  // A column of three menu buttons, top to bottom: Play, Settings, Credits; Quit beside Play.
  KeyboardNavigationTest()
      : play_(MakeButton("Play", {540, 500, 200, 60}, &play_presses_)),
        settings_(MakeButton("Settings", {540, 400, 200, 60}, &settings_presses_)),
        credits_(MakeButton("Credits", {540, 300, 200, 60}, &credits_presses_)),
        quit_(MakeButton("Quit", {800, 500, 200, 60}, &quit_presses_)) {}

  // Runs two frames after feeding the key, so the caller can check the outcome at once and the
  // next key arrives in a later frame.
  void Press(const char* key) {
    input().FeedPress(key);
    Step(2);
  }

  // The buttons' listeners write through pointers to these counters, so the counters have to stay
  // in place for as long as a button can be pressed.
  int play_presses_ = 0, settings_presses_ = 0, credits_presses_ = 0, quit_presses_ = 0;
  Button& play_;
  Button& settings_;
  Button& credits_;
  Button& quit_;
};

TEST_F(KeyboardNavigationTest, EnterPressesTheSelectedButton) {
  Press("return");  // nothing selected yet
  Press("down");
  EXPECT_EQ(events().selected(), nullptr);
  Press("tab");
  EXPECT_EQ(events().selected(), &play_);
  EXPECT_EQ(play_.state(), SelectionState::kSelected);
  Press("down");
  Press("down");
  EXPECT_EQ(events().selected(), &credits_);
  Press("return");
  EXPECT_EQ(credits_presses_, 1);
  Press("up");
  Press("return");
  EXPECT_EQ(settings_presses_, 1);
  // Also covers the Enter at the start: with nothing selected it must not have pressed a button.
  EXPECT_EQ(play_presses_ + quit_presses_, 0);
}

TEST_F(KeyboardNavigationTest, TabGoesInReadingOrderAndSkipsWhatCannotBeUsed) {
  settings_.interactable = false;
  credits_.object().SetActive(false);
  std::vector<std::string> visited;
  for (int i = 0; i < 3; ++i) {
    Press("tab");
    // Relies on Tab having selected something, as the pointer is used without a check.
    visited.push_back(events().selected()->object().name());
  }
  // Only Play and Quit remain usable, so the third Tab wraps round to Play.
  EXPECT_EQ(visited, (std::vector<std::string>{"Play", "Quit", "Play"}));
  Press("right");
  EXPECT_EQ(events().selected(), &quit_);
  quit_.interactable = false;  // a selection that can no longer be used is dropped
  Step();
  EXPECT_EQ(events().selected(), nullptr);
}

TEST_F(KeyboardNavigationTest, LeftAndRightMoveASelectedSlider) {
  Slider& volume = MakeImage("Volume", {540, 200, 200, 20}).object().AddComponent<Slider>();
  volume.SetValueWithoutNotify(0.5f);
  events().SetSelected(&volume);
  // One press moves the value by 0.1: 0.5 goes to 0.6, then two steps left give 0.5 and 0.4.
  Press("right");
  EXPECT_FLOAT_EQ(volume.value, 0.6f);
  Press("left");
  Press("left");
  EXPECT_FLOAT_EQ(volume.value, 0.4f);
  // Up is not taken by the slider: it leaves for Credits, the nearest button above.
  Press("up");
  EXPECT_EQ(events().selected(), &credits_);
}

TEST_F(KeyboardNavigationTest, APointerGoingDownEndsTheSelection) {
  Press("tab");
  TapAt(10, 10);
  EXPECT_EQ(events().selected(), nullptr);
  EXPECT_EQ(play_.state(), SelectionState::kNormal);
}

}  // namespace
}  // namespace vork::ui_test
