#pragma once

#include <cstdint>
#include <string>

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/math/vector3.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/contact.h"
#include "platform/scene/component.h"
#include "platform/scene/component_type.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/value.h"

namespace vork {

class kv_Joystick;
class Scene;

/// The creature's controller, on the creature's root (the parent of "T-Pose"). Every frame it
/// walks the creature in the direction the player pushes, taken relative to the camera's
/// heading, turns the body smoothly after it, bends the neck bone into turns, keeps the creature
/// down on the floor and resets a touch joystick that has been idle for half a second.
///
/// It also owns the attack (third_person_attack.cpp): a request opens a door and knocks down
/// the walls and doors in reach at once, and the next frame's bite kills every staff member in
/// the bite zone. Loose debris that the creature walks into is kicked away.
///
/// A creature built without its mover, camera, animation or bone simply skips what needs the
/// missing piece; the game scene sets all of them.
class ThirdPersonMovement : public Component, public ControllerHitListener {
  VORK_COMPONENT(ThirdPersonMovement)

 public:
  /// (world units) Doors and breakable walls are looked for this far around the creature, and
  /// walls are broken this far around the break point.
  static constexpr float kWallReach = 4;
  /// (world units) The same for breakable doors.
  static constexpr float kDoorBreakReach = 5;
  /// The break point is the root's child at this place (its eighth).
  static constexpr std::size_t kBreakPointIndex = 7;

  /// The controller of the creature in `scene`: on the parent of "T-Pose". Null without one.
  static ThirdPersonMovement* Find(Scene& scene);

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

  // The attack, set in the scene.
  ObjectRef AttackPosCheck;        // centre of the bite zone
  ObjectRef LAttackPos;            // a victim nearer this than MAttackPos stands on the left
  ObjectRef RAttackPos;            // and nearer this, on the right
  ObjectRef MAttackPos;            // the middle of the bite
  float AttackRadius = 1;          // (units) of the bite zone [Limit: > 0]
  float AttackCoolDown = 1;        // (s) from one bite until the next can happen [Limit: >= 0]
  ComponentRef<AudioSource> auds;  // plays all of the creature's sounds
  std::string bite;                // clip names of the game's sound bank: the jaws,
  std::string hitEnemy;            // once per victim,
  std::string wallDestroy;         // once per wall or door struck,
  std::string wallCrumble;         // and a broken wall or door coming down
  std::int32_t whatIsDoor = 0;     // layer mask: doors that the attack opens
  std::int32_t whatIsDWall = 0;    // layer mask: walls that it knocks down
  std::int32_t whatIsDDoor = 0;    // layer mask: doors that it smashes
  TemplateRef shatterPrefab;       // a wall in pieces, running along z
  TemplateRef shatter2Prefab;      // a door in pieces, as the door stands

  // The state of the attack.
  float AttackCoolDownTime = 0;  // (s) until the next bite can happen; 0: ready
  bool attackNow = false;        // a bite is asked for at the next step

  static void Describe(TypeBuilder<ThirdPersonMovement>& type);

  /// Told by the game flow when the player has chosen a difficulty.
  void HasStartedGame();
  /// Told by a door when it starts.
  void VorkEscape();
  void IsVorkDead(bool isOrNo);

  /// The attack button and the key "q": opens a door and breaks the walls and doors in reach
  /// now, whatever the state of the bite, and asks for a bite at the next step.
  void Attack();
  void AttackRight();
  void AttackLeft();
  /// Both bite the middle with two snaps of the jaws, the second through PlayAgain.
  void AttackMiddle();
  void AttackAll();
  void PlayAgain();

  /// Where walls and doors are looked for and blown apart from: the root's eighth child, or
  /// null for a creature built without one.
  SceneObject* BreakPoint() const;

  /// Kicks away the loose debris the creature walks into.
  void OnControllerHit(const ControllerHit& hit) override;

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

  // The attack (third_person_attack.cpp).
  void AttackStep();
  void Bite();
  void OpenDoorInReach(Vector3 here);
  void BreakWallsInReach(Vector3 here, Vector3 break_point);
  void BreakDoorsInReach(Vector3 here, Vector3 break_point);
  void Play(const std::string& clip_name);

  bool reported_stick_ = false;
};

}  // namespace vork
