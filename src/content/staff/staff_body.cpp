#include "content/staff/staff_body.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/mesh/mesh.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

enum class Region { kTop, kLegs, kSkin };

/// One bone of the skeleton with its share of the body.
struct BonePart {
  const char* name;
  int parent;      // index of the parent bone; -1 for the hips, under the skeleton
  Vector3 joint;   // (units) where the bone pivots, in its parent's space
  Vector3 centre;  // (units) the part's centre from its pivot
  Vector3 box;     // (units) full size of a box part; zero for a capsule
  float radius;    // (units) of a capsule part
  float height;    // (units) of a capsule part, tip to tip, along y
  float mass;      // (kg)
  Region region;
};

// In the order of kStaffBonePaths: every parent comes before its children.
constexpr std::array<BonePart, 11> kBones = {{
    {"Hips", -1, {0, 0.95f, 0}, {0, 0.05f, 0}, {0.34f, 0.2f, 0.2f}, 0, 0, 12, Region::kLegs},
    {"Spine", 0, {0, 0.15f, 0}, {0, 0.27f, 0}, {0.42f, 0.55f, 0.24f}, 0, 0, 15, Region::kTop},
    {"Head", 1, {0, 0.6f, 0}, {0, 0.14f, 0}, {0.22f, 0.25f, 0.24f}, 0, 0, 5, Region::kSkin},
    {"LeftUpperArm", 1, {-0.27f, 0.5f, 0}, {0, -0.15f, 0}, {}, 0.065f, 0.34f, 2, Region::kTop},
    {"LeftForearm", 3, {0, -0.3f, 0}, {0, -0.14f, 0}, {}, 0.055f, 0.3f, 1.5f, Region::kTop},
    {"RightUpperArm", 1, {0.27f, 0.5f, 0}, {0, -0.15f, 0}, {}, 0.065f, 0.34f, 2, Region::kTop},
    {"RightForearm", 5, {0, -0.3f, 0}, {0, -0.14f, 0}, {}, 0.055f, 0.3f, 1.5f, Region::kTop},
    {"LeftThigh", 0, {-0.1f, -0.05f, 0}, {0, -0.22f, 0}, {}, 0.085f, 0.46f, 7, Region::kLegs},
    {"LeftShin", 7, {0, -0.45f, 0}, {0, -0.22f, 0}, {}, 0.07f, 0.45f, 4, Region::kLegs},
    {"RightThigh", 0, {0.1f, -0.05f, 0}, {0, -0.22f, 0}, {}, 0.085f, 0.46f, 7, Region::kLegs},
    {"RightShin", 9, {0, -0.45f, 0}, {0, -0.22f, 0}, {}, 0.07f, 0.45f, 4, Region::kLegs},
}};

constexpr int kSpine = 1;
constexpr int kHead = 2;
constexpr int kRightForearm = 6;

enum Submesh : std::uint32_t { kTopSubmesh, kLegsSubmesh, kSkinSubmesh, kMetalSubmesh };

// The kind's clothes, each following one bone.
struct Clothing {
  int bone;
  Vector3 centre;  // (units) from the bone's pivot
  Vector3 size;    // (units)
  Submesh submesh;
};

constexpr Clothing kCoat = {0, {0, -0.2f, 0}, {0.46f, 0.5f, 0.3f}, kTopSubmesh};
constexpr Clothing kHelmet = {kHead, {0, 0.29f, 0}, {0.27f, 0.12f, 0.29f}, kMetalSubmesh};
constexpr Clothing kVest = {kSpine, {0, 0.32f, 0}, {0.47f, 0.36f, 0.3f}, kTopSubmesh};
constexpr Clothing kGun = {kRightForearm, {0, -0.28f, 0.14f}, {0.07f, 0.1f, 0.42f}, kMetalSubmesh};
constexpr Vector3 kMuzzle(0, -0.28f, 0.37f);  // (units) from the forearm's pivot
constexpr float kGunLean = 45;                // (degrees) of the gun's frame, forward and down

Submesh RegionSubmesh(Region region) {
  if (region == Region::kTop) return kTopSubmesh;
  if (region == Region::kLegs) return kLegsSubmesh;
  return kSkinSubmesh;
}

// Where a bone pivots in the rest pose, in the skeleton's space.
Vector3 RestPivot(int bone) {
  Vector3 pivot;
  for (int at = bone; at >= 0; at = kBones[static_cast<std::size_t>(at)].parent) {
    pivot += kBones[static_cast<std::size_t>(at)].joint;
  }
  return pivot;
}

// Adds `part`, given about its own centre, to the body as `bone`'s share.
void Append(Mesh& body, const Mesh& part, Vector3 at, int bone, Submesh submesh) {
  const auto first = static_cast<std::uint32_t>(body.positions.size());
  for (std::size_t i = 0; i < part.positions.size(); ++i) {
    body.positions.push_back(part.positions[i] + at);
    body.normals.push_back(i < part.normals.size() ? part.normals[i] : Vector3::Up());
    body.uv.push_back(i < part.uv.size() ? part.uv[i] : TextureCoord{});
    SkinWeights weights;
    weights.bones[0] = static_cast<std::uint16_t>(bone);
    weights.weights[0] = 1;
    body.skin.push_back(weights);
  }
  std::vector<std::uint32_t>& indices = body.submeshes[submesh].indices;
  for (const SubMesh& from : part.submeshes) {
    for (std::uint32_t index : from.indices) indices.push_back(first + index);
  }
}

void AppendClothing(Mesh& body, const Clothing& piece) {
  Append(body, MakeBox(piece.size), RestPivot(piece.bone) + piece.centre, piece.bone,
         piece.submesh);
}

