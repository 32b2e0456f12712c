#pragma once

#include "platform/render/material.h"

namespace vork {

class SceneObject;

/// How one kind of staff member looks: one material per body region, shared by every copy.
struct StaffLook {
  MaterialRef top;       // chest and arms
  MaterialRef legs;      // hips and legs
  MaterialRef skin;      // head
  bool labCoat = false;  // a coat hanging from the hips (Scientists)
  bool armed = false;    // helmet, vest and gun with its muzzle (Site Guards)
};

/// Eleven bones below `skeleton` (Hips, Spine, Head, upper arms, forearms, thighs, shins), each
/// a ragdoll body: a kinematic Rigidbody, a box or capsule collider and, below the hips, a
/// CharacterJoint to its parent bone; Site Guards add the muzzle on the right forearm at
/// kShootPointPath, a light and a flare that are off except during a shot. The low-poly body with
/// the kind's clothes is one skinned mesh, shared by every copy of the kind, drawn by the root's
/// child "body". The bones stand in the rest pose of a person 1.8 units tall with the feet at the
/// skeleton's origin, which lies at `root`'s.
void BuildStaffBody(SceneObject& root, SceneObject& skeleton, const StaffLook& look);

/// The Site Guards' muzzle, below the skeleton: on the gun's frame ("Gun"), which leans so
/// that an aimed muzzle sends its bullets at the creature.
inline constexpr const char* kShootPointPath =
    "Hips/Spine/RightUpperArm/RightForearm/Gun/ShootPoint";

/// Paths below the skeleton of the bones that BuildStaffSkeleton makes, from the hips out.
inline constexpr const char* kStaffBonePaths[] = {
    "Hips",
    "Hips/Spine",
    "Hips/Spine/Head",
    "Hips/Spine/LeftUpperArm",
    "Hips/Spine/LeftUpperArm/LeftForearm",
    "Hips/Spine/RightUpperArm",
    "Hips/Spine/RightUpperArm/RightForearm",
    "Hips/LeftThigh",
    "Hips/LeftThigh/LeftShin",
    "Hips/RightThigh",
    "Hips/RightThigh/RightShin",
};

}  // namespace vork
