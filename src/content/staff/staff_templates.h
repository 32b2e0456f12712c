#pragma once

#include "platform/scene/value.h"

namespace vork {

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
/// and the hit box "iiw" tagged "VorkEnemy". Meshes, materials and the animator controller are
/// shared by every copy, so a level of a thousand costs only its objects.
StaffTemplates MakeStaffTemplates();

}  // namespace vork
