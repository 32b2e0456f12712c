/*
 * Checks rotations mostly by what they do to vectors and by the angle between two of them, because
 * a quaternion and its negative are the same rotation and comparing components would tell them
 * apart. The first tests pin the Euler convention against sines, cosines and fixed axes, and later
 * ones use Euler to build their expected values, so a failure there is best read first. Angles are
 * in degrees. Angles read back are compared ignoring whole turns, with their range checked
 * separately.
 */
#include "platform/math/quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vork {
namespace {

constexpr float kPi = 3.14159265358979f;
// With x to the right, y up and z forward, these are the negatives of Up, Right and Forward.
const Vector3 kDown{0, -1, 0}, kLeft{-1, 0, 0}, kBack{0, 0, -1};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Distance between two angles in degrees, ignoring whole turns.
float AngleGap(float a, float b) {
  // For 359.99 against 0 the remainder is 359.99, and taking it from 360 leaves a gap of 0.01. For
  // 725 against 5 the remainder is already 0.
  float gap = std::fmod(std::fabs(a - b), 360.0f);
  return std::fmin(gap, 360.0f - gap);
}

// Accepts 360 where 0 is expected, so tests that care about the range call ExpectInRange as well.
void ExpectAngles(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_LT(AngleGap(actual.x, expected.x), tolerance) << actual.x << " vs " << expected.x;
  EXPECT_LT(AngleGap(actual.y, expected.y), tolerance) << actual.y << " vs " << expected.y;
  EXPECT_LT(AngleGap(actual.z, expected.z), tolerance) << actual.z << " vs " << expected.z;
}

// Zero is allowed and 360 is not, so each direction has a single reading. A NaN fails both
// comparisons.
void ExpectInRange(Vector3 angles) {
  for (float a : {angles.x, angles.y, angles.z}) {
    EXPECT_GE(a, 0.0f);
    EXPECT_LT(a, 360.0f);
  }
}

// Yaw 90 takes forward to {1, 0, 0}, that is, to the right. Euler and AngleAxis must agree on
// this, also for negative angles and past a whole turn: 450 acts as 90.
TEST(QuaternionTest, YawTurnsForwardTowardsSinCos) {
  for (float yaw : {0.0f, 30.0f, 90.0f, 180.0f, 270.0f, -90.0f, -45.0f, 450.0f}) {
    float r = yaw * kPi / 180;
    Vector3 expected{std::sin(r), 0, std::cos(r)};
    ExpectNear(Quaternion::Euler(0, yaw, 0) * Vector3::Forward(), expected);
    ExpectNear(Quaternion::AngleAxis(yaw, Vector3::Up()) * Vector3::Forward(), expected);
  }
}

TEST(QuaternionTest, PitchAndRollDirections) {
  struct Case {
    Vector3 euler, input, expected;
  };
  // The sine and cosine of 45 degrees: a pitch of 45 lowers forward to {0, -h, h}. Positive pitch
  // looks down, and positive roll lifts the right side.
  const float h = std::sqrt(0.5f);
  for (const Case& c : std::vector<Case>{
           {{90, 0, 0}, Vector3::Forward(), kDown},
           {{-90, 0, 0}, Vector3::Forward(), Vector3::Up()},
           {{45, 0, 0}, Vector3::Forward(), {0, -h, h}},
           {{90, 0, 0}, Vector3::Up(), Vector3::Forward()},
           {{0, 0, 90}, Vector3::Right(), Vector3::Up()},
           {{0, 0, 90}, Vector3::Up(), kLeft},
           {{0, 0, -90}, Vector3::Right(), kDown},
           {{0, 90, 0}, Vector3::Right(), kBack},
       }) {
    ExpectNear(Quaternion::Euler(c.euler) * c.input, c.expected);
  }
}

TEST(QuaternionTest, EulerAppliesRollThenPitchThenYaw) {
  // Pitch 30 first, then yaw 90: forward dips, then swings to the right.
  ExpectNear(Quaternion::Euler(30, 90, 0) * Vector3::Forward(), {std::sqrt(3.0f) / 2, -0.5f, 0});
  // Roll 90 takes Right to Up, then pitch 90 takes Up to Forward.
  ExpectNear(Quaternion::Euler(90, 0, 90) * Vector3::Right(), Vector3::Forward());
  // The rightmost factor acts first, so this product is roll, pitch, yaw written out. Swapping two
  // factors would change the result.
  for (Vector3 e : {Vector3{10, 20, 30}, Vector3{-70, 200, 95}, Vector3{400, -30, 181}}) {
    Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::Up()) *
                          Quaternion::AngleAxis(e.x, Vector3::Right()) *
                          Quaternion::AngleAxis(e.z, Vector3::Forward());
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(e), composed), 1e-3f);
  }
}

