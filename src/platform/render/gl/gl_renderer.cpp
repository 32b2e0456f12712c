/*
 * Draws one frame of a scene through OpenGL. CreateGlRenderer checks the driver version, compiles
 * the programs and hands them to the renderer. Render then has the planner fill `plan_`, Upload
 * sends its instances and bone matrices to the GPU, DrawGroups draws the meshes and DrawOutlines
 * adds the rims. That order matters, because the rims test against the depth, and read the bone
 * palette on texture unit 1, that DrawGroups leaves behind. The 2D overlay goes on last and is
 * emptied for the next frame. An OpenGL context must be current throughout, from creation to
 * destruction.
 */
#include <epoxy/gl.h>

#include <algorithm>
#include <memory>

#include "platform/render/frame_plan.h"
#include "platform/render/gl/gpu_cache.h"
#include "platform/render/gl/overlay_pass.h"
#include "platform/render/gl/shader.h"
#include "platform/render/gl/shader_sources.h"
#include "platform/render/renderer.h"

namespace vork {
namespace gl {
namespace {

constexpr int kPaletteWidth = 1024;  // (texels) of the bone palette; three per matrix

struct MeshProgram {
  Program program;
  int view_projection, bones, color, emissive, texture, ambient, sun_direction, sun_color,
      light_count, light_position, light_color, light_direction, light_inner;

  // The lookups go through `program`, because `linked` has already been moved from when the body
  // runs.
  explicit MeshProgram(Program linked) : program(std::move(linked)) {
    view_projection = program.Uniform("u_view_projection");
    bones = program.Uniform("u_bones");
    color = program.Uniform("u_color");
    emissive = program.Uniform("u_emissive");
    texture = program.Uniform("u_texture");
    ambient = program.Uniform("u_ambient");
    sun_direction = program.Uniform("u_sun_direction");
    sun_color = program.Uniform("u_sun_color");
    light_count = program.Uniform("u_light_count");
    light_position = program.Uniform("u_light_position");
    light_color = program.Uniform("u_light_color");
    light_direction = program.Uniform("u_light_direction");
    light_inner = program.Uniform("u_light_inner");
  }
};

struct OutlineProgram {
  Program program;
  int view_projection, bones, viewport, extrude;

