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
)";

const char* const kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 4) in vec4 a_bones;
layout(location = 5) in vec4 a_weights;
layout(location = 6) in mat4 i_model;
layout(location = 10) in mat3 i_normal;
layout(location = 13) in vec4 i_extra;

uniform mat4 u_view_projection;

out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;

//@skinning

void main() {
#ifdef SKINNED
  mat4 skin = Skin();
  vec4 world = skin * vec4(a_position, 1.0);
  v_normal = mat3(skin) * a_normal;
#else
  vec4 world = i_model * vec4(a_position, 1.0);
  v_normal = i_normal * a_normal;
#endif
  v_world = world.xyz;
  v_uv = a_uv;
  gl_Position = u_view_projection * world;
}
)";

const char* const kMeshFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;

uniform vec4 u_color;
uniform vec3 u_emissive;
uniform sampler2D u_texture;
uniform vec3 u_ambient;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_color;
uniform int u_light_count;
uniform vec4 u_light_position[8];  // xyz, w: range
uniform vec3 u_light_color[8];
uniform vec4 u_light_direction[8];  // xyz: where a spot points; w: cosine where its cone ends
uniform float u_light_inner[8];     // cosine where a spot's edge starts to fade

layout(location = 0) out vec4 o_color;

void main() {
  vec4 base = texture(u_texture, v_uv) * u_color;
  vec3 n = normalize(v_normal);
  vec3 light = u_ambient + u_sun_color * max(dot(n, -u_sun_direction), 0.0);
  for (int i = 0; i < 8; ++i) {
    if (i >= u_light_count) break;
    vec3 to_light = u_light_position[i].xyz - v_world;
    float range = u_light_position[i].w;
    float distance2 = dot(to_light, to_light);
    vec3 l = to_light * inversesqrt(max(distance2, 1e-8));
    float fade = clamp(1.0 - distance2 / (range * range), 0.0, 1.0);
    fade *= fade;
    float cone = dot(-l, u_light_direction[i].xyz);
    fade *= smoothstep(u_light_direction[i].w, u_light_inner[i], cone);
    light += u_light_color[i] * max(dot(n, l), 0.0) * fade;
  }
  o_color = vec4(base.rgb * light + u_emissive, base.a);
}
)";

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
uniform float u_extrude;  // 0: the model itself (the stencil mask), 1: the rim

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
    clip.xy += normalize(push) * (i_extra.z * 2.0 / u_viewport) * clip.w * u_extrude;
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
