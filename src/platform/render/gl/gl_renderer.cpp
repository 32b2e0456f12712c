#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "platform/render/frame_plan.h"
#include "platform/render/gl/gpu_cache.h"
#include "platform/render/gl/mesh_programs.h"
#include "platform/render/gl/overlay_pass.h"
#include "platform/render/gl/shader.h"
#include "platform/render/gl/shader_sources.h"
#include "platform/render/renderer.h"

namespace vork {
namespace gl {
namespace {

constexpr int kPaletteWidth = 1024;  // (texels) of the bone palette; three per matrix

struct Programs {
  std::unique_ptr<MeshPrograms> meshes;
  std::unique_ptr<OverlayPass> overlay;
};

Result<Programs> CompileAll() {
  using Made = Result<Programs>;
  Programs made;
  auto meshes = MeshPrograms::Create();
  if (!meshes) return Made::Fail(meshes.error());
  auto overlay = OverlayPass::Create();
  if (!overlay) return Made::Fail(overlay.error());
  made.meshes = std::move(meshes).value();
  made.overlay = std::move(overlay).value();
  return Made::Ok(std::move(made));
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// Points the per-copy attributes of the bound vertex array at copy `first` of the buffer.
void PointInstances(unsigned instance_buffer, std::uint32_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, instance_buffer);
  const std::size_t base = std::size_t{first} * sizeof(InstanceData);
  auto at = [base](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
  const GLsizei stride = sizeof(InstanceData);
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
  glVertexAttribPointer(kLights, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, lights)));
}

Skinning SkinningOf(bool skinned, const GpuMesh& mesh) {
  if (!skinned) return Skinning::kNone;
  return mesh.one_bone_each ? Skinning::kOneBone : Skinning::kBlended;
}

// Merged pieces carry their lights per vertex and stand in the world already: the per-copy
// attributes they lack read as constants (an identity placement, no bones, no rim).
unsigned MakeLooseVertexArray(unsigned buffer) {
  unsigned vertex_array = 0;
  glGenVertexArrays(1, &vertex_array);
  glBindVertexArray(vertex_array);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  auto attribute = [](unsigned location, int floats, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, floats, GL_FLOAT, GL_FALSE, sizeof(LooseVertex),
                          reinterpret_cast<const void*>(offset));
  };
  attribute(kPosition, 3, offsetof(LooseVertex, position));
  attribute(kNormal, 3, offsetof(LooseVertex, normal));
  attribute(kUv, 2, offsetof(LooseVertex, uv));
  attribute(kLights, 4, offsetof(LooseVertex, lights));
  glBindVertexArray(0);
  return vertex_array;
}

void SetLooseConstants() {
  for (unsigned column = 0; column < 4; ++column) {
    glVertexAttrib4f(kModel + column, column == 0, column == 1, column == 2, column == 3);
  }
  for (unsigned column = 0; column < 3; ++column) {
    glVertexAttrib3f(kNormalMatrix + column, column == 0, column == 1, column == 2);
  }
  glVertexAttrib4f(kBones, 0, 0, 0, 0);
  glVertexAttrib4f(kWeights, 0, 0, 0, 0);
  glVertexAttrib4f(kExtra, 0, 0, 0, 0);
}

class GlRenderer : public Renderer {
 public:
  explicit GlRenderer(Programs programs) : programs_(std::move(programs)) {
    glGenBuffers(1, &instance_buffer_);
    glGenBuffers(1, &loose_buffer_);
    loose_array_ = MakeLooseVertexArray(loose_buffer_);
    glGenTextures(1, &palette_);
    glBindTexture(GL_TEXTURE_2D, palette_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    const float identity_rows[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 3, 1, 0, GL_RGBA, GL_FLOAT, identity_rows);
  }

  ~GlRenderer() override {
    glDeleteBuffers(1, &instance_buffer_);
    glDeleteBuffers(1, &loose_buffer_);
    glDeleteVertexArrays(1, &loose_array_);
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
  void DrawScene();
  void DrawGroups(bool see_through);
  void DrawLoose(bool see_through);
  bool UseMaterial(const MeshProgram* program, const MaterialRef& material);
  void SetOutlineMask(bool on);
  void DrawOutlines();

  Programs programs_;
  GpuCache cache_;
  FramePlanner planner_;
  FramePlan plan_;
  FrameLighting lighting_;
  RenderStats stats_;
  Overlay2D overlay_;
  OverlayPainter painter_;
  Color ambient_{0.32f, 0.33f, 0.36f, 1};
  Color clear_color_{0.09f, 0.10f, 0.12f, 1};
  unsigned instance_buffer_ = 0;
  unsigned loose_buffer_ = 0, loose_array_ = 0;
  unsigned palette_ = 0;
  int palette_rows_ = 1;
  bool palette_sized_ = false;  // still the 3-texel stand-in made at start
  bool mask_on_ = false;        // the outline mask is being written
  int width_ = 0, height_ = 0;
};

void GlRenderer::Render(Scene* scene, int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  stats_ = RenderStats{};
  auto start = std::chrono::steady_clock::now();
  planner_.Plan(scene, width_, height_, plan_);
  stats_.plan_ms = MillisecondsSince(start);
  stats_.culled = plan_.culled;
  stats_.outside_view = plan_.outside_view;
  stats_.coarse = plan_.coarse;
  start = std::chrono::steady_clock::now();
  glViewport(0, 0, width_, height_);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  const Color clear = plan_.has_camera ? plan_.clear_color : clear_color_;
  glClearColor(clear.r, clear.g, clear.b, 1);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  if (plan_.has_camera && !plan_.covered) DrawScene();
  stats_.scene_ms = MillisecondsSince(start);
  start = std::chrono::steady_clock::now();
  if (painter_) painter_(overlay_, width_, height_);
  stats_.draw_calls += programs_.overlay->Draw(overlay_, cache_, width_, height_);
  overlay_.Clear();
  cache_.Sweep();
  stats_.overlay_ms = MillisecondsSince(start);
}

void GlRenderer::Upload() {
  glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(plan_.instances.size() * sizeof(InstanceData)),
               plan_.instances.data(), GL_STREAM_DRAW);
  if (!plan_.loose_vertices.empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, loose_buffer_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(plan_.loose_vertices.size() * sizeof(LooseVertex)),
                 plan_.loose_vertices.data(), GL_STREAM_DRAW);
  }
  if (plan_.bone_palette.empty()) return;
  const std::size_t texels = plan_.bone_palette.size() / 4;
  const int rows = static_cast<int>((texels + kPaletteWidth - 1) / kPaletteWidth);
  plan_.bone_palette.resize(static_cast<std::size_t>(rows) * kPaletteWidth * 4, 0);
  glBindTexture(GL_TEXTURE_2D, palette_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  if (rows > palette_rows_ || !palette_sized_) {
    palette_sized_ = true;
    palette_rows_ = std::max(rows, palette_rows_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kPaletteWidth, palette_rows_, 0, GL_RGBA, GL_FLOAT,
                 nullptr);
  }
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kPaletteWidth, rows, GL_RGBA, GL_FLOAT,
                  plan_.bone_palette.data());
}

void GlRenderer::DrawScene() {
  Upload();
  lighting_.plan = &plan_;
  lighting_.ambient = Vector3(ambient_.r, ambient_.g, ambient_.b);
  ++lighting_.frame;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The world is left-handed and the projection keeps it so: fronts wind clockwise on screen.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, palette_);
  glActiveTexture(GL_TEXTURE0);
  // The outline mask is the models' whole shape, also where something hides them, so the
  // stencil takes them whether their pixels pass the depth test or not.
  glStencilFunc(GL_ALWAYS, 1, 0xFF);
  glStencilOp(GL_KEEP, GL_REPLACE, GL_REPLACE);
  SetOutlineMask(false);
  DrawGroups(false);
  DrawLoose(false);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawGroups(true);
  DrawLoose(true);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  SetOutlineMask(false);
  glBindVertexArray(0);
  DrawOutlines();
}

