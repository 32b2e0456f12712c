// Sliders and check boxes: values, change actions and what a pointer does to them.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/ui/ui_test_scene.h"

namespace vork::ui_test {
namespace {

// Drives sliders and a check box through setters and simulated touches, then compares the value
// held with the change actions that ran. MakeSlider builds a slider whose listener appends to
// changes_, so that list is the exact sequence of notifications a test caused; the check box test
// keeps a local list instead. Touches are fed first and their effect is checked after a Step(), so
// a check placed before the Step() would still see the old value.
class ControlsTest : public UiTest {
 protected:
  /// A 200×20 slider at (100, 100) with a handle area the size of the slider.
  Slider& MakeSlider(float min, float max, bool whole, float start) {
    SceneObject& object = MakeBox("Slider", {100, 100, 200, 20});
    object.AddComponent<UiImage>();
    SceneObject& area = scene().CreateObject("Handle Slide Area", &object);
    RectOf(area).Stretch();
    SceneObject& handle = MakeBox("Handle", {0, 0, 20, 20}, &area);
    RectOf(handle).SetPivot({0.5f, 0.5f});
    RectOf(handle).SetSizeDelta({20, 0});  // the slider stretches it over the area's height
    handle.AddComponent<UiImage>();
    Slider& slider = object.AddComponent<Slider>();
    slider.minValue = min;
    slider.maxValue = max;
    slider.wholeNumbers = whole;
    // The start value is set silently and before the listener is added, so changes_ begins without
    // an entry for the setup.
    slider.SetValueWithoutNotify(start);
    slider.handleRect = &RectOf(handle);
    slider.onValueChanged.AddListener([this](float value) { changes_.push_back(value); });
    return slider;
  }