  explicit OutlineProgram(Program linked) : program(std::move(linked)) {
    view_projection = program.Uniform("u_view_projection");
    bones = program.Uniform("u_bones");
    viewport = program.Uniform("u_viewport");
    extrude = program.Uniform("u_extrude");
  }
};

// CompileAll hands this out only once each pointer is set, so the draw code dereferences them
// without checks.
struct Programs {
  std::unique_ptr<MeshProgram> plain, skinned;
  std::unique_ptr<OutlineProgram> outline, outline_skinned;
  std::unique_ptr<OverlayPass> overlay;
};

// Stops at the first program that fails and returns its error. Nothing moves into `made` until all
// have compiled, so a half-filled set never gets out.
Result<Programs> CompileAll() {
  using Made = Result<Programs>;
  Programs made;
  auto mesh = CompileProgram("mesh", kMeshVertex, kMeshFragment);
  if (!mesh) return Made::Fail(mesh.error());
  // Built from the same two sources as the plain program; the define alone selects the skinned
  // path.
  auto skinned = CompileProgram("skinned mesh", kMeshVertex, kMeshFragment, "#define SKINNED");
  if (!skinned) return Made::Fail(skinned.error());
  auto outline = CompileProgram("outline", kOutlineVertex, kOutlineFragment);
  if (!outline) return Made::Fail(outline.error());
  auto outline_skinned =
      CompileProgram("skinned outline", kOutlineVertex, kOutlineFragment, "#define SKINNED");
  if (!outline_skinned) return Made::Fail(outline_skinned.error());
  auto overlay = OverlayPass::Create();
  if (!overlay) return Made::Fail(overlay.error());
  made.plain = std::make_unique<MeshProgram>(std::move(mesh).value());
  made.skinned = std::make_unique<MeshProgram>(std::move(skinned).value());
  made.outline = std::make_unique<OutlineProgram>(std::move(outline).value());
  made.outline_skinned = std::make_unique<OutlineProgram>(std::move(outline_skinned).value());
  made.overlay = std::move(overlay).value();
  return Made::Ok(std::move(made));
}

// Points the per-copy attributes of the bound vertex array at copy `first` of the buffer.
void PointInstances(unsigned instance_buffer, std::uint32_t first) {
  // glVertexAttribPointer records whichever buffer is bound at the time of the call, so this bind
  // has to come first. The pointers land in the bound vertex array, so the caller must bind the
  // mesh's array before calling.
  glBindBuffer(GL_ARRAY_BUFFER, instance_buffer);
  // Shifting the pointers stands in for a base instance argument, which core OpenGL has only from
  // 4.2 on. With `first` at 3, the draw's instance 0 reads from byte 3 * sizeof(InstanceData).
  const std::size_t base = std::size_t{first} * sizeof(InstanceData);
  auto at = [base](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
  const GLsizei stride = sizeof(InstanceData);
  // A matrix attribute takes one location per column. Each column here is four floats, so column 2
  // starts 32 bytes into the model matrix.
  for (unsigned column = 0; column < 4; ++column) {
    glVertexAttribPointer(kModel + column, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(InstanceData, model) + column * 16));
  }
  for (unsigned column = 0; column < 3; ++column) {
    glVertexAttribPointer(kNormalMatrix + column, 3, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(InstanceData, normal) + column * 12));
  }
  glVertexAttribPointer(kExtra, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, extra)));
  glVertexAttribPointer(kTint, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, tint)));
}

