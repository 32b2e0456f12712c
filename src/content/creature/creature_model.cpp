#include "content/creature/creature_model.h"

#include "content/creature/creature.h"
#include "platform/math/color.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

struct Looks {
  MaterialRef scales = MakeMaterial({0.3f, 0.42f, 0.26f});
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

// The whole model stays within 1.15 units of the upright line through the root, in every pose
// its clips and the controller's bend give it, so that the creature's capsule (radius 1.25)
// keeps every part of it out of the walls: a hunched beast whose long neck rises over its
// forelegs and whose tail hangs down behind.
void AddHead(SceneObject& bone11, const Looks& looks) {
  SceneObject& neck = Bone(bone11, "Neck", {0, 0.3f, 0});
  Box(neck, "NeckMesh", {0, 0.05f, 0.05f}, {0.6f, 0.75f, 0.6f}, looks.scales);
  SceneObject& head = Bone(neck, "Head", {0, 0.4f, -0.06f});
  Box(head, "Skull", {0, 0.05f, 0.1f}, {0.78f, 0.55f, 0.7f}, looks.scales);
  Box(head, "Snout", {0, -0.02f, 0.5f}, {0.52f, 0.36f, 0.36f}, looks.scales);
  Box(head, "UpperTeeth", {0, -0.22f, 0.48f}, {0.44f, 0.07f, 0.3f}, looks.bone);
  BothSides([&](bool left, float x) {
    Box(head, left ? "EyeL" : "EyeR", {0.36f * x, 0.17f, 0.3f}, {0.1f, 0.1f, 0.16f}, looks.eye);
    Box(head, left ? "HornL" : "HornR", {0.28f * x, 0.36f, -0.1f}, {0.1f, 0.24f, 0.1f}, looks.bone);
  });
  // The hinge sits at the back of the mouth, so a positive pitch drops the lower jaw open.
  SceneObject& jaw = Bone(head, "Jaw", {0, -0.22f, -0.05f});
  Box(jaw, "JawMesh", {0, -0.08f, 0.3f}, {0.56f, 0.18f, 0.72f}, looks.scales);
  Box(jaw, "Tongue", {0, 0.03f, 0.3f}, {0.34f, 0.05f, 0.5f}, looks.mouth);
  Box(jaw, "LowerTeeth", {0, 0.03f, 0.56f}, {0.4f, 0.07f, 0.2f}, looks.bone);
}

// The forelegs hang from the front of the chest and reach the floor.
void AddFrontLegs(SceneObject& body, const Looks& looks) {
  BothSides([&](bool left, float x) {
    SceneObject& shoulder = Bone(body, left ? "ShoulderL" : "ShoulderR", {0.45f * x, -0.25f, 0.2f});
    Box(shoulder, left ? "UpperArmL" : "UpperArmR", {0, -0.28f, 0}, {0.36f, 0.62f, 0.4f},
        looks.scales);
    SceneObject& elbow = Bone(shoulder, left ? "ElbowL" : "ElbowR", {0, -0.53f, 0});
    Box(elbow, left ? "ForearmL" : "ForearmR", {0, -0.2f, 0.02f}, {0.3f, 0.44f, 0.32f},
        looks.scales);
    Box(elbow, left ? "HandL" : "HandR", {0, -0.42f, 0.06f}, {0.4f, 0.12f, 0.36f}, looks.bone);
  });
}

void AddHindLegs(SceneObject& hips, const Looks& looks) {
  BothSides([&](bool left, float x) {
    SceneObject& hip = Bone(hips, left ? "HipL" : "HipR", {0.45f * x, -0.1f, 0});
    Box(hip, left ? "ThighL" : "ThighR", {0, -0.36f, 0}, {0.46f, 0.78f, 0.6f}, looks.scales);
    SceneObject& knee = Bone(hip, left ? "KneeL" : "KneeR", {0, -0.64f, 0.05f});
    Box(knee, left ? "ShinL" : "ShinR", {0, -0.16f, -0.04f}, {0.34f, 0.4f, 0.34f}, looks.scales);
    Box(knee, left ? "FootL" : "FootR", {0, -0.32f, 0.06f}, {0.46f, 0.12f, 0.5f}, looks.bone);
  });
}

// The tail hangs down behind the hips and curls under them, short of the upright line's reach.
void AddTail(SceneObject& hips, const Looks& looks) {
  SceneObject& tail1 = Bone(hips, "Tail1", {0, -0.1f, -0.1f});
  tail1.SetLocalEulerAngles({-35, 0, 0});
  Box(tail1, "TailBase", {0, 0, -0.225f}, {0.46f, 0.42f, 0.5f}, looks.scales);
  SceneObject& tail2 = Bone(tail1, "Tail2", {0, 0, -0.45f});
  tail2.SetLocalEulerAngles({-35, 0, 0});
  Box(tail2, "TailMiddle", {0, 0, -0.2f}, {0.34f, 0.3f, 0.44f}, looks.scales);
  SceneObject& tail3 = Bone(tail2, "Tail3", {0, 0, -0.4f});
  tail3.SetLocalEulerAngles({-45, 0, 0});
  Box(tail3, "TailTip", {0, 0, -0.15f}, {0.22f, 0.2f, 0.34f}, looks.scales);
}

}  // namespace

void BuildCreatureModel(SceneObject& model) {
  const Looks looks;
  // The feet reach the floor at the root's height; the head stands about 2.9 units up.
  SceneObject& hips = Bone(model, "Hips", {0, 1.15f, -0.3f});
  Box(hips, "Pelvis", {0, 0, -0.1f}, {1.1f, 0.85f, 0.8f}, looks.scales);
  SceneObject& body = Bone(hips, "Body", {0, 0.15f, 0.55f});
  Box(body, "Torso", {0, 0.05f, 0.1f}, {1.3f, 1.1f, 1.1f}, looks.scales);
  Box(body, "Belly", {0, -0.52f, 0.1f}, {1.0f, 0.18f, 0.9f}, looks.belly);
  const char* spikes[] = {"Spike1", "Spike2", "Spike3"};
  for (int i = 0; i < 3; ++i) {
    Box(body, spikes[i], {0, 0.68f, -0.35f + 0.3f * static_cast<float>(i)}, {0.1f, 0.26f, 0.2f},
        looks.bone);
  }
  SceneObject& bone11 = Bone(body, "bone11", {0, 0.45f, 0.0f});
  Box(bone11, "Shoulders", {0, -0.05f, 0}, {1.0f, 0.6f, 0.6f}, looks.scales);
  AddHead(bone11, looks);
  AddFrontLegs(body, looks);
  AddHindLegs(hips, looks);
  AddTail(hips, looks);
  // Guards aim at the chest. Their sight lines look at its parent, the middle of the body on
  // the upright line through the root: a line of sight runs one unit above the line to it, and
  // one unit above the middle is still well inside the creature.
  SceneObject& centre = Bone(model, "BodyCentre", {0, kBodyCentreHeight, 0});
  Bone(centre, "vorkshootpos", {0, 0.2f, 0.45f});
}

}  // namespace vork