  // Values the listeners received, oldest first. Sliders made in the same test share it, so a loop
  // that makes several must clear it for each case.
  std::vector<float> changes_;
};

TEST_F(ControlsTest, SliderRunsItsChangeActionOnlyWhenTheValueReallyChanges) {
  struct Case {
    const char* name;
    float min, max;
    bool whole;
    float start, set;
    float expected;
    bool runs;
  };
  // Rounding and clamping come before the comparison with the held value: 3.4 becomes 3, which is
  // already held, so nothing runs, while 6.6 becomes 7 and runs once with 7. With the bounds
  // swapped (10 to 0), 20 still ends at the larger bound, 10.
  const Case cases[] = {
      {"same value", 0, 10, false, 3, 3, 3, false},
      {"new value", 0, 10, false, 3, 5.5f, 5.5f, true},
      {"above the range clamps", 0, 10, false, 3, 12, 10, true},
      {"below the range at the minimum already", 0, 10, false, 0, -4, 0, false},
      {"whole numbers round", 0, 10, true, 3, 6.6f, 7, true},
      {"whole numbers round to the value held", 0, 10, true, 3, 3.4f, 3, false},
      {"ties go to the even neighbour", 0, 10, true, 3, 2.5f, 2, true},
      {"range given upside down", 10, 0, false, 5, 20, 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    changes_.clear();
    Slider& slider = MakeSlider(c.min, c.max, c.whole, c.start);
    // The starts lie within their ranges and are whole where rounding is on, so setup must leave
    // them unchanged; otherwise the "same value" cases would prove nothing.
    ASSERT_EQ(slider.value, c.start);
    slider.SetValue(c.set);
    EXPECT_EQ(slider.value, c.expected);
    EXPECT_EQ(changes_, c.runs ? std::vector<float>{c.expected} : std::vector<float>{});
    scene().DestroyNow(slider.object());
  }
}

TEST_F(ControlsTest, SliderRefusesANonNumberAndKeepsItsValue) {
  Slider& slider = MakeSlider(0, 10, false, 4);
  // NaN compares unequal even to itself, so a plain "is it different" check would take it for a
  // change.
  slider.SetValue(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(slider.value, 4);
  EXPECT_TRUE(changes_.empty());
  EXPECT_EQ(ErrorLogLines(), std::vector<std::string>{"Slider on \"" + slider.object().name() +
                                                      "\": non-finite value refused"});
}

TEST_F(ControlsTest, SliderBindingsGetTheValueOrNothing) {
  Slider& slider = MakeSlider(0, 10, true, 0);
  Counter& counter = scene().CreateObject("GameData").AddComponent<Counter>();
  // "Take" receives the slider's value and "Bump" receives nothing. An unknown name is refused at
  // binding time, with false and one log line, and the two earlier bindings keep working.
  EXPECT_TRUE(slider.onValueChanged.Bind(counter, "Take"));
  EXPECT_TRUE(slider.onValueChanged.Bind(counter, "Bump"));
  EXPECT_FALSE(slider.onValueChanged.Bind(counter, "Missing"));
  EXPECT_EQ(ErrorLogLines(), std::vector<std::string>{counter.Type().name() +
                                                      " on \"GameData\": control binding refused: "
                                                      "no operation \"Missing\""});
  slider.SetValue(4);
  slider.SetValue(4);
  EXPECT_EQ(counter.taken, std::vector<float>{4});
  EXPECT_EQ(counter.bumps, 1);
}

TEST_F(ControlsTest, PressingAndDraggingSetTheValueByPosition) {
  Slider& slider = MakeSlider(0, 100, false, 0);
  Touch(0, 150, 110, TouchPhase::kBegan);  // a quarter along the 200-pixel slider
  Step();
  EXPECT_FLOAT_EQ(slider.value, 25);
  // Only x counts on this slider: (250 - 100) / 200 of the range is 75, although y is far below
  // the box.
  Touch(0, 250, 300, TouchPhase::kMoved);  // off the slider: the drag stays with it
  Step();
  EXPECT_FLOAT_EQ(slider.value, 75);
  // x = 900 would give 400, so the value stops at the maximum. Lifting the finger at the same
  // place then adds no fourth change.
  Touch(0, 900, 300, TouchPhase::kMoved);
  Step();
  EXPECT_FLOAT_EQ(slider.value, 100);
  Touch(0, 900, 300, TouchPhase::kEnded);
  Step();
  EXPECT_EQ(changes_, (std::vector<float>{25, 75, 100}));
  // The handle shows the value: at the slider's right end.
  const std::optional<UiBox> handle = slider.handleRect->ScreenBox();
  ASSERT_TRUE(handle);
  EXPECT_FLOAT_EQ(handle->centre().x, 300);
}

TEST_F(ControlsTest, TakingTheHandleDoesNotMakeItJump) {
  Slider& slider = MakeSlider(0, 100, false, 50);
  Step();
  Touch(0, 205, 110, TouchPhase::kBegan);  // 5 pixels right of the handle's centre
  Step();
  EXPECT_FLOAT_EQ(slider.value, 50);
  // The finger moves 40 of 200 pixels, which adds 20 to the 50 held. Without keeping the 5-pixel
  // grab offset, the value would be 72.5.
  Touch(0, 245, 110, TouchPhase::kMoved);
  Step();
  EXPECT_FLOAT_EQ(slider.value, 70);
}

TEST_F(ControlsTest, CheckBoxRunsItsChangeActionOnlyWhenItReallyChanges) {
  UiImage& box = MakeImage("Check", {100, 100, 30, 30});
  UiImage& mark = MakeImage("Checkmark", {5, 5, 20, 20}, &box.object());
  CheckBox& check = box.object().AddComponent<CheckBox>();
  check.graphic = &mark;
  std::vector<bool> changes;
  check.onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
  Step();
  EXPECT_EQ(mark.DisplayedColor().a, 0);  // off: the mark is hidden

  check.SetIsOn(false);
  EXPECT_TRUE(changes.empty());
  check.SetIsOn(true);
  // The repeated call must leave the list at one entry.
  check.SetIsOn(true);
  EXPECT_EQ(changes, std::vector<bool>{true});
  EXPECT_EQ(mark.DisplayedColor().a, 1);

  TapAt(115, 115);  // on the mark, which passes the press to the box
  EXPECT_FALSE(check.isOn);
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  EXPECT_EQ(mark.DisplayedColor().a, 0);

  // The silent setter skips the listener, so the count stays at 2, but it must still show the
  // mark.
  check.SetIsOnWithoutNotify(true);
  EXPECT_EQ(changes.size(), 2u);
  EXPECT_EQ(mark.DisplayedColor().a, 1);
}

}  // namespace
}  // namespace vork::ui_test
