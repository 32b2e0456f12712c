// Keys, axes and touches as a frame sees them.

#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/test_scene.h"

namespace vork {
namespace {

// Pairs both reads of a key so that one comparison checks them together: a key can be held without
// being down, but a fresh press shows both.
struct KeyState {
  bool down, held;
  bool operator==(const KeyState&) const = default;
};
// GoogleTest finds this through the namespace of KeyState and prints a failed pair with it;
// without it the message would show raw bytes.
std::ostream& operator<<(std::ostream& out, const KeyState& s) {
  return out << "{down " << s.down << ", held " << s.held << "}";
}

// The braces fill KeyState in the order of its fields, down first and then held.
KeyState Read(const Input& input, const char* key) {
  return {input.GetKeyDown(key), input.GetKey(key)};
}

// Feeding a key does not change what is read until BeginFrame, which also works out whether the
// key went down since the frame before.
TEST(InputTest, KeyIsDownOnlyInTheFrameAfterItWasFed) {
  Input input;
  input.FeedKey("q", true);
  EXPECT_EQ(Read(input, "q"), (KeyState{false, false}));  // nothing before the frame begins
  input.BeginFrame();
  EXPECT_EQ(Read(input, "q"), (KeyState{true, true}));
  input.BeginFrame();
  EXPECT_EQ(Read(input, "q"), (KeyState{false, true}));
  input.FeedKey("q", true);  // already held: no second press
  input.BeginFrame();
  EXPECT_EQ(Read(input, "q"), (KeyState{false, true}));
  // A release waits for BeginFrame in the same way as a press.
  input.FeedKey("q", false);
  input.BeginFrame();
  EXPECT_EQ(Read(input, "q"), (KeyState{false, false}));
  EXPECT_EQ(Read(input, "escape"), (KeyState{false, false}));
}

// FeedPress stands for a press and its release in one call. The key still reads as pressed for one
// whole frame, then down and held drop together, with no release to feed.
TEST(InputTest, PressIsDownNextFrameAndUpInTheOneAfter) {
  Input input;
  input.FeedPress("i");
  const std::vector<KeyState> frames = {{true, true}, {false, false}, {false, false}};
  for (std::size_t i = 0; i < frames.size(); ++i) {
    input.BeginFrame();
    EXPECT_EQ(Read(input, "i"), frames[i]) << "frame " << i + 1;
  }
  // Two keys pressed together, each on its own.
  input.FeedPress("a");
  input.FeedPress("b");
  input.BeginFrame();
  EXPECT_EQ(Read(input, "a"), (KeyState{true, true}));
  EXPECT_EQ(Read(input, "b"), (KeyState{true, true}));
  input.BeginFrame();
  EXPECT_EQ(Read(input, "a"), (KeyState{false, false}));
  EXPECT_EQ(Read(input, "b"), (KeyState{false, false}));
}

// Opposite keys cancel to 0, while two keys for the same side do not add up: "a" with "left" gives
// -1, not -2.
TEST(InputTest, AxesFromKeys) {
  struct Case {
    std::vector<const char*> keys;
    float horizontal, vertical;
  };
  const Case cases[] = {
      {{}, 0, 0},
      {{"a"}, -1, 0},
      {{"d"}, 1, 0},
      {{"left"}, -1, 0},
      {{"right"}, 1, 0},
      {{"a", "d"}, 0, 0},
      {{"a", "left"}, -1, 0},
      {{"w"}, 0, 1},
      {{"s"}, 0, -1},
      {{"up"}, 0, 1},
      {{"down"}, 0, -1},
      {{"w", "s"}, 0, 0},
      {{"d", "w"}, 1, 1},
      {{"left", "down"}, -1, -1},
  };
  for (const Case& c : cases) {
    // A new Input for each row, since a fed key stays held and would leak into the next row.
    Input input;
    std::string name;
    for (const char* key : c.keys) {
      input.FeedKey(key, true);
      name += std::string(key) + " ";
    }
    input.BeginFrame();
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), c.horizontal) << name;
    EXPECT_EQ(input.GetAxisRaw("Vertical"), c.vertical) << name;
    EXPECT_EQ(input.GetAxisRaw("Mouse X"), 0) << name;
  }
}

// An override replaces the keys on its own axis alone: with "d" and "w" held, Horizontal reads
// -0.5 while Vertical still reads 1 from "w".
TEST(InputTest, SetAxisOverridesTheKeys) {
  Input input;
  input.FeedKey("d", true);
  input.FeedKey("w", true);
  input.BeginFrame();
  input.SetAxis("Horizontal", -0.5f);
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), -0.5f);
  EXPECT_EQ(input.GetAxisRaw("Vertical"), 1);
  input.SetAxis("Vertical", 3);  // held to the range
  // Overrides outlast the frame in which they were set, unlike a press.
  input.BeginFrame();
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), -0.5f);
  EXPECT_EQ(input.GetAxisRaw("Vertical"), 1);
  // The 3 above reads as 1, which the held "w" would give as well. Reading -1 here shows that the
  // override is what counts and that it is clamped at the lower end too.
  input.SetAxis("Vertical", -7);
  EXPECT_EQ(input.GetAxisRaw("Vertical"), -1);
  // Zero is an override like any other value and does not hand the axis back to "w", which would
  // give 1.
  input.SetAxis("Vertical", 0);
  EXPECT_EQ(input.GetAxisRaw("Vertical"), 0);
}

