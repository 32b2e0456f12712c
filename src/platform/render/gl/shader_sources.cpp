/*
 * Holds the GLSL text for three kinds of drawing: lit meshes, their outlines and the 2D overlay.
 * Mesh and outline vertex shaders share one skinning block, inserted at a marker line, and place
 * each vertex either with a per-copy matrix or with bones read from a texture. Defines choose the
 * variant, and the vertex and fragment parts of a program must be compiled with the same ones,
 * since their inputs and outputs change together. Attribute locations written here must agree with
 * the Attribute enum and, for the overlay, with the vertex layout set up by OverlayPass.
 */
#include "platform/render/gl/shader_sources.h"

namespace vork::gl {

const char* const kSkinning = R"(
#ifdef SKINNED
uniform sampler2D u_bones;

// Bone matrices sit in a float texture, three texels (the top three rows) each.
mat4 Bone(int index) {
  int texel = index * 3;
  int width = textureSize(u_bones, 0).x;
  vec4 r0 = texelFetch(u_bones, ivec2(texel % width, texel / width), 0);
  vec4 r1 = texelFetch(u_bones, ivec2((texel + 1) % width, (texel + 1) / width), 0);
  vec4 r2 = texelFetch(u_bones, ivec2((texel + 2) % width, (texel + 2) / width), 0);
  return transpose(mat4(r0, r1, r2, vec4(0.0, 0.0, 0.0, 1.0)));
}

#ifdef ONE_BONE
// Every vertex follows one bone wholly (or, naming none there is, the renderer itself).
mat4 Skin() {
  int first = int(i_extra.x + 0.5);
  int count = int(i_extra.y + 0.5);
  return Bone(first + min(int(a_bones[0] + 0.5), count));
}
#else
mat4 Skin() {
  int first = int(i_extra.x + 0.5);
  int count = int(i_extra.y + 0.5);
  mat4 skin = mat4(0.0);
  float held = 0.0;
  for (int k = 0; k < 4; ++k) {
    float weight = a_weights[k];
    int bone = int(a_bones[k] + 0.5);
    if (weight <= 0.0 || bone >= count) continue;
    skin += Bone(first + bone) * weight;
    held += weight;
  }
  // What no bone holds follows the renderer's own transform, stored after the bones.
  if (held < 0.999) skin += Bone(first + count) * (1.0 - held);
  return skin;
}
#endif
#endif
)";

// The mesh shaders come in variants. LIGHTS (0 to 4) is the number of the copy's own lights:
// the fragment loop always runs that many times. FACETED meshes have one normal per triangle
// (boxes, slabs), which then needs no interpolation, nor does the light of the sun on it.
const char* const kMeshVertex = R"(
#ifndef LIGHTS
#define LIGHTS 0
#endif
#ifdef FACETED
#define FACE flat
#else
#define FACE
#endif
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 4) in vec4 a_bones;
layout(location = 5) in vec4 a_weights;
layout(location = 6) in mat4 i_model;
layout(location = 10) in mat3 i_normal;
layout(location = 13) in vec4 i_extra;
layout(location = 15) in vec4 i_lights;  // the copy's lights: places in the frame's list

uniform mat4 u_view_projection;
uniform vec3 u_ambient;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_color;

#if LIGHTS > 0
out vec3 v_world;
FACE out vec3 v_normal;
uniform vec4 u_light_position[64];  // xyz, w: 1 / range²
uniform vec4 u_light_color[64];     // rgb, w: cosine where a spot's edge starts to fade
flat out vec4 v_light_position[LIGHTS];
flat out vec4 v_light_color[LIGHTS];
#ifdef SPOT
uniform vec4 u_light_direction[64];  // xyz: where a spot points; w: cosine where its cone ends
flat out vec4 v_light_direction[LIGHTS];
#endif
#endif
#if LIGHTS == 0 || defined(FACETED)
FACE out vec3 v_fill;  // ambient light and sunlight
#endif
#ifdef TEXTURED
out vec2 v_uv;
#endif

//@skinning

void main() {
#ifdef SKINNED
  mat4 skin = Skin();
  vec4 world = skin * vec4(a_position, 1.0);
  vec3 normal = mat3(skin) * a_normal;
#else
  vec4 world = i_model * vec4(a_position, 1.0);
  vec3 normal = i_normal * a_normal;
#endif
  vec3 n = normalize(normal);
#if LIGHTS == 0 || defined(FACETED)
  v_fill = u_ambient + u_sun_color * max(dot(n, -u_sun_direction), 0.0);
#endif
#ifdef TEXTURED
  v_uv = a_uv;
#endif
#if LIGHTS > 0
  v_world = world.xyz;
  v_normal = n;
  for (int k = 0; k < LIGHTS; ++k) {
    int index = int(i_lights[k] + 0.5);
    v_light_position[k] = u_light_position[index];
    v_light_color[k] = u_light_color[index];
#ifdef SPOT
    v_light_direction[k] = u_light_direction[index];
#endif
  }
#endif
  gl_Position = u_view_projection * world;
}
)";

// Each light fades with (1 - distance² / range²)²: at range 10 and distance 5 that is 0.75² =
// 0.5625, and from distance 10 on it is 0. The vector to the light is not normalized at first;
// multiplying by `inverse` does that, and the 1e-8 floor avoids dividing by zero at the light
// itself. For spots, the cosine where the cone ends must be below the one where fading starts, as
// smoothstep is undefined otherwise. Faceted normals arrive flat and already of length 1, while
// smooth ones shrink in interpolation and are normalized again. Emissive is added after the light,
// so it shows in the dark too.
const char* const kMeshFragment = R"(
#ifndef LIGHTS
#define LIGHTS 0
#endif
#ifdef FACETED
#define FACE flat
#else
#define FACE
#endif

