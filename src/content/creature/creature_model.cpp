#include "content/creature/creature_model.h"

#include "platform/math/color.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

struct Looks {
  MaterialRef scales = MakeMaterial({0.22f, 0.3f, 0.2f});
  MaterialRef belly = MakeMaterial({0.55f, 0.52f, 0.38f});
  MaterialRef bone = MakeMaterial({0.88f, 0.86f, 0.78f});
  MaterialRef mouth = MakeMaterial({0.45f, 0.08f, 0.08f});
  MaterialRef eye = MakeMaterial({1, 0.8f, 0.1f}, {0.8f, 0.55f, 0.05f});
};

// An empty object that clips and the controller turn; its children move with it.
SceneObject& Bone(SceneObject& parent, const char* name, Vector3 local_position) {
  SceneObject& bone = parent.scene().CreateObject(name, &parent);
  bone.SetLocalPosition(local_position);
  return bone;
}

void Box(SceneObject& parent, const char* name, Vector3 centre, Vector3 size,
         const MaterialRef& look) {
  SceneObject& part = parent.scene().CreateObject(name, &parent);
  part.SetLocalPosition(centre);
  part.AddComponent<MeshRenderer>(SharedBoxMesh(size), std::vector<MaterialRef>{look});
}

// Mirrored parts: `build(left, x)` runs for the creature's left (x = −1) and right (x = +1).
template <class Build>
void BothSides(Build build) {
  build(true, -1.0f);
  build(false, 1.0f);
}

void AddHead(SceneObject& bone11, const Looks& looks) {
  SceneObject& neck = Bone(bone11, "Neck", {0, 0.15f, 0.4f});
  Box(neck, "NeckMesh", {0, 0.1f, 0.35f}, {0.75f, 0.75f, 1.0f}, looks.scales);
  SceneObject& head = Bone(neck, "Head", {0, 0.2f, 0.8f});
  Box(head, "Skull", {0, 0.1f, 0.45f}, {0.95f, 0.65f, 1.1f}, looks.scales);
  Box(head, "Snout", {0, 0.05f, 1.25f}, {0.7f, 0.42f, 0.75f}, looks.scales);
  Box(head, "UpperTeeth", {0, -0.2f, 1.25f}, {0.6f, 0.08f, 0.6f}, looks.bone);
  BothSides([&](bool left, float x) {
    Box(head, left ? "EyeL" : "EyeR", {0.42f * x, 0.28f, 0.75f}, {0.12f, 0.12f, 0.2f}, looks.eye);
    Box(head, left ? "HornL" : "HornR", {0.35f * x, 0.5f, 0.15f}, {0.12f, 0.35f, 0.12f},
        looks.bone);
  });
  // The hinge sits at the back of the mouth, so a positive pitch drops the lower jaw open.
  SceneObject& jaw = Bone(head, "Jaw", {0, -0.22f, 0.2f});
  Box(jaw, "JawMesh", {0, -0.1f, 0.75f}, {0.75f, 0.22f, 1.4f}, looks.scales);
  Box(jaw, "Tongue", {0, 0.03f, 0.7f}, {0.45f, 0.06f, 0.9f}, looks.mouth);
  Box(jaw, "LowerTeeth", {0, 0.05f, 1.2f}, {0.55f, 0.08f, 0.5f}, looks.bone);
}

void AddFrontLegs(SceneObject& body, const Looks& looks) {
  BothSides([&](bool left, float x) {
    SceneObject& shoulder = Bone(body, left ? "ShoulderL" : "ShoulderR", {0.8f * x, -0.3f, 0.5f});
    Box(shoulder, left ? "UpperArmL" : "UpperArmR", {0, -0.3f, 0}, {0.38f, 0.65f, 0.42f},
        looks.scales);
    SceneObject& elbow = Bone(shoulder, left ? "ElbowL" : "ElbowR", {0, -0.6f, 0});
    Box(elbow, left ? "ForearmL" : "ForearmR", {0, -0.25f, 0.05f}, {0.3f, 0.5f, 0.32f},
        looks.scales);
    Box(elbow, left ? "HandL" : "HandR", {0, -0.52f, 0.15f}, {0.45f, 0.12f, 0.55f}, looks.bone);
  });
}

void AddHindLegs(SceneObject& hips, const Looks& looks) {
  BothSides([&](bool left, float x) {
    SceneObject& hip = Bone(hips, left ? "HipL" : "HipR", {0.7f * x, -0.1f, 0});
    Box(hip, left ? "ThighL" : "ThighR", {0, -0.4f, 0}, {0.5f, 0.85f, 0.7f}, looks.scales);
    SceneObject& knee = Bone(hip, left ? "KneeL" : "KneeR", {0, -0.8f, 0.1f});
    Box(knee, left ? "ShinL" : "ShinR", {0, -0.22f, -0.05f}, {0.36f, 0.5f, 0.36f}, looks.scales);
    Box(knee, left ? "FootL" : "FootR", {0, -0.45f, 0.15f}, {0.5f, 0.14f, 0.8f}, looks.bone);
  });
}

void AddTail(SceneObject& hips, const Looks& looks) {
  SceneObject& tail1 = Bone(hips, "Tail1", {0, 0, -0.7f});
  Box(tail1, "TailBase", {0, 0, -0.55f}, {0.9f, 0.8f, 1.1f}, looks.scales);
  SceneObject& tail2 = Bone(tail1, "Tail2", {0, -0.05f, -1.1f});
  Box(tail2, "TailMiddle", {0, 0, -0.55f}, {0.6f, 0.55f, 1.1f}, looks.scales);
  SceneObject& tail3 = Bone(tail2, "Tail3", {0, -0.05f, -1.1f});
  Box(tail3, "TailTip", {0, 0, -0.55f}, {0.32f, 0.3f, 1.1f}, looks.scales);
}

}  // namespace

void BuildCreatureModel(SceneObject& model) {
  const Looks looks;
  // The feet reach the floor at the root's height; the head stands about 2.5 units up.
  SceneObject& hips = Bone(model, "Hips", {0, 1.35f, -0.4f});
  Box(hips, "Pelvis", {0, 0, 0}, {1.3f, 0.95f, 1.4f}, looks.scales);
  SceneObject& body = Bone(hips, "Body", {0, 0.1f, 0.9f});
  Box(body, "Torso", {0, 0, 0.1f}, {1.5f, 1.15f, 1.8f}, looks.scales);
  Box(body, "Belly", {0, -0.55f, 0.1f}, {1.2f, 0.2f, 1.6f}, looks.belly);
  const char* spikes[] = {"Spike1", "Spike2", "Spike3"};
  for (int i = 0; i < 3; ++i) {
    Box(body, spikes[i], {0, 0.68f, -0.6f + 0.6f * static_cast<float>(i)}, {0.12f, 0.3f, 0.3f},
        looks.bone);
  }
  // Guards aim at the chest; their sight lines look at the body bone it hangs on.
  Bone(body, "vorkshootpos", {0, 0.1f, 0.6f});
  SceneObject& bone11 = Bone(body, "bone11", {0, 0.25f, 0.9f});
  Box(bone11, "Shoulders", {0, -0.1f, 0.1f}, {1.25f, 0.9f, 0.7f}, looks.scales);
  AddHead(bone11, looks);
  AddFrontLegs(body, looks);
  AddHindLegs(hips, looks);
  AddTail(hips, looks);
}

}  // namespace vork
