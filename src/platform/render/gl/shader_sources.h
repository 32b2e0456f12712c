#pragma once

namespace vork::gl {

// The GLSL bodies of the renderer's shaders, without a version line: the same text compiles as
// GLSL 3.30 core on the desktop and as GLSL ES 3.00 on phones (see ShaderPreamble).

/// Bone palette lookup for vertex shaders compiled with SKINNED: Skin() blends the vertex's
/// bones, or with ONE_BONE takes its first bone alone (a mesh whose every vertex follows one
/// bone wholly). It takes the place of the line "//@skinning" in the vertex shaders.
extern const char* const kSkinning;
/// Lit meshes; SKINNED bends them with the bone palette. LIGHTS (0 to 4, 0 when not defined):
/// the number of the copy's own lights, looped over per pixel; SPOT adds the cones of spot
/// lights; TEXTURED reads the material's texture.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;   // forward shading: ambient, sun, the copy's lights
extern const char* const kOutlineVertex;  // the model pushed out along its smoothed normals
extern const char* const kOutlineFragment;
extern const char* const kOverlayVertex;    // pixel-space quads
extern const char* const kOverlayFragment;  // colour × image, rounded corners

/// Attribute places shared by every mesh program and every mesh's vertex array.
enum Attribute : unsigned {
  kPosition = 0,
  kNormal = 1,
  kUv = 2,
  kOutlineNormal = 3,
  kBones = 4,
  kWeights = 5,
  kModel = 6,          // 6..9, one column each
  kNormalMatrix = 10,  // 10..12
  kExtra = 13,
  kTint = 14,
  kLights = 15,
};

}  // namespace vork::gl