// Owns the GL objects that last from frame to frame. `plan_` is refilled by each Render and shared
// by the private steps, which therefore make sense only inside Render. `stats_`, `width_` and
// `height_` describe the latest Render, and ReadPixels relies on that size.
class GlRenderer : public Renderer {
 public:
  explicit GlRenderer(Programs programs) : programs_(std::move(programs)) {
    glGenBuffers(1, &instance_buffer_);
    glGenTextures(1, &palette_);
    glBindTexture(GL_TEXTURE_2D, palette_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // One identity matrix as three rows of four floats, one texel each, so the palette holds a
    // readable matrix before any skinned mesh has been planned.
    const float identity_rows[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 3, 1, 0, GL_RGBA, GL_FLOAT, identity_rows);
  }

  ~GlRenderer() override {
    glDeleteBuffers(1, &instance_buffer_);
    glDeleteTextures(1, &palette_);
  }

  void Render(Scene* scene, int width, int height) override;
  Overlay2D& overlay() override { return overlay_; }
  void SetOverlayPainter(OverlayPainter painter) override { painter_ = std::move(painter); }
  void SetAmbient(Color ambient) override { ambient_ = ambient; }
  void SetClearColor(Color color) override { clear_color_ = color; }
  const RenderStats& stats() const override { return stats_; }
  Image ReadPixels() const override;

 private:
  void Upload();
  void SetFrameUniforms(const MeshProgram& program);
  void DrawGroups();
  void DrawOutlines();
  void DrawOutlineGroups(bool extrude);

  Programs programs_;
  GpuCache cache_;
  FramePlanner planner_;
  FramePlan plan_;
  RenderStats stats_;
  Overlay2D overlay_;
  OverlayPainter painter_;
  Color ambient_{0.32f, 0.33f, 0.36f, 1};
  Color clear_color_{0.09f, 0.10f, 0.12f, 1};
  unsigned instance_buffer_ = 0;
  unsigned palette_ = 0;
  int palette_rows_ = 1;
  bool palette_sized_ = false;  // still the 3-texel stand-in made at start
  int width_ = 0, height_ = 0;
};

void GlRenderer::Render(Scene* scene, int width, int height) {
  // A window shrunk to nothing reports 0; at least 1 keeps the sizes usable as divisors and as a
  // viewport.
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  stats_ = RenderStats{};
  planner_.Plan(scene, width_, height_, plan_);
  stats_.culled = plan_.culled;
  glViewport(0, 0, width_, height_);
  // glClear obeys the scissor test and the color, depth and stencil masks. State left over from
  // earlier drawing would otherwise keep parts of the old frame.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  const Color clear = plan_.has_camera ? plan_.clear_color : clear_color_;
  glClearColor(clear.r, clear.g, clear.b, 1);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  if (plan_.has_camera) {
    Upload();
    DrawGroups();
    DrawOutlines();
  }
  // The painter adds to whatever callers have already put in `overlay_` since the last frame. It
  // runs even without a camera, so a 2D-only screen still appears.
  if (painter_) painter_(overlay_, width_, height_);
  stats_.draw_calls += programs_.overlay->Draw(overlay_, cache_, width_, height_);
  // Overlay content lasts for one frame; whoever wants it to stay must add it again.
  overlay_.Clear();
  cache_.Sweep();
}

void GlRenderer::Upload() {
  glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
  // Giving the buffer new storage each frame lets the driver keep the old one alive for draws
  // still in flight, instead of waiting for them.
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(plan_.instances.size() * sizeof(InstanceData)),
               plan_.instances.data(), GL_STREAM_DRAW);
  if (plan_.bone_palette.empty()) return;
  const std::size_t texels = plan_.bone_palette.size() / 4;
  // Rounds up to whole rows. 400 matrices make 1200 texels, and (1200 + 1023) / 1024 gives 2 rows.
  // The resize then pads the data to 2 * 1024 * 4 = 8192 floats, since the upload below reads full
  // rows and would run past the end of a shorter vector.
  const int rows = static_cast<int>((texels + kPaletteWidth - 1) / kPaletteWidth);
  plan_.bone_palette.resize(static_cast<std::size_t>(rows) * kPaletteWidth * 4, 0);
  glBindTexture(GL_TEXTURE_2D, palette_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // The texture only ever grows; a smaller palette overwrites the top rows and leaves the rest
  // stale. The flag is needed because the starting texture also counts as one row but is only 3
  // texels wide, so a one-row palette would not trigger the resize by itself.
  if (rows > palette_rows_ || !palette_sized_) {
    palette_sized_ = true;
    palette_rows_ = std::max(rows, palette_rows_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kPaletteWidth, palette_rows_, 0, GL_RGBA, GL_FLOAT,
                 nullptr);
  }
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kPaletteWidth, rows, GL_RGBA, GL_FLOAT,
                  plan_.bone_palette.data());
}

