// The creature walking through the facility: the speed and heading of a step, the smooth turn
// and the neck bending into it, the hold on its height, the idle timers of the touch sticks,
// and what the creature does not do before the run or while it is dead.

#include "creature/third_person_movement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "joystick/kv_joystick.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/math/quaternion.h"
#include "platform/math/smoothing.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_mover.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"

namespace vork {
namespace {

constexpr float kDt = 1.0f / 60;
constexpr float kSpeed = 6;      // (units / s)
constexpr float kFloor = 0.05f;  // the creature rests here, so the height hold leaves it be
constexpr float kNear = 1e-4f;   // (units) or degrees
constexpr float kBoneX = 10;     // the bone's own pitch and yaw, which bending keeps
constexpr float kBoneY = 20;

float Radians(float degrees) {
  return degrees * 3.14159265f / 180;
}

// The creature's root with its mover, animation and "T-Pose" > "bone11", a camera, a floor,
// and on request two touch sticks. Each Step() is one frame; the creature starts on the first.
class CreatureMovementTest : public ::testing::Test {
 protected:
  CreatureMovementTest() : engine_(std::make_unique<MemoryStore>(), 1) {
    ClearErrorLog();
    engine_.scenes().Register(0, "Creature", [this](Scene& scene) { Build(scene); });
    engine_.scenes().LoadNow(0);
  }

  void TearDown() override { EXPECT_EQ(ErrorLogLines(), std::vector<std::string>{}); }

  void Step(int frames = 1, double seconds = kDt) {
    for (int i = 0; i < frames; ++i) engine_.Frame(seconds);
  }
  /// The creature's first frame, standing, then the player picks a difficulty.
  void StartRun() {
    Step();
    creature_->HasStartedGame();
  }
  void Hold(float h, float v) {
    engine_.input().SetAxis("Horizontal", h);
    engine_.input().SetAxis("Vertical", v);
  }
  /// Where one frame with the keys at (h, v) takes the creature, on the floor.
  Vector3 StepFrom(float h, float v, double seconds = kDt) {
    const Vector3 before = root_->position();
    Hold(h, v);
    Step(1, seconds);
    const Vector3 moved = root_->position() - before;
    return {moved.x, 0, moved.z};
  }
  void UseSticks() {
    creature_->isMobile = true;
    left_ = &scene().CreateObject("moveStick").AddComponent<kv_Joystick>();
    right_ = &scene().CreateObject("lookStick").AddComponent<kv_Joystick>();
    creature_->leftJoyStick = &left_->object();
    creature_->rightJoyStick = &right_->object();
    // The tests push the sticks by their outputs; the sticks' own steps stay off.
    left_->SetEnabled(false);
    right_->SetEnabled(false);
  }
  float Yaw() const { return root_->eulerAngles().y; }
  bool Walking() const { return animator_->GetBool("Walking"); }

  Scene& scene() { return engine_.scene(); }

  Engine engine_;
  SceneObject* root_ = nullptr;
  SceneObject* bone_ = nullptr;
  SceneObject* camera_ = nullptr;
  Animator* animator_ = nullptr;
  ThirdPersonMovement* creature_ = nullptr;
  kv_Joystick* left_ = nullptr;
  kv_Joystick* right_ = nullptr;

