// Keys between and beyond, clip time for loops and one-shots, and the clips that are refused.

#include "platform/animation/animation_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace vork {
namespace {

// Checks the clip arithmetic with no scene or animator: literal key lists go to the sampling
// functions, a bare clip to LocalTime, and clips with one fault each to ValidateClip. The tests
// share no state, so their order does not matter. Most checks run from tables that pair an input
// with its expected result.
TEST(AnimationClipTest, KeysInterpolateBetweenAndHoldBeyond) {
  // The first key sits at 0.25 rather than 0, so time 0 falls before it and must return its 30
  // degrees.
  const std::vector<AngleKey> swing = {{0.25f, 30}, {0.75f, -30}, {1, 0}};
  struct Case {
    float time;
    float degrees;
  };
  // Time 0.5 is midway from 30 to -30, hence 0; 0.875 is midway from -30 to 0, hence -15; 3 lies
  // past the last key and holds its 0.
  for (const Case& c :
       {Case{0, 30}, Case{0.25f, 30}, Case{0.5f, 0}, Case{0.875f, -15}, Case{1, 0}, Case{3, 0}}) {
    EXPECT_NEAR(SampleAngle(swing, c.time), c.degrees, 1e-4f) << c.time;
  }

  const std::vector<RotationKey> turn = {{0, Quaternion::Identity()},
                                         {1, Quaternion::AngleAxis(120, Vector3::Up())}};
  EXPECT_NEAR(
      Quaternion::Angle(SampleRotation(turn, 0.25f), Quaternion::AngleAxis(30, Vector3::Up())), 0,
      1e-2f);

  // Key times are not fractions of the list: time 1 of 2 is halfway, which gives y = 4 / 2 and z =
  // 2 / 2.
  const std::vector<PositionKey> rise = {{0, {0, 0, 0}}, {2, {0, 4, 2}}};
  const Vector3 halfway = SamplePosition(rise, 1);
  EXPECT_NEAR(halfway.y, 2, 1e-5f);
  EXPECT_NEAR(halfway.z, 1, 1e-5f);
}

TEST(AnimationClipTest, LoopsWrapAndOneShotsHoldTheirEnd) {
  struct Case {
    bool looping;
    // Double, because near 3600 neighbouring floats lie about 0.00024 apart, coarser than the
    // tolerance below.
    double played;
    float local;
  };
  AnimationClip clip;
  clip.length = 0.5f;
  // A loop played for exactly its length is back at 0, not at its end, and 3600.2 is 7200 whole
  // loops plus 0.2. A one-shot clamps on both sides: 0.7 to 0.5 and -1 to 0.
  for (const Case& c :
       {Case{true, 0.2, 0.2f}, Case{true, 0.7, 0.2f}, Case{true, 0.5, 0}, Case{true, 3600.2, 0.2f},
        Case{false, 0.2, 0.2f}, Case{false, 0.7, 0.5f}, Case{false, -1, 0}}) {
    clip.looping = c.looping;
    EXPECT_NEAR(clip.LocalTime(c.played), c.local, 1e-4f)
        << (c.looping ? "loop " : "once ") << c.played;
  }
}

TEST(AnimationClipTest, ValidationNamesTheFault) {
  struct Case {
    const char* fault;
    std::function<void(AnimationClip&)> spoil;
  };
  const Case cases[] = {
      {"length", [](AnimationClip& c) { c.length = 0; }},
      {"length", [](AnimationClip& c) { c.length = std::nanf(""); }},
      {"outside the clip",
       [](AnimationClip& c) {
         // The length is left at its default here: 1.5 has to lie beyond it, while the sound clip
         // below needs a key at 1 to fit.
         c.Curve("Leg").angleX = {{1.5f, 0}};
       }},
      {"out of time order",
       [](AnimationClip& c) {
         c.Curve("Leg").angleY = {{0.5f, 0}, {0.25f, 1}};
       }},
      {"not a finite number",
       [](AnimationClip& c) {
         c.Curve("Leg").angleZ = {{0, std::nanf("")}};
       }},
      {"not a finite number",
       [](AnimationClip& c) {
         // The four zeros are finite, but normalizing them would divide by a length of 0, so this
         // is expected under the same message as NaN.
         c.Curve("Leg").rotation = {{0, Quaternion(0, 0, 0, 0)}};
       }},
      {"both as a whole rotation and as angles",
       [](AnimationClip& c) {
         // Both calls must reach the same curve; two separate ones would be reported as a
         // duplicate instead.
         c.Curve("Leg").angleX = {{0, 1}};
         c.Curve("Leg").rotation = {{0, Quaternion::Identity()}};
       }},
      {"has two curves",
       [](AnimationClip& c) {
         // Pushed directly, because Curve() hands back the existing curve for a name and could not
         // make a duplicate.
         c.curves.push_back(BoneCurve{"Leg"});
         c.curves.push_back(BoneCurve{"Leg"});
       }},
  };
  for (const Case& c : cases) {
    AnimationClip clip;
    clip.name = "bite";
    c.spoil(clip);
    const Result<void> checked = ValidateClip(clip);
    ASSERT_FALSE(checked.ok()) << c.fault;
    EXPECT_NE(checked.error().find(c.fault), std::string::npos) << checked.error();
    EXPECT_NE(checked.error().find("\"bite\""), std::string::npos) << checked.error();
  }

  AnimationClip sound;
  // Equal times are in order, unlike 0.25 after 0.5 above.
  sound.Curve("Leg").angleX = {{0, 0}, {0.5f, 10}, {0.5f, 20}, {1, 0}};  // a step at 0.5 s
  EXPECT_TRUE(ValidateClip(sound).ok());
}

}  // namespace
}  // namespace vork