// Uniform values stay with their program, so one call per program and frame is enough, however
// often DrawGroups switches between them. The program is left in use on return.
void GlRenderer::SetFrameUniforms(const MeshProgram& p) {
  glUseProgram(p.program.id());
  glUniformMatrix4fv(p.view_projection, 1, GL_FALSE, plan_.view_projection.m);
  glUniform1i(p.texture, 0);
  glUniform1i(p.bones, 1);
  glUniform3f(p.ambient, ambient_.r, ambient_.g, ambient_.b);
  const Vector3 sun = plan_.has_sun ? plan_.sun_direction.Normalized() : Vector3(0, -1, 0);
  const Vector3 sun_color = plan_.has_sun ? plan_.sun_color : Vector3();
  glUniform3f(p.sun_direction, sun.x, sun.y, sun.z);
  glUniform3f(p.sun_color, sun_color.x, sun_color.y, sun_color.z);
  // Zeroed and sent at full length; `count` tells the shader how many leading entries are real.
  float position[FramePlan::kMaxLights * 4] = {}, color[FramePlan::kMaxLights * 3] = {},
                                         direction[FramePlan::kMaxLights * 4] = {},
                                         inner[FramePlan::kMaxLights] = {};
  const int count = static_cast<int>(plan_.lights.size());
  for (int i = 0; i < count; ++i) {
    const PlannedLight& light = plan_.lights[i];
    const Vector3 d = light.direction.Normalized();
    position[i * 4 + 0] = light.position.x, position[i * 4 + 1] = light.position.y;
    position[i * 4 + 2] = light.position.z, position[i * 4 + 3] = light.range;
    color[i * 3 + 0] = light.color.x, color[i * 3 + 1] = light.color.y;
    color[i * 3 + 2] = light.color.z;
    direction[i * 4 + 0] = d.x, direction[i * 4 + 1] = d.y, direction[i * 4 + 2] = d.z;
    // A point light's "cone" takes in every direction.
    direction[i * 4 + 3] = light.spot ? light.cos_outer : -3;
    // A cosine is never below -1, so -2 and -3 lie under every possible angle. Inner stays above
    // outer, as it does for a real cone.
    inner[i] = light.spot ? light.cos_inner : -2;
  }
  glUniform1i(p.light_count, count);
  glUniform4fv(p.light_position, FramePlan::kMaxLights, position);
  glUniform3fv(p.light_color, FramePlan::kMaxLights, color);
  glUniform4fv(p.light_direction, FramePlan::kMaxLights, direction);
  glUniform1fv(p.light_inner, FramePlan::kMaxLights, inner);
}