void GlRenderer::SetOutlineMask(bool on) {
  if (on) {
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
  } else {
    glDisable(GL_STENCIL_TEST);
  }
  mask_on_ = on;
}

// Binds the material's look to the program in use; false when there is nothing to draw with.
bool GlRenderer::UseMaterial(const MeshProgram* program, const MaterialRef& material) {
  if (!program) return false;
  const Material plain;
  const Material& look = material ? *material : plain;
  glUniform4f(program->color, look.color.r, look.color.g, look.color.b, look.color.a);
  glUniform3f(program->emissive, look.emissive.r, look.emissive.g, look.emissive.b);
  if (look.texture) glBindTexture(GL_TEXTURE_2D, cache_.Texture(look.texture));
  return true;
}

void GlRenderer::DrawGroups(bool see_through) {
  for (const DrawGroup& group : plan_.groups) {
    if (group.see_through != see_through) continue;
    const GpuMesh* mesh = cache_.Mesh(group.mesh);
    if (!mesh || group.submesh >= mesh->submeshes.size()) continue;
    const GpuMesh::Range range = mesh->submeshes[group.submesh];
    if (range.count == 0) continue;
    const bool textured = group.material && group.material->texture;
    const MeshProgram* program = programs_.meshes->Use(
        SkinningOf(group.skinned, *mesh), group.lights, textured, mesh->faceted, lighting_);
    if (!UseMaterial(program, group.material)) continue;
    if (group.outlined != mask_on_) SetOutlineMask(group.outlined);
    glBindVertexArray(mesh->vertex_array);
    PointInstances(instance_buffer_, group.first_instance);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(std::size_t{range.first} * 4),
                            static_cast<GLsizei>(group.instance_count));
    ++stats_.draw_calls;
    stats_.instances += group.instance_count;
    stats_.triangles += range.count / 3 * group.instance_count;
  }
}

