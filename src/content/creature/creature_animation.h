#pragma once

#include "platform/animation/animator_controller.h"

namespace vork {

/// Paths of the creature's animated bones below its root, shared by the model and its clips.
namespace creature_bones {
inline constexpr const char* kHips = "T-Pose/Hips";
inline constexpr const char* kBone11 = "T-Pose/Hips/Body/bone11";
inline constexpr const char* kNeck = "T-Pose/Hips/Body/bone11/Neck";
inline constexpr const char* kHead = "T-Pose/Hips/Body/bone11/Neck/Head";
inline constexpr const char* kJaw = "T-Pose/Hips/Body/bone11/Neck/Head/Jaw";
inline constexpr const char* kShoulderL = "T-Pose/Hips/Body/ShoulderL";
inline constexpr const char* kShoulderR = "T-Pose/Hips/Body/ShoulderR";
inline constexpr const char* kHipL = "T-Pose/Hips/HipL";
inline constexpr const char* kHipR = "T-Pose/Hips/HipR";
inline constexpr const char* kTail1 = "T-Pose/Hips/Tail1";
inline constexpr const char* kTail2 = "T-Pose/Hips/Tail1/Tail2";
}  // namespace creature_bones

/// The creature's state machine: idle and walk switched by the bool "Walking", and three
/// one-shot bites started by the triggers "AttackRight", "AttackLeft" and "AttackAll". Its clips
/// leave the roll (z) of bone11 alone: that channel belongs to the creature's controller, which
/// bends the neck into turns. Built once and shared by every creature.
AnimatorControllerRef CreatureAnimatorController();

}  // namespace vork