uniform vec4 u_color;
uniform vec3 u_emissive;
uniform sampler2D u_texture;
uniform vec3 u_ambient;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_color;

#if LIGHTS > 0
in vec3 v_world;
FACE in vec3 v_normal;
flat in vec4 v_light_position[LIGHTS];
flat in vec4 v_light_color[LIGHTS];
#ifdef SPOT
flat in vec4 v_light_direction[LIGHTS];
#endif
#endif
#if LIGHTS == 0 || defined(FACETED)
FACE in vec3 v_fill;
#endif
#ifdef TEXTURED
in vec2 v_uv;
#endif

layout(location = 0) out vec4 o_color;

void main() {
#ifdef TEXTURED
  vec4 base = texture(u_texture, v_uv) * u_color;
#else
  vec4 base = u_color;
#endif
#if LIGHTS > 0
#ifdef FACETED
  vec3 n = v_normal;
  vec3 light = v_fill;
#else
  vec3 n = normalize(v_normal);
  vec3 light = u_ambient + u_sun_color * max(dot(n, -u_sun_direction), 0.0);
#endif
  for (int k = 0; k < LIGHTS; ++k) {
    vec3 to_light = v_light_position[k].xyz - v_world;
    float distance2 = dot(to_light, to_light);
    float inverse = inversesqrt(max(distance2, 1e-8));
    float fade = clamp(1.0 - distance2 * v_light_position[k].w, 0.0, 1.0);
    fade *= fade;
#ifdef SPOT
    float cone = dot(-to_light * inverse, v_light_direction[k].xyz);
    fade *= smoothstep(v_light_direction[k].w, v_light_color[k].w, cone);
#endif
    light += v_light_color[k].rgb * (max(dot(n, to_light), 0.0) * inverse * fade);
  }
#else
  vec3 light = v_fill;
#endif
  o_color = vec4(base.rgb * light + u_emissive, base.a);
}
)";

// The push happens in clip space. i_extra.z is the rim in pixels, and the screen spans 2 units, so
// 3 pixels on a viewport 1200 wide become 3 * 2 / 1200 = 0.005. Multiplying by clip.w cancels the
// later perspective divide. A normal pointing almost straight along the view has no usable screen
// direction, and normalizing a zero vector is undefined, so that vertex stays where it is.
const char* const kOutlineVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec3 a_outline_normal;
layout(location = 4) in vec4 a_bones;
layout(location = 5) in vec4 a_weights;
layout(location = 6) in mat4 i_model;
layout(location = 10) in mat3 i_normal;
layout(location = 13) in vec4 i_extra;
layout(location = 14) in vec4 i_tint;

uniform mat4 u_view_projection;
uniform vec2 u_viewport;  // (pixels)

flat out vec4 v_tint;

//@skinning

void main() {
#ifdef SKINNED
  mat4 skin = Skin();
  vec4 world = skin * vec4(a_position, 1.0);
  vec3 normal = mat3(skin) * a_outline_normal;
#else
  vec4 world = i_model * vec4(a_position, 1.0);
  vec3 normal = i_normal * a_outline_normal;
#endif
  vec4 clip = u_view_projection * world;
  vec2 push = (u_view_projection * vec4(normal, 0.0)).xy;
  // The rim keeps the same width in pixels however far the model stands.
  if (dot(push, push) > 1e-12) {
    clip.xy += normalize(push) * (i_extra.z * 2.0 / u_viewport) * clip.w;
  }
  v_tint = i_tint;
  gl_Position = clip;
}
)";

const char* const kOutlineFragment = R"(
flat in vec4 v_tint;
layout(location = 0) out vec4 o_color;

void main() {
  o_color = v_tint;
}
)";

// Pixel (0, 0) is the bottom-left corner of the screen: on a screen 800 wide, x = 200 becomes 200
// / 800 * 2 - 1 = -0.5. No matrix is needed, and w = 1 keeps the interpolation linear.
const char* const kOverlayVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_local;
layout(location = 4) in vec3 a_shape;  // half width, half height, corner radius (pixels)

uniform vec2 u_screen;  // (pixels)

out vec2 v_uv;
out vec4 v_color;
out vec2 v_local;
out vec3 v_shape;

void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_local = a_local;
  v_shape = a_shape;
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// For a half size of 50 by 20 and radius 8, the point (50, 0) has q = (8, -12) and d = 8 - 8 = 0,
// so half coverage. The corner (50, 20) has q = (8, 8) and d of about 3.3, so none. Coverage
// scales only the alpha, which suits the unpremultiplied blending in OverlayPass::Draw.
const char* const kOverlayFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in vec2 v_local;
in vec3 v_shape;

uniform sampler2D u_texture;

layout(location = 0) out vec4 o_color;

void main() {
  // Signed distance to the rounded rectangle's edge, in pixels; about one pixel of soft edge.
  float radius = v_shape.z;
  vec2 q = abs(v_local) - (v_shape.xy - vec2(radius));
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
  float coverage = clamp(0.5 - d, 0.0, 1.0);
  vec4 color = texture(u_texture, v_uv) * v_color;
  o_color = vec4(color.rgb, color.a * coverage);
}
)";

}  // namespace vork::gl
