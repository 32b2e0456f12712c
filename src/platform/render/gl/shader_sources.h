#pragma once

namespace vork::gl {

// The GLSL bodies of the renderer's shaders, without a version line: the same text compiles as
// GLSL 3.30 core on the desktop and as GLSL ES 3.00 on phones (see ShaderPreamble).

/// Bone palette lookup for vertex shaders compiled with SKINNED: Skin() blends the vertex's
/// bones. It takes the place of the line "//@skinning" in the vertex shaders.
extern const char* const kSkinning;
extern const char* const kMeshVertex;     // lit meshes; SKINNED bends them with the bone palette
extern const char* const kMeshFragment;   // forward shading: ambient, sun, nearby lights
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
};

}  // namespace vork::gl
