// The touch sticks through the real binary, fingers fed by the automation's `touch`: two thumbs
// walking and looking at once, the edge of the circle, the glide home and the snap, a finger
// straying into the other half, closed sticks with the attack button, and a desktop without a
// touch screen, where no stick shows. The screen is 1280×720: the left stick's centre is at
// (210, 200), the right one's at (1070, 200), and a full push is 150 pixels out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_vork.h"

namespace vork::testing {
namespace {

// From the start menu into a run on Easy.
constexpr const char* kIntoTheRun =
    "frames 2\nclick playButton\nframes 1\nclick easyButton\nframes 2\n";

class TouchControls : public ::testing::Test {
 protected:
  VorkRun Script(const std::string& script, bool touch = true) {
    std::vector<std::string> arguments = {
        "--headless", "--script", "-", "--scene", "GameScene", "--store", folder_.File("store.db")};
    if (touch) arguments.push_back("--touch");
    return RunVork(arguments, kIntoTheRun + script);
  }

  TempFolder folder_;
};

std::vector<std::string> Lines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The value of a query line "QUERY => VALUE", after checking that it answers `query`.
std::string ValueOf(const std::string& line, const std::string& query) {
  const std::string head = query + " => ";
  EXPECT_EQ(line.rfind(head, 0), 0u) << line;
  return line.rfind(head, 0) == 0 ? line.substr(head.size()) : "";
}

// "(x, y, z)" as three numbers.
std::vector<float> Position(const std::string& value) {
  std::vector<float> xyz(3, NAN);
  std::sscanf(value.c_str(), "(%f, %f, %f)", &xyz[0], &xyz[1], &xyz[2]);
  return xyz;
}

TEST_F(TouchControls, TwoThumbsWalkTheCreatureAndTurnTheCameraAtOnce) {
  VorkRun run = Script(
      "get Vork.ThirdPersonMovement.isMobile\n"
      "position Vork\n"
      "get Vork.ThirdPersonMovement.cam.OrbitRig.xAxisValue\n"
      "touch down 0 210 200\nframes 1\n"
      "touch down 1 1070 200\nframes 1\n"
      "touch move 0 210 350\ntouch move 1 1220 200\nframes 30\n"
      "get moveStick.kv_Joystick.lastIdMobile\n"
      "get lookStick.kv_Joystick.lastIdMobile\n"
      "position moveStickKnob\n"
      "position lookStickKnob\n"
      "get moveStick.kv_Joystick.amountV\n"
      "get lookStick.kv_Joystick.amountH\n"
      "get Vork.ThirdPersonMovement.cam.OrbitRig.xInput\n"
      "position Vork\n"
      "get Vork.ThirdPersonMovement.cam.OrbitRig.xAxisValue\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 12u) << run.out;
  EXPECT_EQ(lines[0], "get Vork.ThirdPersonMovement.isMobile => true");
  const std::vector<float> before = Position(ValueOf(lines[1], "position Vork"));
  EXPECT_EQ(lines[2], "get Vork.ThirdPersonMovement.cam.OrbitRig.xAxisValue => 0");
  EXPECT_EQ(lines[3], "get moveStick.kv_Joystick.lastIdMobile => 0");
  EXPECT_EQ(lines[4], "get lookStick.kv_Joystick.lastIdMobile => 1");
  EXPECT_EQ(lines[5], "position moveStickKnob => (210, 350, 0)");
  EXPECT_EQ(lines[6], "position lookStickKnob => (1220, 200, 0)");
  EXPECT_EQ(lines[7], "get moveStick.kv_Joystick.amountV => 1");
  EXPECT_EQ(lines[8], "get lookStick.kv_Joystick.amountH => 1");
  EXPECT_EQ(lines[9], "get Vork.ThirdPersonMovement.cam.OrbitRig.xInput => 1");
  const std::vector<float> after = Position(ValueOf(lines[10], "position Vork"));
  // Half a second at the run's speed of 5 is 2.5 units, on a path that bends with the camera.
  EXPECT_GT(std::hypot(after[0] - before[0], after[2] - before[2]), 1.5f) << run.out;
  // 200 degrees a second at a full push, for the 28 frames after the look stick's first drag.
  const float yaw =
      std::stof(ValueOf(lines[11], "get Vork.ThirdPersonMovement.cam.OrbitRig.xAxisValue"));
  EXPECT_NEAR(yaw, 28 * 200.0f / 60, 0.01f);
}

TEST_F(TouchControls, AFarDragStopsOnTheEdgeAndTheLetGoStickGlidesHomeAndSnaps) {
  VorkRun run = Script(
      "touch down 0 210 200\nframes 1\n"
      "touch move 0 610 500\nframes 2\n"
      "position moveStickKnob\n"
      "get moveStick.kv_Joystick.amountH\n"
      "get moveStick.kv_Joystick.amountV\n"
      "touch up 0 610 500\nframes 2\n"
      "get moveStick.kv_Joystick.isFree\n"
      "get moveStick.kv_Joystick.lastId\n"
      "position moveStickKnob\n"
      "frames 60\n"
      "position moveStickKnob\n"
      "get moveStick.kv_Joystick.amountH\n"
      "get moveStick.kv_Joystick.amountV\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 9u) << run.out;
  // 500 pixels out at (400, 300): the edge 150 out the same way.
  EXPECT_EQ(lines[0], "position moveStickKnob => (330, 290, 0)");
  EXPECT_EQ(lines[1], "get moveStick.kv_Joystick.amountH => 0.8");
  EXPECT_EQ(lines[2], "get moveStick.kv_Joystick.amountV => 0.6");
  EXPECT_EQ(lines[3], "get moveStick.kv_Joystick.isFree => true");
  EXPECT_EQ(lines[4], "get moveStick.kv_Joystick.lastId => -2");
  const std::vector<float> gliding = Position(ValueOf(lines[5], "position moveStickKnob"));
  EXPECT_GT(gliding[0], 210);
  EXPECT_LT(gliding[0], 330);
  EXPECT_NEAR((gliding[1] - 200) / (gliding[0] - 210), 0.75f, 1e-3f) << "straight back home";
  EXPECT_EQ(lines[6], "position moveStickKnob => (210, 200, 0)");
  EXPECT_EQ(lines[7], "get moveStick.kv_Joystick.amountH => 0");
  EXPECT_EQ(lines[8], "get moveStick.kv_Joystick.amountV => 0");
}

TEST_F(TouchControls, AThumbThatStraysIntoTheOtherHalfLetsGoOfItsStick) {
  VorkRun run = Script(
      "touch down 0 210 200\ntouch down 1 1070 200\nframes 1\n"
      "touch move 0 600 200\ntouch move 1 700 200\nframes 1\n"
      "get moveStick.kv_Joystick.lastId\n"
      "get lookStick.kv_Joystick.lastId\n"
      "touch move 0 700 200\ntouch move 1 600 200\nframes 1\n"
      "get moveStick.kv_Joystick.lastId\n"
      "get moveStick.kv_Joystick.isFree\n"
      "get moveStick.kv_Joystick.closed\n"
      "get lookStick.kv_Joystick.lastId\n"
      "get lookStick.kv_Joystick.isFree\n"
      "get lookStick.kv_Joystick.closed\n"
      "touch move 0 260 200\ntouch move 1 1120 200\nframes 1\n"
      "get moveStick.kv_Joystick.lastId\n"
      "get lookStick.kv_Joystick.lastId\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "get moveStick.kv_Joystick.lastId => 0\n"
            "get lookStick.kv_Joystick.lastId => 1\n"
            "get moveStick.kv_Joystick.lastId => -2\n"
            "get moveStick.kv_Joystick.isFree => true\n"
            "get moveStick.kv_Joystick.closed => false\n"
            "get lookStick.kv_Joystick.lastId => -2\n"
            "get lookStick.kv_Joystick.isFree => true\n"
            "get lookStick.kv_Joystick.closed => false\n"
            "get moveStick.kv_Joystick.lastId => -2\n"
            "get lookStick.kv_Joystick.lastId => -2\n");
}

// The in-game menu closes the sticks. While a finger rests on the screen they stay closed and
// deaf, the attack button hidden and dead with the right one; the menu's leaving opens them.
TEST_F(TouchControls, ClosedSticksIgnoreFingersAndHideTheAttackButton) {
  VorkRun run = Script(
      "touch down 5 640 400\nframes 1\n"
      "click settingsIcon\nframes 2\n"
      "get moveStick.kv_Joystick.closed\n"
      "get lookStick.kv_Joystick.closed\n"
      "get moveStick.UiImage.enabled\n"
      "get moveStickKnob.UiImage.enabled\n"
      "get lookStick.UiImage.enabled\n"
      "get attackButton.UiImage.enabled\n"
      "get attackIcon.UiImage.enabled\n"
      "get attackButton.Button.interactable\n"
      "touch down 0 210 200\nframes 1\ntouch move 0 260 250\nframes 2\n"
      "get moveStick.kv_Joystick.lastId\n"
      "position moveStickKnob\n"
      "touch up 0 260 250\nframes 2\n"
      "get moveStick.kv_Joystick.closed\n"
      "call GameData.MainScript.ReturnFromSettingsIcon\n"
      "get moveStick.kv_Joystick.closed\n"
      "get lookStick.UiImage.enabled\n"
      "get attackButton.UiImage.enabled\n"
      "get attackIcon.UiImage.enabled\n"
      "get attackButton.Button.interactable\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "get moveStick.kv_Joystick.closed => true\n"
            "get lookStick.kv_Joystick.closed => true\n"
            "get moveStick.UiImage.enabled => false\n"
            "get moveStickKnob.UiImage.enabled => false\n"
            "get lookStick.UiImage.enabled => false\n"
            "get attackButton.UiImage.enabled => false\n"
            "get attackIcon.UiImage.enabled => false\n"
            "get attackButton.Button.interactable => false\n"
            "get moveStick.kv_Joystick.lastId => -2\n"
            "position moveStickKnob => (210, 200, 0)\n"
            "get moveStick.kv_Joystick.closed => true\n"
            "get moveStick.kv_Joystick.closed => false\n"
            "get lookStick.UiImage.enabled => true\n"
            "get attackButton.UiImage.enabled => true\n"
            "get attackIcon.UiImage.enabled => true\n"
            "get attackButton.Button.interactable => true\n");
}

// Closed with no finger anywhere on the screen, a stick opens itself in the next frame.
TEST_F(TouchControls, AClosedStickWithNoFingerOnTheScreenOpensAgainInTheNextFrame) {
  VorkRun run = Script(
      "click settingsIcon\n"
      "get lookStick.kv_Joystick.closed\n"
      "get attackButton.Button.interactable\n"
      "frames 1\n"
      "get lookStick.kv_Joystick.closed\n"
      "get attackButton.Button.interactable\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "get lookStick.kv_Joystick.closed => true\n"
            "get attackButton.Button.interactable => false\n"
            "get lookStick.kv_Joystick.closed => false\n"
            "get attackButton.Button.interactable => true\n");
}

// Closed at the creature's death while a finger rests on the screen, the sticks open again
// once the creature and its camera have stood still for a little more than half a second: the
// creature's idle reset (after it has sunk to the floor, which takes a second and a half).
TEST_F(TouchControls, ClosedSticksReopenWithTheCreaturesIdleReset) {
  VorkRun run = Script(
      "frames 120\n"
      "touch down 5 640 650\nframes 1\n"
      "call GameData.MainScript.VorkDie\n"
      "get lookStick.kv_Joystick.closed\n"
      "frames 20\n"
      "get moveStick.kv_Joystick.closed\n"
      "get lookStick.kv_Joystick.closed\n"
      "get attackButton.Button.interactable\n"
      "frames 25\n"
      "get moveStick.kv_Joystick.closed\n"
      "get lookStick.kv_Joystick.closed\n"
      "get attackButton.Button.interactable\n"
      "get attackIcon.UiImage.enabled\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "get lookStick.kv_Joystick.closed => true\n"
            "get moveStick.kv_Joystick.closed => true\n"
            "get lookStick.kv_Joystick.closed => true\n"
            "get attackButton.Button.interactable => false\n"
            "get moveStick.kv_Joystick.closed => false\n"
            "get lookStick.kv_Joystick.closed => false\n"
            "get attackButton.Button.interactable => true\n"
            "get attackIcon.UiImage.enabled => true\n");
}

TEST_F(TouchControls, ADesktopWithoutATouchScreenShowsNoSticks) {
  VorkRun run = Script(
      "active MobileControls\n"
      "active moveStick\n"
      "active lookStick\n"
      "active attackButton\n"
      "get Vork.ThirdPersonMovement.isMobile\n"
      "position Vork\n"
      "touch down 0 210 200\nframes 1\ntouch move 0 210 350\nframes 30\n"
      "position Vork\n",
      /*touch=*/false);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 7u) << run.out;
  EXPECT_EQ(lines[0], "active MobileControls => true");
  EXPECT_EQ(lines[1], "active moveStick => false");
  EXPECT_EQ(lines[2], "active lookStick => false");
  EXPECT_EQ(lines[3], "active attackButton => false");
  EXPECT_EQ(lines[4], "get Vork.ThirdPersonMovement.isMobile => false");
  // It sinks to the floor meanwhile, but a finger where the stick would be walks nothing.
  const std::vector<float> before = Position(ValueOf(lines[5], "position Vork"));
  const std::vector<float> after = Position(ValueOf(lines[6], "position Vork"));
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[2], before[2]);
}

}  // namespace
}  // namespace vork::testing
