#pragma once

#include <cstdint>

#include "platform/math/vector3.h"
#include "platform/scene/layers.h"

namespace vork {

class Scene;
class SceneObject;

/// The creature's own collision layer ("Creature"): its capsule and hit boxes. The camera's wall
/// check leaves it out, so the creature never pushes its own camera in. Staff sight lines and
/// range checks must include it.
constexpr int kCreatureLayer = 12;
constexpr std::uint32_t kCreatureLayerMask = std::uint32_t{1} << kCreatureLayer;

/// Where the creature waits at the start: open floor in its containment chamber.
constexpr Vector3 kCreatureStart = {26, 0.2f, 17.5f};

/// The creature's size. Its mover is an upright capsule of this radius and height on the root;
/// every part of the model, in every pose, and every other collider of the creature stays
/// within kCreatureReach of the upright line through the root, so the capsule, which the mover
/// keeps out of walls and doors, keeps all of the creature out of them.
constexpr float kCreatureRadius = 1.25f;  // (world units) passes the 3-unit doorways
constexpr float kCreatureHeight = 3.0f;   // (world units) from the feet to the capsule's top
constexpr float kCreatureReach = 1.15f;   // (world units) [Limit: < kCreatureRadius]
/// (world units) Above the root: the middle of the body, the parent of "vorkshootpos", which
/// the staff's sight lines look at. A sight line runs one unit above the line to it, and one
/// unit above it is still inside the capsule, so the line meets the creature.
constexpr float kBodyCentreHeight = 1.2f;

/// Where the creature's points of reference sit, in the root's space (+z ahead, +x right).
/// The bite zone reaches from the front of the mover's capsule to past the snout, so a staff
/// member is in it wherever the creature comes to a stop against them. The break point sits
/// at mid-wall height just short of a wall the creature stands against: the blast then throws
/// the pieces out and away rather than up into the ceiling.
struct CreaturePoints {
  Vector3 attackPosCheck = {0, 0.3f, 2.2f};  ///< centre of the bite zone, before the jaws
  Vector3 leftAttack = {-1.2f, 0.3f, 2.2f};  ///< victims nearer this than the middle are "left"
  Vector3 rightAttack = {1.2f, 0.3f, 2.2f};  ///< and nearer this, "right"
  Vector3 middleAttack = {0, 0.3f, 2.2f};
  Vector3 breakPoint = {0, 2.5f, 1.9f};  ///< walls are looked for and blown apart around it
  float attackRadius = 1.3f;             ///< (world units) of the bite zone
  float attackCoolDown = 0.8f;           ///< (s) from one bite to the next
};

/// The root's children in order. The break point must stay the eighth child: the creature's
/// attack and the wall breakers find it by that place.
enum CreatureChild : int {
  kModelChild = 0,  // "T-Pose"
  kAttackPosCheckChild,
  kLeftAttackChild,
  kRightAttackChild,
  kMiddleAttackChild,
  kBodyHitBoxChild,
  kTailHitBoxChild,
  kBreakPointChild,
};

/// Builds the creature: the root "Vork" with its mover (the capsule above), animator, audio
/// source and controller, the model "T-Pose" with the bones, the bite points, two hit boxes
/// and the break point. Every collider carries the tag "VorkTesk" and the creature's layer.
/// Returns the root.
SceneObject& BuildCreature(Scene& scene);

/// The game's camera "Main Camera": a Camera, the AudioListener and an OrbitRig that circles
/// `creature` and looks at its head, kept out of the walls and out of the creature itself. The
/// controller's `cam` is set to it. Returns the camera.
SceneObject& BuildCreatureCamera(Scene& scene, SceneObject& creature);

/// The facility's lights: a dim directional fill and short-range point lights along the
/// service ring, the two cross corridors and in the containment chamber.
void BuildFacilityLights(Scene& scene);

}  // namespace vork