 private:
  void Build(Scene& scene) {
    scene.CreateObject("Floor").AddComponent<BoxCollider>().size = {2000, 1, 2000};
    scene.FindAny("Floor")->SetPosition({0, -0.5f, 0});

    root_ = &scene.CreateObject("Creature");
    root_->SetPosition({0, kFloor, 0});
    CharacterMover& mover = root_->AddComponent<CharacterMover>();
    AnimatorControllerDef def;
    def.parameters = {{"Walking", AnimatorParameterType::kBool}};
    def.states = {{"Idle"}};
    animator_ = &root_->AddComponent<Animator>(AnimatorController::Build(def).value());
    SceneObject& model = scene.CreateObject("T-Pose", root_);
    bone_ = &scene.CreateObject("bone11", &model);
    bone_->SetLocalEulerAngles({kBoneX, kBoneY, 0});
    camera_ = &scene.CreateObject("Main Camera");
    camera_->SetPosition({0, 4, -8});
    camera_->SetEulerAngles({20, 0, 0});  // looking down at the creature: only its yaw counts

    creature_ = &root_->AddComponent<ThirdPersonMovement>();
    creature_->controller = &mover;
    creature_->cam = camera_;
    creature_->anim = animator_;
    creature_->bone11 = bone_;
    creature_->speed = kSpeed;
  }
};

TEST_F(CreatureMovementTest, StartClearsTheRunAndHidesThePointer) {
  creature_->isDead = true;
  creature_->hasStarted = true;
  creature_->hasEscaped = true;
  creature_->lastOne = 50;
  creature_->lastPos2 = {1, 2, 3};
  Step();
  EXPECT_FALSE(creature_->isDead);
  EXPECT_FALSE(creature_->hasStarted);
  EXPECT_FALSE(creature_->hasEscaped);
  EXPECT_EQ(creature_->lastOne, 0);
  EXPECT_EQ(creature_->lastPos2, Vector3::Zero());
  EXPECT_FALSE(engine_.input().mousePointerVisible());
}

// A step is speed × frame time long whatever the size of the push, and points at the camera's
// yaw plus the push's own angle.
TEST_F(CreatureMovementTest, WalksAtSpeedAlongTheCameraRelativeHeading) {
  struct Case {
    const char* what;
    float camera_yaw, h, v;
    float heading;  // (degrees) of the step
  };
  const Case cases[] = {
      {"forward", 0, 0, 1, 0},
      {"diagonal is no faster", 0, 1, 1, 45},
      {"back and left", 0, -1, -1, 225},
      {"a light push walks at full speed", 0, 0.2f, 0.1f, 63.434948f},
      {"forward with the camera turned right", 90, 0, 1, 90},
      {"right with the camera turned right", 90, 1, 0, 180},
      {"forward with the camera turned round", 180, 0, 1, 180},
      {"diagonal with the camera at 300", 300, -1, 1, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    camera_->SetEulerAngles({20, c.camera_yaw, 0});
    StartRun();
    const Vector3 step = StepFrom(c.h, c.v);
    EXPECT_NEAR(step.x, kSpeed * kDt * std::sin(Radians(c.heading)), kNear);
    EXPECT_NEAR(step.z, kSpeed * kDt * std::cos(Radians(c.heading)), kNear);
  }
}

TEST_F(CreatureMovementTest, FeetTakeTheNewHeadingAtOnceWhileTheBodyTurnsAfter) {
  StartRun();
  const Vector3 first = StepFrom(1, 0);
  EXPECT_NEAR(first.x, kSpeed * kDt, kNear);
  EXPECT_NEAR(first.z, 0, kNear);
  EXPECT_GT(Yaw(), 0.5f);
  EXPECT_LT(Yaw(), 10);
  Step(120);
  EXPECT_NEAR(Yaw(), 90, 0.01f);
}

TEST_F(CreatureMovementTest, TinyInputSetsWalkingButNeitherTurnsNorMoves) {
  struct Case {
    float h, v;
    float step;  // (units) expected this frame
  };
  const Case cases[] = {
      {0.000005f, 0, 0},
      {0.000003f, -0.000004f, 0},
      {0, 0.00002f, kSpeed * kDt},  // just above the cut: a whole step
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "push (" << c.h << ", " << c.v << ")");
    StartRun();
    root_->SetPosition({0, kFloor, 0});
    const Vector3 step = StepFrom(c.h, c.v);
    EXPECT_TRUE(Walking());
    EXPECT_NEAR(step.Length(), c.step, kNear);
    EXPECT_NEAR(Yaw(), 0, kNear);
  }
}

// On a phone the left stick's push sets the pace, and a long frame is capped per axis at the
// distance of an eighth of a second at full speed.
TEST_F(CreatureMovementTest, StickPushSetsThePaceAndLongFramesAreCapped) {
  struct Case {
    const char* what;
    float h, v;
    double frame;  // (s)
    Vector3 step;
  };
  const float full = kSpeed * kDt;
  const float cap = kSpeed * 0.125f;
  const Case cases[] = {
      {"half push forward", 0, 0.5f, kDt, {0, 0, 0.5f * full}},
      {"half push sideways and forward",
       0.3f,
       0.2f,
       kDt,
       {0.5f * full * 0.83205f, 0, 0.5f * full * 0.5547f}},
      {"full push", 0, 1, kDt, {0, 0, full}},
      {"over-full push walks at full speed",
       0.8f,
       0.8f,
       kDt,
       {full * 0.70711f, 0, full * 0.70711f}},
      {"long frame forward", 0, 1, 0.3, {0, 0, cap}},
      {"long frame diagonal: both axes capped", -1, 1, 0.3, {-cap, 0, cap}},
  };
  UseSticks();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartRun();
    left_->amountH = c.h;
    left_->amountV = c.v;
    const Vector3 step = StepFrom(0, 0, c.frame);
    EXPECT_NEAR(step.x, c.step.x, 1e-3f);
    EXPECT_NEAR(step.z, c.step.z, 1e-3f);
  }
}

TEST_F(CreatureMovementTest, HiddenStickAndKeysOnAPhoneDoNotWalk) {
  UseSticks();
  StartRun();
  left_->amountV = 1;
  left_->object().SetActive(false);
  EXPECT_NEAR(StepFrom(0, 1).Length(), 0, kNear);  // the keys are not read on a phone
  EXPECT_FALSE(Walking());
  left_->object().SetActive(true);
  EXPECT_NEAR(StepFrom(0, 0).Length(), kSpeed * kDt, kNear);
  EXPECT_TRUE(Walking());
}

TEST_F(CreatureMovementTest, StandsStillBeforeTheRunAndWhileDead) {
  struct Case {
    const char* what;
    bool started, dead;
  };
  const Case cases[] = {{"before the run", false, false}, {"dead", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Step();
    creature_->hasStarted = c.started;
    creature_->isDead = c.dead;
    root_->SetPosition({0, kFloor, 0});
    Hold(1, 1);
    Step(10);
    EXPECT_EQ(root_->position(), Vector3(0, kFloor, 0));
    EXPECT_NEAR(Yaw(), 0, kNear);
    EXPECT_FALSE(Walking());
  }
}

TEST_F(CreatureMovementTest, WalkingIsSetEveryFrame) {
  StartRun();
  animator_->SetBool("Walking", true);
  Step();
  EXPECT_FALSE(Walking()) << "no push";
  Hold(0, -1);
  Step();
  EXPECT_TRUE(Walking());
  creature_->isDead = true;
  Step();
  EXPECT_FALSE(Walking()) << "dead";
  creature_->IsVorkDead(false);
  Step();
  EXPECT_TRUE(Walking()) << "revived";
}

// One frame of turning from a heading of `from` with the camera there too.
TEST_F(CreatureMovementTest, BendFollowsTheTurnOfOneFrame) {
  struct Case {
    const char* what;
    float from;  // (degrees) the creature's and the camera's yaw
    float h, v;
    float by_rot, expected;
  };
  const Case cases[] = {
      {"sharp turn right bends right", 100, 1, 0, 0, 1},
      {"sharp turn right stops at the limit", 100, 1, 0, 25, 25},
      {"sharp turn left bends left", 100, -1, 0, 0, -1},
      {"sharp turn left stops at the limit", 100, -1, 0, -25, -25},
      {"gentle turn right straightens a right bend", 100, 0.3f, 1, 5, 4},
      {"gentle turn right keeps a left bend", 100, 0.3f, 1, -5, -5},
      {"gentle turn left straightens a left bend", 100, -0.3f, 1, -5, -4},
      {"gentle turn left keeps a right bend", 100, -0.3f, 1, 5, 5},
      {"straight on straightens a right bend", 100, 0, 1, 5, 4},
      {"straight on straightens a left bend", 100, 0, 1, -5, -4},
      {"straight on leaves a slight bend", 100, 0, 1, 0.5f, 0.5f},
      {"right across north reads as a sharp left", 359.5f, 1, 0, 0, -1},
      {"left across north reads as a sharp right", 0.5f, -1, 0, 0, 1},
  };
  StartRun();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    root_->SetEulerAngles({0, c.from, 0});
    camera_->SetEulerAngles({20, c.from, 0});
    creature_->turnSmoothVelocity = 0;
    creature_->byRot = c.by_rot;
    Hold(c.h, c.v);
    Step();
    EXPECT_EQ(creature_->byRot, c.expected);
    const Vector3 bone = bone_->localEulerAngles();
    EXPECT_NEAR(DeltaAngle(bone.z, c.expected), 0, 1e-3f);
    EXPECT_NEAR(DeltaAngle(bone.x, kBoneX), 0, 1e-3f);
    EXPECT_NEAR(DeltaAngle(bone.y, kBoneY), 0, 1e-3f);
  }
}

// Circling with the camera in tow, then walking straight: the bend moves a degree a frame at
// most, stays within its limits, and straightens out again from either side.
TEST_F(CreatureMovementTest, BendBuildsInALongTurnAndStraightensAfter) {
  for (const float side : {1.0f, -1.0f}) {
    SCOPED_TRACE(side > 0 ? "circling right" : "circling left");
    StartRun();
    float deepest = 0;
    Hold(side, 0);
    for (int frame = 0; frame < 60; ++frame) {
      camera_->SetEulerAngles({20, Yaw(), 0});
      const float before = creature_->byRot;
      Step();
      ASSERT_LE(std::abs(creature_->byRot - before), 1);
      ASSERT_LE(std::abs(creature_->byRot), 25);
      deepest = std::max(deepest, side * creature_->byRot);
    }
    EXPECT_EQ(deepest, 25);
    Hold(0, 1);
    Step(150);
    EXPECT_LE(std::abs(creature_->byRot), 1);
    Step(60);
    EXPECT_LE(std::abs(creature_->byRot), 1) << "stays straight while walking on";
  }
}

TEST_F(CreatureMovementTest, HeightIsHeldAtTheFloor) {
  struct Case {
    const char* what;
    float from;
    int frames;
    float low, high;  // where it ends up
  };
  const Case cases[] = {
      {"from high up it drops to the limit at once", 1, 1, 0.2f, 0.2f},
      {"at the limit it sinks by 0.1 a second", 0.2f, 60, 0.1f - kNear, 0.1f + kNear},
      {"it sinks to the floor and no further", 0.1f, 120, kFloor - 0.1f * kDt - kNear, kFloor},
      {"below the floor it is left alone", 0.02f, 30, 0.02f, 0.02f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    root_->SetPosition({3, c.from, 4});
    Step(c.frames);  // before the run, too
    EXPECT_GE(root_->position().y, c.low);
    EXPECT_LE(root_->position().y, c.high);
    EXPECT_EQ(root_->position().x, 3);
    EXPECT_EQ(root_->position().z, 4);
  }
}

TEST_F(CreatureMovementTest, FrozenGameStandsStill) {
  StartRun();
  root_->SetPosition({0, 0.2f, 0});
  Step(10);
  const float move_timer = creature_->timeFromLastMove;
  engine_.time().SetTimeScale(0);
  Hold(1, 1);
  Step(30);
  EXPECT_EQ(root_->position().x, 0);
  EXPECT_EQ(root_->position().z, 0);
  EXPECT_NEAR(root_->position().y, 0.2f - 10 * 0.1f * kDt, kNear);
  EXPECT_NEAR(Yaw(), 0, kNear);
  EXPECT_EQ(creature_->timeFromLastMove, move_timer);
}

TEST_F(CreatureMovementTest, IdleTimersRunOnlyOnceTheRunHasStarted) {
  Step(60);
  EXPECT_EQ(creature_->timeFromLastMove, 0);
  EXPECT_EQ(creature_->timeFromLastLook, 0);
  EXPECT_EQ(creature_->lastPos2, Vector3::Zero());
  EXPECT_EQ(creature_->lastLook2, Vector3::Zero());
  creature_->HasStartedGame();
  Step();
  EXPECT_EQ(creature_->lastPos2, root_->position());
  EXPECT_EQ(creature_->lastLook2, camera_->position());
}

// Twenty frames (a third of a second) of each; the idle timer of whatever moved stays at one
// frame, the other climbs.
TEST_F(CreatureMovementTest, IdleTimersRestartWhenTheCreatureOrTheCameraMoves) {
  struct Case {
    const char* what;
    bool walk, pan, dead;
    bool move_idle, look_idle;
  };
  const Case cases[] = {
      {"standing", false, false, false, true, true},
      {"walking", true, false, false, false, true},
      {"looking around", false, true, false, true, false},
      {"dead, pushing the keys", true, false, true, true, true},
  };
  UseSticks();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartRun();
    Step();  // the timers take the creature's and the camera's places
    creature_->timeFromLastMove = 0;
    creature_->timeFromLastLook = 0;
    creature_->isDead = c.dead;
    left_->amountV = c.walk ? 1.0f : 0.0f;
    for (int frame = 0; frame < 20; ++frame) {
      if (c.pan) camera_->SetPosition(camera_->position() + Vector3(0.1f, 0, 0));
      Step();
    }
    EXPECT_NEAR(creature_->timeFromLastMove, c.move_idle ? 20 * kDt : kDt, kNear);
    EXPECT_NEAR(creature_->timeFromLastLook, c.look_idle ? 20 * kDt : kDt, kNear);
    creature_->isDead = false;
  }
}

TEST_F(CreatureMovementTest, IdleTimersWrapEveryHalfSecond) {
  UseSticks();
  StartRun();
  int resets = 0;
  float previous = 0;
  for (int frame = 0; frame < 120; ++frame) {
    Step();
    const float timer = creature_->timeFromLastMove;
    ASSERT_LE(timer, 0.5f + kDt + kNear);
    if (timer < previous) ++resets;
    previous = timer;
  }
  EXPECT_EQ(resets, 3);  // after frames 32, 63 and 94 or so: just past half a second each
  EXPECT_EQ(creature_->timeFromLastLook, creature_->timeFromLastMove);
}

TEST_F(CreatureMovementTest, ScriptsReachEveryFieldAndOperation) {
  const ComponentType& type = ThirdPersonMovement::StaticType();
  for (const char* field :
       {"controller", "cam", "speed", "turnSmoothTime", "turnSmoothVelocity", "anim", "bone11",
        "byRot", "lastOne", "hasEscaped", "isDead", "hasStarted", "isMobile", "leftJoyStick",
        "rightJoyStick", "timeFromLastMove", "timeFromLastLook", "lastPos2", "lastLook2"}) {
    EXPECT_NE(type.FindField(field), nullptr) << field;
  }
  Step();
  const std::vector<Value> yes = {Value(true)};
  type.FindOperation("IsVorkDead")->invoke(*creature_, yes);
  type.FindOperation("VorkEscape")->invoke(*creature_, {});
  type.FindOperation("HasStartedGame")->invoke(*creature_, {});
  EXPECT_TRUE(creature_->isDead);
  EXPECT_TRUE(creature_->hasEscaped);
  EXPECT_TRUE(creature_->hasStarted);
}

}  // namespace
}  // namespace vork