// Pitch takes forward to down, and yaw about the vertical leaves it there. The other way round,
// yaw takes forward to the right, which is the axis of the pitch, so the pitch leaves it alone.
TEST(QuaternionTest, ProductAppliesRightOperandFirst) {
  Quaternion yaw = Quaternion::Euler(0, 90, 0), pitch = Quaternion::Euler(90, 0, 0);
  ExpectNear((yaw * pitch) * Vector3::Forward(), kDown);             // pitch, then yaw
  ExpectNear((pitch * yaw) * Vector3::Forward(), Vector3::Right());  // yaw, then pitch
  Vector3 v{0.3f, -2, 5};
  ExpectNear((yaw * pitch) * v, yaw * (pitch * v));
  ExpectNear(yaw.Inverse() * (yaw * v), v);
}

TEST(QuaternionTest, AngleAxisAcceptsAnyAxisLength) {
  EXPECT_LT(Quaternion::Angle(Quaternion::AngleAxis(40, {0, 5, 0}), Quaternion::Euler(0, 40, 0)),
            1e-3f);
  // A zero axis has no direction to normalize, and must give the identity rather than NaN.
  Quaternion none = Quaternion::AngleAxis(40, Vector3::Zero());
  EXPECT_EQ(none.w, 1.0f);
  EXPECT_EQ(none.x, 0.0f);
}

// Pitch stays within 90 degrees of level in these rows. The readings are pinned because another
// triple can mean the same rotation: {45, 180, 0} equals {135, 0, 180}, and the first form is the
// one expected.
TEST(QuaternionTest, EulerAnglesReadBackSimpleCases) {
  struct Case {
    Vector3 input, expected;
  };
  for (const Case& c : std::vector<Case>{
           {{0, 0, 0}, {0, 0, 0}},
           {{10, 20, 30}, {10, 20, 30}},
           {{-10, 0, 0}, {350, 0, 0}},
           {{0, -90, 0}, {0, 270, 0}},
           {{0, 0, -45}, {0, 0, 315}},
           {{0, 370, 0}, {0, 10, 0}},
           {{0, 360, 0}, {0, 0, 0}},
           {{45, 180, 0}, {45, 180, 0}},
           {{-30, -60, 200}, {330, 300, 200}},
       }) {
    Vector3 read = Quaternion::Euler(c.input).EulerAngles();
    ExpectAngles(read, c.expected);
    ExpectInRange(read);
  }
  // Compared directly, since ExpectAngles would take -10 for 350.
  Vector3 read = Quaternion::Euler(-10, 0, 0).EulerAngles();
  EXPECT_NEAR(read.x, 350, 1e-4);
}

// Compares rotations and not angles, because the input triple need not come back: {135, 0, 0} and
// {45, 180, 180} are one rotation. The grid includes both locks, values a degree beside one, and
// angles beyond a whole turn.
TEST(QuaternionTest, EulerAnglesRebuildTheRotationOnAGrid) {
  const float grid[] = {-400, -270, -135, -90, -45, -10, 0,   10,  45,
                        89,   90,   91,   135, 180, 270, 359, 360, 725};
  for (float x : grid) {
    for (float y : grid) {
      for (float z : grid) {
        Quaternion q = Quaternion::Euler(x, y, z);
        Vector3 read = q.EulerAngles();
        ExpectInRange(read);
        // ASSERT stops at the first bad triple instead of reporting thousands of them.
        ASSERT_LT(Quaternion::Angle(Quaternion::Euler(read), q), 1e-3f)
            << x << " " << y << " " << z;
      }
    }
  }
}

