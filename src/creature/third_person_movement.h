#pragma once

#include "platform/animation/animator.h"
#include "platform/math/vector3.h"
#include "platform/physics/character_mover.h"
#include "platform/scene/component.h"
#include "platform/scene/component_type.h"
#include "platform/scene/object_ref.h"

namespace vork {

class kv_Joystick;

/// The creature's controller, on the creature's root (the parent of "T-Pose"). Every frame it
/// walks the creature in the direction the player pushes, taken relative to the camera's
/// heading, turns the body smoothly after it, bends the neck bone into turns, keeps the creature
/// down on the floor and resets a touch joystick that has been idle for half a second.
///
/// A creature built without its mover, camera, animation or bone simply skips what needs the
/// missing piece; the game scene sets all of them.
class ThirdPersonMovement : public Component {
  VORK_COMPONENT(ThirdPersonMovement)

 public:
  // Set in the scene.
  ComponentRef<CharacterMover> controller;  // moves the creature's capsule, sliding along walls
  ObjectRef cam;                // the camera the orbit rig places: its yaw orients the input
  ComponentRef<Animator> anim;  // the creature's animation: the bool "Walking"
  ObjectRef bone11;             // the bone that bends sideways into turns
  float turnSmoothTime = 10;    // turn smoothing time, in frame times [Limit: > 0]
  bool isMobile = false;        // steered by the left touch joystick instead of the keys
  ObjectRef leftJoyStick;       // the joystick that walks the creature (has a kv_Joystick)
  ObjectRef rightJoyStick;      // the joystick that turns the camera (has a kv_Joystick)

  // Written by the game flow and the doors.
  float speed = 10;         // (units / s) walking speed; the game flow sets its own at every run
  bool isDead = false;      // while true the creature neither walks nor turns
  bool hasStarted = false;  // the run has begun: the creature may walk, the idle timers run
  bool hasEscaped = false;  // the creature has left through a door; the staff read it

  // The state of the step.
  float turnSmoothVelocity = 0;  // (degrees / s) of the yaw smoothing
  float byRot = 0;               // (degrees) sideways bend of bone11 [Limit: -25 .. 25]
  float lastOne = 0;             // (degrees) the creature's yaw before this frame's turn
  float timeFromLastMove = 0;    // (s) since the creature's position last changed
  float timeFromLastLook = 0;    // (s) since the camera's position last changed
  Vector3 lastPos2;              // the creature's position the move timer compares with
  Vector3 lastLook2;             // the camera's position the look timer compares with

  static void Describe(TypeBuilder<ThirdPersonMovement>& type);

  /// Told by the game flow when the player has chosen a difficulty.
  void HasStartedGame();
  /// Told by a door when it starts.
  void VorkEscape();
  void IsVorkDead(bool isOrNo);

 protected:
  void Start() override;
  void Update() override;

 private:
  struct StepInput {
    float h = 0;     // sideways push, -1 .. 1
    float v = 0;     // forward push, -1 .. 1
    Vector3 wanted;  // (h, 0, v) as a unit vector, or zero
  };

  StepInput ReadInput();
  void SetWalking(const StepInput& input);
  void TurnAndMove(const StepInput& input);
  void BendInto(float new_yaw);
  Vector3 Displacement(const StepInput& input, Vector3 heading) const;
  void HoldHeight();
  void RunIdleTimers();
  void ResetStick(const ObjectRef& stick_object);
  /// The stick's component; a stick object without one is logged once and ignored.
  kv_Joystick* Joystick(const ObjectRef& stick_object);

  // The bite and the breaking of walls and doors join this step with the attack; until then a
  // bite request and "q" do nothing.
  void AttackStep() {}
  void Attack() {}

  bool reported_stick_ = false;
};

}  // namespace vork
