#include "content/staff/staff_templates.h"

#include <string>
#include <vector>

#include "content/creature/creature.h"
#include "content/layers.h"
#include "content/sounds/sound_bank.h"
#include "content/staff/bullet.h"
#include "content/staff/staff_animation.h"
#include "content/staff/staff_body.h"
#include "personnel/vork_script.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/nav/path_agent.h"
#include "platform/physics/box_collider.h"
#include "platform/render/outline_highlight.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"

namespace vork {
namespace {

/// What one kind of staff member is authored with.
struct StaffKindDesign {
  std::string name;      // the template's name; its start tells the kind
  std::string skeleton;  // the skeleton child's name
  StaffLook look;
  float speed;               // (units / s) before the spawner gives its own
  std::int32_t hitDmg;       // before the spawner gives its own
  float sightRange;          // (units)
  float attackRange;         // (units) Site Guards: before the spawner gives its own
  float timeBetweenAttacks;  // (s)
  float accuracy;            // (degrees) Site Guards: before the spawner gives its own
  bool isGunner;
  bool dontFollowIfCantSee;  // notices the creature only in plain view
};

constexpr Vector3 kHitBoxCentre(0, 0.95f, 0);  // (units) from the feet
constexpr Vector3 kHitBoxSize(0.6f, 1.9f, 0.5f);
constexpr float kAgentTurnSpeed = 360;  // (degrees / s)

std::int32_t Mask(std::uint32_t layers) {
  return static_cast<std::int32_t>(layers);
}
std::uint32_t Bit(int layer) {
  return std::uint32_t{1} << layer;
}

void SetMasks(VorkScript& staff) {
  // The facility's floor is on the default layer, with its outer walls.
  staff.whatIsGround = Mask(Bit(kDefaultLayer));
  staff.whatIsPlayer = Mask(kCreatureLayerMask);
  staff.whatIsDoor = Mask(Bit(kDoorLayer));
  // Walls, floors and doors block the view and the creature ends it; other staff (their own
  // layer) do not, so those at the back of a crowd still see what they are after.
  staff.whichIgnore = Mask(Bit(kDefaultLayer) | Bit(kDoorLayer) | Bit(kBreakableWallLayer) |
                           Bit(kBreakableDoorLayer) | kCreatureLayerMask);
}

std::vector<std::string> GruntNames() {
  std::vector<std::string> names;
  for (const AudioClipPtr& grunt : GameSounds().grunts) names.push_back(grunt->name());
  return names;
}

void SetTuning(VorkScript& staff, const StaffKindDesign& design,
               const std::vector<std::string>& grunts) {
  staff.speed = design.speed;
  staff.hitDmg = design.hitDmg;
  staff.sightRange = design.sightRange;
  staff.attackRange = design.attackRange;
  staff.timeBetweenAttacks = design.timeBetweenAttacks;
  staff.accuracy = design.accuracy;
  staff.isGunner = design.isGunner;
  staff.dontFollowIfCantSee = design.dontFollowIfCantSee;
  staff.dontGoAround = false;
  staff.deathGrunts = grunts;
  staff.walkSound = "footstep";
  staff.punchSound = "punch";
  staff.guardShoot = "gunshot";
  SetMasks(staff);
}

void AddRootParts(SceneObject& root) {
  root.AddComponent<PathAgent>().SetAngularSpeed(kAgentTurnSpeed);
  root.AddComponent<AudioSource>().SetSpatialBlend(1);
  root.AddComponent<OutlineHighlight>().SetEnabled(false);
}

// A trigger: it stays switched on over a dead body, and a solid box there would stop the
// creature and fling the ragdoll lying inside it.
SceneObject& AddHitBox(SceneObject& root) {
  SceneObject& hit_box = root.scene().CreateObject("iiw", &root);
  hit_box.SetTag("VorkEnemy");
  BoxCollider& box = hit_box.AddComponent<BoxCollider>();
  box.center = kHitBoxCentre;
  box.size = kHitBoxSize;
  box.isTrigger = true;
  return hit_box;
}

void PutOnStaffLayer(SceneObject& object) {
  object.SetLayer(kStaffLayer);
  for (SceneObject* child : object.children()) PutOnStaffLayer(*child);
}

// The VorkScript comes last, so that its creation step finds the whole body already there.
void BuildStaffMember(SceneObject& root, const StaffKindDesign& design,
                      const std::vector<std::string>& grunts, const TemplateRef& bullet) {
  AddRootParts(root);
  SceneObject& skeleton = root.scene().CreateObject(design.skeleton, &root);
  BuildStaffBody(root, skeleton, design.look);
  Animator& animator = skeleton.AddComponent<Animator>(
      design.look.armed ? GuardAnimatorController() : StaffAnimatorController());
  SceneObject& hit_box = AddHitBox(root);
  PutOnStaffLayer(root);
  VorkScript& staff = root.AddComponent<VorkScript>();
  SetTuning(staff, design, grunts);
  staff.anim = &animator;
  staff.iiw = &hit_box;
  if (design.look.armed) {
    staff.ShootPoint = skeleton.FindChild(kShootPointPath);
    staff.bullet = bullet;
  }
}

// `bullet` is what the kind fires, if it is armed.
TemplateRef MakeKind(StaffKindDesign design, TemplateRef bullet = nullptr) {
  std::string name = design.name;
  return Template::Make(std::move(name), [design = std::move(design), grunts = GruntNames(),
                                          bullet = std::move(bullet)](SceneObject& root) {
    BuildStaffMember(root, design, grunts, bullet);
  });
}

StaffLook DClassLook() {
  const MaterialRef jumpsuit = MakeMaterial({0.95f, 0.45f, 0.08f});
  return {jumpsuit, jumpsuit, MakeMaterial({0.85f, 0.65f, 0.5f})};
}

StaffLook ScientistLook() {
  StaffLook look{MakeMaterial({0.95f, 0.95f, 0.93f}), MakeMaterial({0.2f, 0.22f, 0.28f}),
                 MakeMaterial({0.8f, 0.6f, 0.45f})};
  look.labCoat = true;
  return look;
}

StaffLook GuardLook() {
  const MaterialRef armour = MakeMaterial({0.12f, 0.13f, 0.15f});
  StaffLook look{armour, armour, MakeMaterial({0.7f, 0.52f, 0.4f})};
  look.armed = true;
  return look;
}

}  // namespace

// How the kinds play. D-Class rush whatever they sense nearby, through walls or not; Scientists
// must see the creature but see it from further off; Site Guards sense it as far as a
// corridor's length and shoot from their range (given by the game flow) where they have a
// clear line. Unarmed staff strike from arm's length of the creature's hide.
StaffTemplates MakeStaffTemplates() {
  NameGameLayers();
  SetLayerName(kStaffLayer, "Staff");
  StaffTemplates made;
  made.DClassPrefab = MakeKind(
      {"D-Class", "classd_skeleton", DClassLook(), 3.5f, 5, 16, 1.3f, 1.5f, 0, false, false});
  made.ScientistPrefab = MakeKind(
      {"scientist", "classd_skeleton", ScientistLook(), 3, 5, 24, 1.3f, 1.8f, 0, false, true});
  made.vorkGuardPrefab =
      MakeKind({"vorkGuard", "mtf_skeleton", GuardLook(), 3, 0, 22, 12, 1.5f, 10, true, false},
               MakeBulletTemplate());
  return made;
}

}  // namespace vork