// The phase is used as an index, so the names must stay in the order of the TouchPhase values.
// Coordinates lose their fraction, and each touch ends in a space, which the expected strings need
// as well.
std::string Describe(const std::vector<Touch>& touches) {
  static const char* const kPhases[] = {"Began", "Moved", "Stationary", "Ended"};
  std::string text;
  for (const Touch& t : touches) {
    text += std::to_string(t.fingerId) + ":" + kPhases[static_cast<int>(t.phase)] + "(" +
            std::to_string(static_cast<int>(t.x)) + "," + std::to_string(static_cast<int>(t.y)) +
            ") ";
  }
  return text;
}

TEST(InputTest, TouchPhasesBeganStationaryMovedEndedGone) {
  Input input;
  struct Step {
    std::vector<Touch> fed;
    std::string seen;
  };
  // The rows run on one Input and build on each other: a finger fed once stays in the list, as
  // stationary, until the frame after its end.
  const Step steps[] = {
      {{{0, 10, 20, TouchPhase::kBegan}}, "0:Began(10,20) "},
      {{}, "0:Stationary(10,20) "},
      {{{0, 15, 25, TouchPhase::kMoved}, {1, 100, 100, TouchPhase::kBegan}},
       "0:Moved(15,25) 1:Began(100,100) "},
      {{}, "0:Stationary(15,25) 1:Stationary(100,100) "},
      {{{0, 16, 26, TouchPhase::kEnded}}, "0:Ended(16,26) 1:Stationary(100,100) "},
      {{}, "1:Stationary(100,100) "},
      {{{1, 100, 100, TouchPhase::kEnded}}, "1:Ended(100,100) "},
      {{}, ""},
      // Put down and moved between two frames: still reads as begun.
      {{{2, 1, 1, TouchPhase::kBegan}, {2, 5, 5, TouchPhase::kMoved}}, "2:Began(5,5) "},
      {{{2, 6, 6, TouchPhase::kMoved}}, "2:Moved(6,6) "},
  };
  int frame = 0;
  for (const Step& step : steps) {
    // Everything in a row is fed before the frame begins, so two events for one finger merge into
    // one touch with the latest position.
    for (const Touch& t : step.fed) input.FeedTouch(t.fingerId, t.x, t.y, t.phase);
    input.BeginFrame();
    EXPECT_EQ(Describe(input.touches()), step.seen) << "frame " << ++frame;
  }
}

// A captured pointer stays put while the mouse moves, so the look reads the motion, not
// where the pointer is.
TEST(InputTest, MouseMotionAddsUpUntilTheNextFrameAndThenReadsZero) {
  Input input;
  input.FeedMouseMotion(10, -2);
  input.FeedMouseMotion(5, 1);
  EXPECT_EQ(input.mouseDeltaX(), 0) << "nothing before the frame begins";
  input.BeginFrame();
  EXPECT_EQ(input.mouseDeltaX(), 15);
  EXPECT_EQ(input.mouseDeltaY(), -1);
  EXPECT_FALSE(input.mousePresent()) << "motion alone puts no pointer on the screen";
  input.BeginFrame();
  EXPECT_EQ(input.mouseDeltaX(), 0);
  EXPECT_EQ(input.mouseDeltaY(), 0);
  // The pointer's position and its motion are separate: x stays at 300 although the motion fed
  // next is -4.
  input.FeedMouse(300, 200, false);
  input.FeedMouseMotion(-4, 0);
  input.BeginFrame();
  EXPECT_EQ(input.mouseX(), 300);
  EXPECT_EQ(input.mouseDeltaX(), -4);
}

// The press is fed before the first Frame, and that frame's update must already see it. This fails
// if updates ran before the input's frame began, or if a press lasted longer than one frame.
TEST(InputTest, EngineAppliesInputBeforeTheFramesSteps) {
  using test::Recorder;
  Engine engine;
  engine.scenes().Register(0, "Test", [](Scene&) {});
  engine.scenes().LoadNow(0);
  Recorder& probe = engine.scene().CreateObject("Reader").AddComponent<Recorder>();
  std::vector<bool> seen;
  probe.on_update = [&](Recorder& self) { seen.push_back(self.engine().input().GetKeyDown("q")); };
  engine.input().FeedPress("q");
  for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60);
  EXPECT_EQ(seen, (std::vector<bool>{true, false, false}));
}

}  // namespace
}  // namespace vork
