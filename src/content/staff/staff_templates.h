#pragma once

#include <cstdint>

#include "platform/scene/value.h"

namespace vork {

/// The staff's own collision layer ("Staff"): every collider of a staff member, the hit box
/// among them. Staff sight lines leave it out, so a crowd never hides the creature from the
/// ones at its back; the creature's bite sweeps every layer that rays hit by default, this one
/// too.
constexpr int kStaffLayer = 13;
constexpr std::uint32_t kStaffLayerMask = std::uint32_t{1} << kStaffLayer;

/// The three kinds of staff, as the game flow's template fields of the same names take them.
/// Copies are named "D-Class(Clone)", "scientist(Clone)" and "vorkGuard(Clone)", which is how
/// the game tells the kinds apart.
struct StaffTemplates {
  TemplateRef DClassPrefab;     // orange jumpsuit, punches
  TemplateRef ScientistPrefab;  // white lab coat, punches
  TemplateRef vorkGuardPrefab;  // dark armour and a gun, shoots
};

/// Each copy is a low-poly person: its root carries the VorkScript, a PathAgent, an
/// AudioSource and an OutlineHighlight (off until the VorkScript switches it on); below it the
/// ragdoll skeleton ("classd_skeleton", or "mtf_skeleton" for Site Guards) with the Animator,
/// and the hit box "iiw" tagged "VorkEnemy": a trigger, so that neither the creature nor a
/// falling ragdoll is pushed by it, and that the guards' bullets fly past their colleagues.
/// Site Guards carry the muzzle (kShootPointPath) and fire the "bullet" template. The whole copy is
/// on kStaffLayer. Meshes, materials and the animator controller are shared by every copy, so a
/// level of a thousand costs only its objects.
StaffTemplates MakeStaffTemplates();

}  // namespace vork