void GlRenderer::DrawLoose(bool see_through) {
  bool bound = false;
  for (const LooseGroup& group : plan_.loose_groups) {
    if (group.see_through != see_through || group.vertex_count == 0) continue;
    const bool textured = group.material && group.material->texture;
    const MeshProgram* program =
        programs_.meshes->Use(Skinning::kNone, group.lights, textured, group.faceted, lighting_);
    if (!UseMaterial(program, group.material)) continue;
    if (mask_on_) SetOutlineMask(false);
    if (!bound) {
      bound = true;
      glBindVertexArray(loose_array_);
      SetLooseConstants();
    }
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(group.first_vertex),
                 static_cast<GLsizei>(group.vertex_count));
    ++stats_.draw_calls;
    stats_.instances += group.vertex_count / 6;
    stats_.triangles += group.vertex_count / 3;
  }
}

void GlRenderer::DrawOutlines() {
  if (plan_.outlines.empty()) return;
  // The pushed-out copies, only where the mask is empty: what remains is a rim round each
  // model. Their fronts alone cover the whole rim.
  glEnable(GL_STENCIL_TEST);
  glStencilMask(0x00);
  glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (const Skinning skinning : {Skinning::kNone, Skinning::kOneBone, Skinning::kBlended}) {
    const OutlineProgram& p = programs_.meshes->outline(skinning);
    glUseProgram(p.program.id());
    glUniformMatrix4fv(p.view_projection, 1, GL_FALSE, plan_.view_projection.m);
    glUniform1i(p.bones, 1);
    glUniform2f(p.viewport, static_cast<float>(width_), static_cast<float>(height_));
  }
  for (const OutlineGroup& group : plan_.outlines) {
    const GpuMesh* mesh = cache_.Mesh(group.mesh);
    if (!mesh || mesh->index_count == 0) continue;
    glUseProgram(programs_.meshes->outline(SkinningOf(group.skinned, *mesh)).program.id());
    if (group.through_walls) {
      glDisable(GL_DEPTH_TEST);
    } else {
      glEnable(GL_DEPTH_TEST);
    }
    glBindVertexArray(mesh->vertex_array);
    PointInstances(instance_buffer_, group.first_instance);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(mesh->index_count), GL_UNSIGNED_INT,
                            nullptr, static_cast<GLsizei>(group.instance_count));
    ++stats_.draw_calls;
    stats_.rim_triangles += mesh->index_count / 3 * group.instance_count;
  }
  glDisable(GL_BLEND);
  glDisable(GL_STENCIL_TEST);
  glStencilMask(0xFF);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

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