// With pitch at 90 or -90, yaw and roll turn about the same vertical line, so just their
// difference or sum can be recovered. Roll reads as 0 and yaw takes the rest: 30 - 45 = -15 reads
// as 345, and 30 + 45 = 75.
TEST(QuaternionTest, GimbalLockPutsEverythingInYaw) {
  struct Case {
    Vector3 input, expected;
  };
  for (const Case& c : std::vector<Case>{
           {{90, 30, 45}, {90, 345, 0}},   // pitch +90: yaw - roll
           {{-90, 30, 45}, {270, 75, 0}},  // pitch -90: yaw + roll
           {{270, 30, 45}, {270, 75, 0}},
           {{90, 0, 0}, {90, 0, 0}},
           {{90, 0, 90}, {90, 270, 0}},
       }) {
    Vector3 read = Quaternion::Euler(c.input).EulerAngles();
    ExpectAngles(read, c.expected, 1e-3f);
    ExpectInRange(read);
  }
  // A locked rotation carrying float noise from products is still read as locked.
  Quaternion r = Quaternion::AngleAxis(37, {1, 2, 3});
  // r and its inverse cancel except for rounding, so the answer must match the first row above.
  Quaternion noisy = r * (r.Inverse() * Quaternion::Euler(90, 30, 45));
  ExpectAngles(noisy.EulerAngles(), {90, 345, 0}, 1e-3f);
  // Just off the lock the read-back still rebuilds the rotation.
  for (float pitch : {89.9f, 89.999f, 89.9999f, 90.0001f, -89.9999f, 90.001f}) {
    // Whether such a pitch is read as locked is left open here; it is the rebuilt rotation that
    // must match.
    Quaternion q = Quaternion::Euler(pitch, 20, 40);
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(q.EulerAngles()), q), 1e-3f) << pitch;
  }
}

// Includes directions along, against and almost along each up vector or some of them, where the up
// axis cannot be found by projection. The result must still be finite, with a unit up axis at
// right angles to forward.
TEST(QuaternionTest, LookRotationPointsForwardAlongTheDirection) {
  const Vector3 directions[] = {
      Vector3::Forward(), Vector3::Right(), kBack,          kLeft,           Vector3::Up(), kDown,
      {1, 2, 3},          {-4, -1, 0.5f},   {0.001f, 1, 0}, {0, -1, 0.0001f}};
  for (Vector3 up : {Vector3::Up(), Vector3::Right(), Vector3{0, 3, 1}}) {
    for (Vector3 direction : directions) {
      Quaternion q = Quaternion::LookRotation(direction, up);
      ASSERT_TRUE(q.IsFinite());
      Vector3 forward = q * Vector3::Forward(), look_up = q * Vector3::Up();
      // Directions may have any length, so the expected forward is normalized.
      ExpectNear(forward, direction.Normalized());
      EXPECT_NEAR(look_up.Length(), 1, 1e-5);
      EXPECT_NEAR(Vector3::Dot(look_up, forward), 0, 1e-5);
      // The up axis is `up` made orthogonal to forward, unless the two are (nearly) parallel.
      Vector3 expected_up = (up - forward * Vector3::Dot(up, forward));
      // What remains of up here shrinks to nothing as the two become parallel: for {0.001, 1, 0}
      // with the default up it is about 0.001 long, too short to give a dependable direction, so
      // that pair skips this check.
      if (expected_up.Length() > 1e-2f) ExpectNear(look_up, expected_up.Normalized(), 1e-4f);
    }
  }
}

// A zero direction gives the identity, as there is nothing to look at.
TEST(QuaternionTest, LookRotationSpecialCases) {
  EXPECT_LT(Quaternion::Angle(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity()),
            1e-4f);
  EXPECT_LT(Quaternion::Angle(Quaternion::LookRotation(Vector3::Forward()), Quaternion::Identity()),
            1e-4f);
  EXPECT_LT(
      Quaternion::Angle(Quaternion::LookRotation(Vector3::Right()), Quaternion::Euler(0, 90, 0)),
      1e-3f);
  // Straight down or up with the default up: a pure pitch, as from the identity.
  EXPECT_LT(Quaternion::Angle(Quaternion::LookRotation(kDown), Quaternion::Euler(90, 0, 0)), 1e-3f);
  // Comparing whole rotations also pins the roll, which the direction alone leaves free: looking
  // up, the up axis must end at kBack.
  EXPECT_LT(
      Quaternion::Angle(Quaternion::LookRotation(Vector3::Up()), Quaternion::Euler(-90, 0, 0)),
      1e-3f);
  // A zero up falls back to the world up.
  ExpectNear(Quaternion::LookRotation(Vector3::Right(), Vector3::Zero()) * Vector3::Up(),
             Vector3::Up());
}

