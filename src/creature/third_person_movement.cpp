#include "creature/third_person_movement.h"

#include <algorithm>
#include <cmath>

#include "joystick/kv_joystick.h"
#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/math/quaternion.h"
#include "platform/math/smoothing.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kTinyInput = 0.00001f;   // an input this short or shorter counts as none
constexpr float kWalkInput = 0.1f;       // shortest (normalised) input that walks
constexpr float kSharpTurn = 0.75f;      // (degrees per frame) a turn that bends the neck
constexpr float kMaxBend = 25;           // (degrees) either way
constexpr float kFloorHeight = 0.05f;    // (units) where the creature comes to rest
constexpr float kHighestHeight = 0.2f;   // (units) the creature is never held above this
constexpr float kSinkSpeed = 0.1f;       // (units / s)
constexpr float kStickCapTime = 0.125f;  // (s) at full speed: the most a stick walks per frame
constexpr float kIdleResetTime = 0.5f;   // (s) an idle stick is reset after this
constexpr float kSameHeading = 0.001f;   // (degrees) closer yaws are one heading read twice
constexpr float kSamePlace = 1e-10f;     // (units squared) closer positions count as equal

Vector3 UnitOrZero(Vector3 v) {
  const float length = v.Length();
  return length > kTinyInput ? v / length : Vector3::Zero();
}

bool Differ(Vector3 a, Vector3 b) {
  return (a - b).SqrLength() >= kSamePlace;
}

}  // namespace

void ThirdPersonMovement::Describe(TypeBuilder<ThirdPersonMovement>& type) {
  type.Field("controller", &ThirdPersonMovement::controller)
      .Field("cam", &ThirdPersonMovement::cam)
      .Field("speed", &ThirdPersonMovement::speed)
      .Field("turnSmoothTime", &ThirdPersonMovement::turnSmoothTime)
      .Field("turnSmoothVelocity", &ThirdPersonMovement::turnSmoothVelocity)
      .Field("anim", &ThirdPersonMovement::anim)
      .Field("bone11", &ThirdPersonMovement::bone11)
      .Field("byRot", &ThirdPersonMovement::byRot)
      .Field("lastOne", &ThirdPersonMovement::lastOne)
      .Field("hasEscaped", &ThirdPersonMovement::hasEscaped)
      .Field("isDead", &ThirdPersonMovement::isDead)
      .Field("hasStarted", &ThirdPersonMovement::hasStarted)
      .Field("isMobile", &ThirdPersonMovement::isMobile)
      .Field("leftJoyStick", &ThirdPersonMovement::leftJoyStick)
      .Field("rightJoyStick", &ThirdPersonMovement::rightJoyStick)
      .Field("timeFromLastMove", &ThirdPersonMovement::timeFromLastMove)
      .Field("timeFromLastLook", &ThirdPersonMovement::timeFromLastLook)
      .Field("lastPos2", &ThirdPersonMovement::lastPos2)
      .Field("lastLook2", &ThirdPersonMovement::lastLook2)
      .Field("AttackPosCheck", &ThirdPersonMovement::AttackPosCheck)
      .Field("LAttackPos", &ThirdPersonMovement::LAttackPos)
      .Field("RAttackPos", &ThirdPersonMovement::RAttackPos)
      .Field("MAttackPos", &ThirdPersonMovement::MAttackPos)
      .Field("AttackRadius", &ThirdPersonMovement::AttackRadius)
      .Field("AttackCoolDown", &ThirdPersonMovement::AttackCoolDown)
      .Field("AttackCoolDownTime", &ThirdPersonMovement::AttackCoolDownTime)
      .Field("attackNow", &ThirdPersonMovement::attackNow)
      .Field("auds", &ThirdPersonMovement::auds)
      .Field("bite", &ThirdPersonMovement::bite)
      .Field("hitEnemy", &ThirdPersonMovement::hitEnemy)
      .Field("wallDestroy", &ThirdPersonMovement::wallDestroy)
      .Field("wallCrumble", &ThirdPersonMovement::wallCrumble)
      .Field("whatIsDoor", &ThirdPersonMovement::whatIsDoor)
      .Field("whatIsDWall", &ThirdPersonMovement::whatIsDWall)
      .Field("whatIsDDoor", &ThirdPersonMovement::whatIsDDoor)
      .Field("shatterPrefab", &ThirdPersonMovement::shatterPrefab)
      .Field("shatter2Prefab", &ThirdPersonMovement::shatter2Prefab)
      .Operation("HasStartedGame", &ThirdPersonMovement::HasStartedGame)
      .Operation("VorkEscape", &ThirdPersonMovement::VorkEscape)
      .Operation("IsVorkDead", &ThirdPersonMovement::IsVorkDead)
      .Operation("Attack", &ThirdPersonMovement::Attack)
      .Operation("AttackRight", &ThirdPersonMovement::AttackRight)
      .Operation("AttackLeft", &ThirdPersonMovement::AttackLeft)
      .Operation("AttackMiddle", &ThirdPersonMovement::AttackMiddle)
      .Operation("AttackAll", &ThirdPersonMovement::AttackAll)
      .Operation("PlayAgain", &ThirdPersonMovement::PlayAgain);
}