void GlRenderer::DrawGroups() {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The world is left-handed and the projection keeps it so: fronts wind clockwise on screen.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, palette_);
  // Unit 0 has to stay active from here on. Texture uploads in the cache and the material bind
  // below both act on the active unit, and on unit 1 they would push out the palette.
  glActiveTexture(GL_TEXTURE0);
  // The plain program goes last so that it is the one in use when the loop starts, matching
  // `current`.
  SetFrameUniforms(*programs_.skinned);
  SetFrameUniforms(*programs_.plain);
  const MeshProgram* current = programs_.plain.get();
  bool blending = false;
  for (const DrawGroup& group : plan_.groups) {
    const GpuMesh* mesh = group.streamed ? cache_.Stream(group.mesh) : cache_.Mesh(group.mesh);
    // Covers meshes the cache refused and groups naming a submesh the mesh does not have. Skipped
    // groups do not count in the statistics.
    if (!mesh || group.submesh >= mesh->submeshes.size()) continue;
    const GpuMesh::Range range = mesh->submeshes[group.submesh];
    if (range.count == 0) continue;
    // Blending is switched on once and stays on for the rest of the loop, so the plan must list
    // see-through groups after all solid ones. Depth writes stop here so that one see-through
    // surface does not hide another drawn after it, while solid ones still hide both.
    if (group.see_through && !blending) {
      blending = true;
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    const MeshProgram* wanted = group.skinned ? programs_.skinned.get() : programs_.plain.get();
    if (wanted != current) {
      current = wanted;
      glUseProgram(current->program.id());
    }
    const Material plain;
    const Material& material = group.material ? *group.material : plain;
    glUniform4f(current->color, material.color.r, material.color.g, material.color.b,
                material.color.a);
    glUniform3f(current->emissive, material.emissive.r, material.emissive.g, material.emissive.b);
    glBindTexture(GL_TEXTURE_2D, cache_.Texture(material.texture));
    glBindVertexArray(mesh->vertex_array);
    PointInstances(instance_buffer_, group.first_instance);
    // The offset is in bytes and an index takes 4, so a range whose `first` is 36 starts at byte
    // 144.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(std::size_t{range.first} * 4),
                            static_cast<GLsizei>(group.instance_count));
    ++stats_.draw_calls;
    stats_.instances += group.instance_count;
    // 36 indices drawn in 10 copies count as 36 / 3 * 10 = 120 triangles.
    stats_.triangles += range.count / 3 * group.instance_count;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void GlRenderer::DrawOutlines() {
  if (plan_.outlines.empty()) return;
  // First the models themselves into the stencil, then the pushed-out copies only where the
  // stencil is empty: what remains is a rim around each model.
  glEnable(GL_STENCIL_TEST);
  glDisable(GL_CULL_FACE);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDepthMask(GL_FALSE);
  // With no depth test the whole silhouette is marked, even where a wall covers it. Otherwise the
  // rim pass would fill in the hidden part of the model too.
  glDisable(GL_DEPTH_TEST);
  glStencilMask(0xFF);
  glStencilFunc(GL_ALWAYS, 1, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  DrawOutlineGroups(false);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // The marks must not change while the rims are drawn, as all groups test against the same
  // stencil. Outlined models that overlap on screen therefore share one rim around their joint
  // shape.
  glStencilMask(0x00);
  glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  DrawOutlineGroups(true);
  glDisable(GL_BLEND);
  glDisable(GL_STENCIL_TEST);
  // Puts back the state that was changed, including the full stencil mask.
  glStencilMask(0xFF);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glBindVertexArray(0);
}

// Runs once per pass: `extrude` false draws the models as they are, true pushes them outward. Both
// programs get their uniforms first, so the loop over groups only has to switch programs.
void GlRenderer::DrawOutlineGroups(bool extrude) {
  for (const OutlineProgram* p : {programs_.outline.get(), programs_.outline_skinned.get()}) {
    glUseProgram(p->program.id());
    glUniformMatrix4fv(p->view_projection, 1, GL_FALSE, plan_.view_projection.m);
    glUniform1i(p->bones, 1);
    glUniform2f(p->viewport, static_cast<float>(width_), static_cast<float>(height_));
    glUniform1f(p->extrude, extrude ? 1.0f : 0.0f);
  }
  for (const OutlineGroup& group : plan_.outlines) {
    const GpuMesh* mesh = cache_.Mesh(group.mesh);
    if (!mesh || mesh->index_count == 0) continue;
    const OutlineProgram& p = group.skinned ? *programs_.outline_skinned : *programs_.outline;
    glUseProgram(p.program.id());
    // Only the visible rim pass can be hidden by the scene, and only for groups that should not
    // show through walls. Set for each group, since neighbours in the list may differ.
    if (extrude && !group.through_walls) {
      glEnable(GL_DEPTH_TEST);
    } else {
      glDisable(GL_DEPTH_TEST);
    }
    glBindVertexArray(mesh->vertex_array);
    PointInstances(instance_buffer_, group.first_instance);
    // A null offset with the full index count draws all submeshes in one call; the rim needs no
    // material.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(mesh->index_count), GL_UNSIGNED_INT,
                            nullptr, static_cast<GLsizei>(group.instance_count));
    ++stats_.draw_calls;
  }
}

// Reads the current framebuffer at the size of the latest Render, so it belongs after Render and
// gives an empty image before the first one. OpenGL returns the bottom row first, and the rows are
// kept in that order.
Image GlRenderer::ReadPixels() const {
  Image image;
  image.width = width_;
  image.height = height_;
  image.rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  // The picture is what the player sees: opaque, whatever the blending left in alpha.
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

}  // namespace
}  // namespace gl

Result<std::unique_ptr<Renderer>> CreateGlRenderer() {
  using Made = Result<std::unique_ptr<Renderer>>;
  const bool desktop = epoxy_is_desktop_gl();
  const int version = epoxy_gl_version();
  // epoxy reports a version as major * 10 + minor, so 3.3 is 33. OpenGL ES numbers its versions
  // separately and passes from 3.0.
  if ((desktop && version < 33) || (!desktop && version < 30)) {
    const char* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return Made::Fail(std::string("the graphics driver offers OpenGL ") + (text ? text : "?") +
                      ", and Vork needs 3.3");
  }
  auto programs = gl::CompileAll();
  if (!programs) return Made::Fail(programs.error());
  return Made::Ok(std::make_unique<gl::GlRenderer>(std::move(programs).value()));
}

}  // namespace vork