// 10 and 350 are 20 degrees apart through 0, so halfway is 0 and not 180.
TEST(QuaternionTest, SlerpTakesTheShorterArc) {
  Quaternion a = Quaternion::Euler(0, 10, 0), b = Quaternion::Euler(0, 350, 0);
  EXPECT_LT(Quaternion::Angle(Quaternion::Slerp(a, b, 0.5f), Quaternion::Identity()), 1e-3f);
  // The same rotation written as -q still goes the short way.
  Quaternion q = Quaternion::Euler(0, 90, 0);
  // Same rotation, but its dot product with the identity is negative. Without allowing for that
  // sign the path would be the 270 degree one, with its middle at yaw -135 instead of 45.
  Quaternion negated{-q.x, -q.y, -q.z, -q.w};
  Quaternion half = Quaternion::Slerp(Quaternion::Identity(), negated, 0.5f);
  EXPECT_LT(Quaternion::Angle(half, Quaternion::Euler(0, 45, 0)), 1e-3f);
  EXPECT_LT(Quaternion::Angle(Quaternion::Slerp(Quaternion::Identity(), q, 0.25f),
                              Quaternion::Euler(0, 22.5f, 0)),
            1e-3f);
  // Endpoints, clamping, and nearly equal inputs.
  EXPECT_LT(Quaternion::Angle(Quaternion::Slerp(a, b, 0), a), 1e-3f);
  // A parameter beyond 0 to 1 stops at the nearer endpoint and does not extrapolate.
  EXPECT_LT(Quaternion::Angle(Quaternion::Slerp(a, b, 2), b), 1e-3f);
  EXPECT_LT(Quaternion::Angle(Quaternion::Slerp(a, b, -1), a), 1e-3f);
  // The usual slerp formula divides by the sine of the angle between the inputs, which is almost 0
  // here.
  Quaternion near = Quaternion::Euler(0, 10.001f, 0);
  EXPECT_TRUE(Quaternion::Slerp(a, near, 0.5f).IsFinite());
  EXPECT_LT(Quaternion::Angle(Quaternion::Slerp(a, near, 0.5f), a), 1e-3f);
}

// Measures the shorter way round, so 270 counts as 90 and 350 as 10, and two whole turns count as
// nothing.
TEST(QuaternionTest, AngleIsBetweenZeroAndOneEighty) {
  struct Case {
    float yaw, expected;
  };
  for (const Case& c :
       std::vector<Case>{{0, 0}, {90, 90}, {180, 180}, {270, 90}, {-30, 30}, {350, 10}, {720, 0}}) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, c.yaw, 0)),
                c.expected, 1e-3)
        << c.yaw;
  }
  Quaternion q = Quaternion::Euler(10, 20, 30);
  // The negated quaternion must be 0 away, not 360.
  EXPECT_NEAR(Quaternion::Angle(q, {-q.x, -q.y, -q.z, -q.w}), 0, 1e-4);
}

TEST(QuaternionTest, NormalizedAndFinite) {
  Quaternion q = Quaternion{0, 2, 0, 2}.Normalized();
  EXPECT_NEAR(q.y, std::sqrt(0.5f), 1e-6);
  EXPECT_NEAR(q.w, std::sqrt(0.5f), 1e-6);
  EXPECT_TRUE(q.IsFinite());
  // One NaN or infinite component is enough to fail the check.
  EXPECT_FALSE((Quaternion{0, NAN, 0, 1}).IsFinite());
  EXPECT_FALSE((Quaternion{0, 0, INFINITY, 1}).IsFinite());
}

TEST(WrapDegreesTest, WrapsIntoZeroToThreeSixty) {
  struct Case {
    float input, expected;
  };
  // The hard row is -1e-7: adding 360 rounds to exactly 360 in a float, which lies outside the
  // range, so it has to read as 0.
  for (const Case& c : std::vector<Case>{{0, 0},
                                         {10, 10},
                                         {360, 0},
                                         {720, 0},
                                         {-360, 0},
                                         {-90, 270},
                                         {370, 10},
                                         {-370, 350},
                                         {359.5f, 359.5f},
                                         {-1e-7f, 0},
                                         {-1e-3f, 359.999f},
                                         {-0.0f, 0},
                                         {-720, 0}}) {
    float wrapped = WrapDegrees(c.input);
    EXPECT_NEAR(wrapped, c.expected, 1e-4) << c.input;
    // Negative zero equals zero in the other comparisons, so its sign needs its own check. Rows
    // such as -720 can produce it, as std::fmod keeps the sign of its first argument.
    EXPECT_FALSE(std::signbit(wrapped)) << c.input << " reads back as -0";
    EXPECT_GE(wrapped, 0.0f);
    EXPECT_LT(wrapped, 360.0f) << c.input;
  }
}

}  // namespace
}  // namespace vork