ThirdPersonMovement* ThirdPersonMovement::Find(Scene& scene) {
  SceneObject* model = scene.Find("T-Pose");
  SceneObject* root = model ? model->parent() : nullptr;
  return root ? root->GetComponent<ThirdPersonMovement>() : nullptr;
}

void ThirdPersonMovement::HasStartedGame() {
  hasStarted = true;
}

void ThirdPersonMovement::VorkEscape() {
  hasEscaped = true;
}

void ThirdPersonMovement::IsVorkDead(bool isOrNo) {
  isDead = isOrNo;
}

// Every run reloads the scene, so this is also the reset between runs.
void ThirdPersonMovement::Start() {
  hasEscaped = false;
  isDead = false;
  hasStarted = false;
  attackNow = false;
  lastOne = 0;
  AttackCoolDownTime = 0;
  lastPos2 = Vector3::Zero();
  lastLook2 = Vector3::Zero();
  engine().input().SetMousePointerVisible(false);
}

void ThirdPersonMovement::Update() {
  const StepInput input = ReadInput();
  SetWalking(input);
  TurnAndMove(input);
  HoldHeight();
  AttackStep();
  if (engine().input().GetKeyDown("q")) Attack();
  if (!hasStarted) return;
  RunIdleTimers();
}

ThirdPersonMovement::StepInput ThirdPersonMovement::ReadInput() {
  StepInput input;
  if (!isMobile) {
    input.h = engine().input().GetAxisRaw("Horizontal");
    input.v = engine().input().GetAxisRaw("Vertical");
  } else if (const kv_Joystick* stick = Joystick(leftJoyStick)) {
    // A hidden stick (the menus, the shop) gives no push, whatever it held when it was hidden.
    if (stick->object().ActiveInHierarchy()) {
      input.h = stick->amountH;
      input.v = stick->amountV;
    }
  }
  input.wanted = UnitOrZero({input.h, 0, input.v});
  return input;
}

void ThirdPersonMovement::SetWalking(const StepInput& input) {
  Animator* animator = anim.get();
  if (!animator) return;
  const bool pushed = input.h != 0 || input.v != 0;
  animator->SetBool("Walking", pushed && !isDead && hasStarted);
}

void ThirdPersonMovement::TurnAndMove(const StepInput& input) {
  if (input.wanted.Length() < kWalkInput || isDead || !hasStarted) return;
  const float dt = engine().time().deltaTime();
  const SceneObject* camera = cam.get();
  const float camera_yaw = camera ? camera->eulerAngles().y : 0;
  const float target_yaw =
      camera_yaw + std::atan2(input.wanted.x, input.wanted.z) * kDegreesPerRadian;

  lastOne = object().eulerAngles().y;
  const float yaw =
      SmoothDampAngle(lastOne, target_yaw, turnSmoothVelocity, dt * turnSmoothTime, dt);
  object().SetEulerAngles({0, yaw, 0});
  BendInto(yaw);

  // The feet go where the player points at once; only the body lags behind.
  const Vector3 heading = Quaternion::Euler(0, target_yaw, 0) * Vector3::Forward();
  if (CharacterMover* mover = controller.get()) mover->Move(Displacement(input, heading));
}

