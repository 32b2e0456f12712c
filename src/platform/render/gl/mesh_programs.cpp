/*
 * Builds and hands out shader variants, so that each draw runs a program compiled for just its
 * skinning, light count and surface. Create compiles the unlit variants and the outlines up front,
 * so a broken shader shows at startup. Use picks a slot for the wanted combination, compiles it on
 * first need, makes it current and sends the frame's shared uniforms the first time that variant
 * is used in a frame. The defines put in front of the common sources are what sets the variants
 * apart.
 */
#include "platform/render/gl/mesh_programs.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/core/error_log.h"
#include "platform/render/gl/shader_sources.h"

namespace vork::gl {

MeshProgram::MeshProgram(Program linked) : program(std::move(linked)) {
  view_projection = program.Uniform("u_view_projection");
  bones = program.Uniform("u_bones");
  color = program.Uniform("u_color");
  emissive = program.Uniform("u_emissive");
  texture = program.Uniform("u_texture");
  ambient = program.Uniform("u_ambient");
  sun_direction = program.Uniform("u_sun_direction");
  sun_color = program.Uniform("u_sun_color");
  light_position = program.Uniform("u_light_position");
  light_color = program.Uniform("u_light_color");
  light_direction = program.Uniform("u_light_direction");
}

OutlineProgram::OutlineProgram(Program linked) : program(std::move(linked)) {
  view_projection = program.Uniform("u_view_projection");
  bones = program.Uniform("u_bones");
  viewport = program.Uniform("u_viewport");
}

namespace {

// Each non-empty result starts with a line break, so it can follow other defines or stand alone,
// as it does for the outlines.
const char* SkinningDefines(Skinning skinning) {
  switch (skinning) {
    case Skinning::kOneBone:
      return "\n#define SKINNED\n#define ONE_BONE";
    case Skinning::kBlended:
      return "\n#define SKINNED";
    case Skinning::kNone:
      break;
  }
  return "";
}

}  // namespace

// Packs the choices like digits of a number, so no two combinations share a slot. For a skinning
// value of 0, two lights with a spot and surface 2, `lit` is 2 and the slot is (2 * 2 + 1) * 3 + 2
// = 17. A light count above kMax would run into the next skinning's slots, which is why Use caps
// it first.
int MeshPrograms::Slot(Skinning skinning, LightVariant lights, int surface) {
  const int lit = static_cast<int>(skinning) * (ObjectLights::kMax + 1) + lights.count;
  return (lit * 2 + (lights.spot ? 1 : 0)) * 3 + surface;
}

std::string MeshPrograms::Defines(Skinning skinning, LightVariant lights, int surface) {
  std::string defines = "#define LIGHTS ";
  // Adds a single digit, so this holds for counts up to 9.
  defines += static_cast<char>('0' + lights.count);
  if (lights.spot) defines += "\n#define SPOT";
  defines += SkinningDefines(skinning);
  if (surface == 1) defines += "\n#define FACETED";
  if (surface == 2) defines += "\n#define TEXTURED";
  return defines;
}

Result<std::unique_ptr<MeshPrograms>> MeshPrograms::Create() {
  using Made = Result<std::unique_ptr<MeshPrograms>>;
  auto made = std::unique_ptr<MeshPrograms>(new MeshPrograms());
  for (const Skinning skinning : {Skinning::kNone, Skinning::kOneBone, Skinning::kBlended}) {
    const int slot = Slot(skinning, {}, 0);
    auto program = CompileProgram(skinning == Skinning::kNone ? "mesh" : "skinned mesh",
                                  kMeshVertex, kMeshFragment, Defines(skinning, {}, 0));
    if (!program) return Made::Fail(program.error());
    made->variants_[slot] = std::make_unique<MeshProgram>(std::move(program).value());
    auto outline = CompileProgram(skinning == Skinning::kNone ? "outline" : "skinned outline",
                                  kOutlineVertex, kOutlineFragment, SkinningDefines(skinning));
    if (!outline) return Made::Fail(outline.error());
    made->outlines_[static_cast<int>(skinning)] =
        std::make_unique<OutlineProgram>(std::move(outline).value());
  }
  return Made::Ok(std::move(made));
}

// Returns null when the variant does not compile, and the caller then has to leave out the draw.
// On success the program is already in use.
const MeshProgram* MeshPrograms::Use(Skinning skinning, LightVariant lights, bool textured,
                                     bool faceted, const FrameLighting& frame) {
  if (lights.count > ObjectLights::kMax) lights.count = ObjectLights::kMax;
  // Without lights the spot flag has no meaning; clearing it avoids compiling the same program
  // into a second slot.
  if (lights.count == 0) lights.spot = false;
  // Texture wins over facets when both are asked for.
  const int surface = textured ? 2 : (faceted ? 1 : 0);
  const int slot = Slot(skinning, lights, surface);
  std::unique_ptr<MeshProgram>& variant = variants_[slot];
  if (!variant && !failed_[slot]) {
    auto program =
        CompileProgram("lit mesh", kMeshVertex, kMeshFragment, Defines(skinning, lights, surface));
    if (program) {
      variant = std::make_unique<MeshProgram>(std::move(program).value());
    } else {
      // Remembers the failure, so a broken variant is compiled and logged once instead of at every
      // draw.
      failed_[slot] = true;
      LogError(program.error() + "; what it draws is left out");
    }
  }
  if (!variant) return nullptr;
  glUseProgram(variant->program.id());
  // Uniforms stay with their program, so they are sent once per variant and frame. This depends on
  // `frame.frame` changing with each frame. glUniform calls act on the program in use, so
  // glUseProgram has to come first.
  if (variant->frame != frame.frame) {
    variant->frame = frame.frame;
    SetFrameUniforms(*variant, frame);
  }
  return variant.get();
}

void MeshPrograms::SetFrameUniforms(MeshProgram& p, const FrameLighting& frame) const {
  const FramePlan& plan = *frame.plan;
  glUniformMatrix4fv(p.view_projection, 1, GL_FALSE, plan.view_projection.m);
  glUniform1i(p.texture, 0);
  glUniform1i(p.bones, 1);
  glUniform3f(p.ambient, frame.ambient.x, frame.ambient.y, frame.ambient.z);
  const Vector3 sun = plan.has_sun ? plan.sun_direction.Normalized() : Vector3(0, -1, 0);
  const Vector3 sun_color = plan.has_sun ? plan.sun_color : Vector3();
  glUniform3f(p.sun_direction, sun.x, sun.y, sun.z);
  glUniform3f(p.sun_color, sun_color.x, sun_color.y, sun_color.z);
  // A negative location means the linked variant has no such uniform, so packing the lights would
  // be wasted work.
  if (p.light_position < 0 || plan.lights.empty()) return;
  constexpr int kMax = LightPicker::kMaxFrameLights;
  float position[kMax * 4] = {}, color[kMax * 4] = {}, direction[kMax * 4] = {};
  // Lights past kMax are dropped, which keeps the writes inside the arrays.
  const int count = static_cast<int>(std::min<std::size_t>(plan.lights.size(), kMax));
  for (int i = 0; i < count; ++i) {
    const PlannedLight& light = plan.lights[static_cast<std::size_t>(i)];
    const Vector3 d = light.direction.Normalized();
    float* at = position + i * 4;
    at[0] = light.position.x, at[1] = light.position.y, at[2] = light.position.z;
    // Stored as the inverse square, so a squared distance times this value reaches 1 at the edge
    // of the range. A range of 10 gives 0.01, and at distance 10 that is 100 * 0.01 = 1.
    at[3] = 1 / (light.range * light.range);
    // A point light's "cone" takes in every direction.
    at = color + i * 4;
    at[0] = light.color.x, at[1] = light.color.y, at[2] = light.color.z;
    // The fourth components carry the cone: inner cosine with the color, outer with the direction.
    // For a point light, -2 and -3 lie below any real cosine.
    at[3] = light.spot ? light.cos_inner : -2;
    at = direction + i * 4;
    at[0] = d.x, at[1] = d.y, at[2] = d.z;
    at[3] = light.spot ? light.cos_outer : -3;
  }
  // Sends only the first `count` entries; those after them keep the values of an earlier frame.
  glUniform4fv(p.light_position, count, position);
  glUniform4fv(p.light_color, count, color);
  if (p.light_direction >= 0) glUniform4fv(p.light_direction, count, direction);
}

}  // namespace vork::gl