MeshRef MakeBodyMesh(bool lab_coat, bool armed) {
  Mesh body;
  body.submeshes.resize(4);
  for (std::size_t i = 0; i < kBones.size(); ++i) {
    const BonePart& part = kBones[i];
    const int bone = static_cast<int>(i);
    const Mesh shape =
        part.radius > 0 ? MakeCapsule(part.radius, part.height, 8, 4) : MakeBox(part.box);
    Append(body, shape, RestPivot(bone) + part.centre, bone, RegionSubmesh(part.region));
  }
  if (lab_coat) AppendClothing(body, kCoat);
  if (armed) {
    AppendClothing(body, kHelmet);
    AppendClothing(body, kVest);
    AppendClothing(body, kGun);
  }
  return ShareMesh(std::move(body));
}

// One body mesh per cut of clothes, shared by every staff member wearing it.
const MeshRef& BodyMesh(const StaffLook& look) {
  static const MeshRef plain = MakeBodyMesh(false, false);
  static const MeshRef coated = MakeBodyMesh(true, false);
  static const MeshRef armed = MakeBodyMesh(false, true);
  if (look.armed) return armed;
  return look.labCoat ? coated : plain;
}

const MaterialRef& GunMetal() {
  static const MaterialRef metal = MakeMaterial({0.05f, 0.05f, 0.06f});
  return metal;
}

void AddCollider(SceneObject& bone, const BonePart& part) {
  if (part.radius > 0) {
    CapsuleCollider& capsule = bone.AddComponent<CapsuleCollider>();
    capsule.center = part.centre;
    capsule.radius = part.radius;
    capsule.height = part.height;
    return;
  }
  BoxCollider& box = bone.AddComponent<BoxCollider>();
  box.center = part.centre;
  box.size = part.box;
}

SceneObject& AddBone(SceneObject& parent, const BonePart& part) {
  SceneObject& bone = parent.scene().CreateObject(part.name, &parent);
  bone.SetLocalPosition(part.joint);
  Rigidbody& body = bone.AddComponent<Rigidbody>();
  body.mass = part.mass;
  body.isKinematic = true;
  AddCollider(bone, part);
  return bone;
}

void Join(SceneObject& bone, SceneObject& parent) {
  CharacterJoint& joint = bone.AddComponent<CharacterJoint>();
  joint.connectedBody = parent.GetComponent<Rigidbody>();
}

// A small star of light at the muzzle, shown only while its light is on.
MeshRef FlareMesh() {
  Mesh star = MakeBox({0.22f, 0.05f, 0.05f});
  for (const Vector3 size : {Vector3(0.05f, 0.22f, 0.05f), Vector3(0.09f, 0.09f, 0.3f)}) {
    const Mesh arm = MakeBox(size);
    const auto first = static_cast<std::uint32_t>(star.positions.size());
    star.positions.insert(star.positions.end(), arm.positions.begin(), arm.positions.end());
    star.normals.insert(star.normals.end(), arm.normals.begin(), arm.normals.end());
    star.uv.insert(star.uv.end(), arm.uv.begin(), arm.uv.end());
    for (std::uint32_t index : arm.submeshes.front().indices) {
      star.submeshes.front().indices.push_back(first + index);
    }
  }
  return ShareMesh(std::move(star));
}

// The gun's frame leans forward by kGunLean: a muzzle turned to point from the creature back
// at itself then reads a downward pitch in that frame, which is what sends the guard's bullets
// away from the muzzle towards the creature rather than back over the guard's shoulder. The
// lean is wider than the spread of a whole burst and the sway of the arm together.
void AddMuzzle(SceneObject& forearm) {
  static const MeshRef flare = FlareMesh();
  static const MaterialRef fire = MakeMaterial({1, 0.9f, 0.6f}, {1, 0.85f, 0.45f});
  SceneObject& gun = forearm.scene().CreateObject("Gun", &forearm);
  gun.SetLocalPosition(kMuzzle);
  gun.SetLocalEulerAngles({kGunLean, 0, 0});
  SceneObject& muzzle = forearm.scene().CreateObject("ShootPoint", &gun);
  Light& flash = muzzle.AddComponent<Light>();
  flash.color = {1, 0.8f, 0.4f, 1};
  flash.intensity = 3;
  flash.range = 5;
  flash.SetEnabled(false);
  muzzle.AddComponent<MeshRenderer>(flare, std::vector{fire}).SetEnabled(false);
}

// The skin is the skeleton's sibling: a frozen body hides its skeleton and must stay in view.
void AddSkin(SceneObject& root, const std::array<SceneObject*, kBones.size()>& bones,
             const StaffLook& look) {
  SceneObject& skin = root.scene().CreateObject("body", &root);
  SkinnedMeshRenderer& renderer = skin.AddComponent<SkinnedMeshRenderer>();
  renderer.materials = {look.top, look.legs, look.skin, GunMetal()};
  renderer.bones.assign(bones.begin(), bones.end());
  renderer.SetMesh(BodyMesh(look));
  renderer.BindCurrentPose();
}

}  // namespace

void BuildStaffBody(SceneObject& root, SceneObject& skeleton, const StaffLook& look) {
  std::array<SceneObject*, kBones.size()> bones{};
  for (std::size_t i = 0; i < kBones.size(); ++i) {
    const BonePart& part = kBones[i];
    SceneObject& parent =
        part.parent < 0 ? skeleton : *bones[static_cast<std::size_t>(part.parent)];
    bones[i] = &AddBone(parent, part);
    if (part.parent >= 0) Join(*bones[i], parent);
  }
  if (look.armed) AddMuzzle(*bones[kRightForearm]);
  AddSkin(root, bones, look);
}

}  // namespace vork