// The turn is read from yaws in [0, 360) without wrapping the difference, so a turn across
// north reads as a sharp turn the other way for that one frame.
void ThirdPersonMovement::BendInto(float new_yaw) {
  float turn = WrapDegrees(new_yaw) - lastOne;
  if (std::abs(DeltaAngle(lastOne, new_yaw)) < kSameHeading) turn = 0;
  const bool sharp = std::abs(turn) > kSharpTurn;
  if (turn > 0) {
    if (sharp) {
      byRot += 1;
    } else if (byRot > 1) {
      byRot -= 1;
    }
  } else if (turn < 0) {
    if (sharp) {
      byRot -= 1;
    } else if (byRot < -1) {
      byRot += 1;
    }
  } else {
    if (byRot > 1) byRot -= 1;
    if (byRot < -1) byRot += 1;
  }
  byRot = std::clamp(byRot, -kMaxBend, kMaxBend);

  SceneObject* bone = bone11.get();
  if (!bone) return;
  const Vector3 angles = bone->localEulerAngles();
  bone->SetLocalEulerAngles({angles.x, angles.y, byRot});
}

Vector3 ThirdPersonMovement::Displacement(const StepInput& input, Vector3 heading) const {
  const float step = speed * engine().time().deltaTime();
  if (!isMobile) return heading * step;
  // A stick pushed half way walks at half speed; a long frame is capped per axis. The two
  // addends differ on purpose: that is how the creature has always walked.
  const float push = std::clamp(std::abs(input.h) + std::abs(input.v), 0.0f, 1.0f);
  const float cap = std::abs(speed) * kStickCapTime;  // abs keeps the bounds in order
  const float x = std::clamp(push * (heading.x * step + 0.000001f), -cap, cap);
  const float z = std::clamp(push * (heading.z * step + 0.00001f), -cap, cap);
  return {x, 0, z};
}

// No gravity acts on the creature, so it is held down here instead.
void ThirdPersonMovement::HoldHeight() {
  Vector3 at = object().position();
  const float before = at.y;
  if (at.y > kFloorHeight) at.y -= kSinkSpeed * engine().time().deltaTime();
  if (at.y > kHighestHeight) at.y = kHighestHeight;
  if (at.y != before) object().SetPosition(at);
}

// A finger that slid off a stick can leave it held for good; a stick reset frees it.
void ThirdPersonMovement::RunIdleTimers() {
  const Vector3 here = object().position();
  if (Differ(here, lastPos2)) {
    lastPos2 = here;
    timeFromLastMove = 0;
  }
  if (const SceneObject* camera = cam.get(); camera && Differ(camera->position(), lastLook2)) {
    lastLook2 = camera->position();
    timeFromLastLook = 0;
  }
  if (timeFromLastMove > kIdleResetTime) {
    ResetStick(leftJoyStick);
    timeFromLastMove = 0;
  }
  if (timeFromLastLook > kIdleResetTime) {
    ResetStick(rightJoyStick);
    timeFromLastLook = 0;
  }
  const float dt = engine().time().deltaTime();
  timeFromLastMove += dt;
  timeFromLastLook += dt;
}

void ThirdPersonMovement::ResetStick(const ObjectRef& stick_object) {
  kv_Joystick* stick = Joystick(stick_object);
  if (!stick) return;
  stick->IsClosed();
  stick->IsOpen();
}

kv_Joystick* ThirdPersonMovement::Joystick(const ObjectRef& stick_object) {
  SceneObject* held = stick_object.get();
  if (!held) return nullptr;
  kv_Joystick* stick = held->GetComponent<kv_Joystick>();
  if (!stick && !reported_stick_) {
    LogError("ThirdPersonMovement: \"" + held->name() + "\" has no kv_Joystick; it is ignored");
    reported_stick_ = true;
  }
  return stick;
}

}  // namespace vork
