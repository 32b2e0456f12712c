/*
 * Sends a recorded 2D overlay to the GPU in one upload, then draws it batch by batch in recorded
 * order, so later batches blend over earlier ones. Create compiles the shader and the constructor
 * fixes the vertex layout once; Draw reuses both with fresh vertices. Clip rectangles become
 * whole-pixel scissor boxes on the way. The GL context must be current from creation to
 * destruction.
 */
#include "platform/render/gl/overlay_pass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/render/gl/gpu_cache.h"
#include "platform/render/gl/shader_sources.h"

namespace vork::gl {
namespace {

struct Scissor {
  bool empty;  // the clip holds no whole pixel: nothing in it is drawn
  int x, y, width, height;
};

// The clip in whole pixels, its edges rounded outwards and held to the framebuffer. The clip
// is finite but may lie anywhere (a control moved far off the screen): it is held to the
// screen before it becomes whole numbers, which could not hold it.
Scissor ScissorFor(ScreenRect clip, int width, int height) {
  const float left = std::floor(clip.x), bottom = std::floor(clip.y);
  const float right = std::ceil(clip.x + clip.width), top = std::ceil(clip.y + clip.height);
  auto held = [](float edge, int most) {
    return static_cast<int>(std::clamp(static_cast<double>(edge), 0.0, static_cast<double>(most)));
  };
  Scissor scissor{!(right > left) || !(top > bottom), held(left, width), held(bottom, height), 0,
                  0};
  // Sizes come from the held edges, not from the clip's own size: a clip from -20 to 50 gives x 0
  // and width 50, not 70. With edges in order the sizes cannot be negative, which glScissor would
  // reject.
  scissor.width = held(right, width) - scissor.x;
  scissor.height = held(top, height) - scissor.y;
  return scissor;
}

}  // namespace

Result<std::unique_ptr<OverlayPass>> OverlayPass::Create() {
  using Made = Result<std::unique_ptr<OverlayPass>>;
  auto program = CompileProgram("overlay", kOverlayVertex, kOverlayFragment);
  if (!program) return Made::Fail(program.error());
  return Made::Ok(std::unique_ptr<OverlayPass>(new OverlayPass(std::move(program).value())));
}

// The vertex array remembers, for each attribute, the buffer bound at the time of
// glVertexAttribPointer, so the buffer must be bound first. The locations and float counts must
// match the inputs of kOverlayVertex.
OverlayPass::OverlayPass(Program program) : program_(std::move(program)) {
  screen_ = program_.Uniform("u_screen");
  texture_ = program_.Uniform("u_texture");
  glGenVertexArrays(1, &vertex_array_);
  glBindVertexArray(vertex_array_);
  glGenBuffers(1, &vertex_buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
  using Vertex = Overlay2D::Vertex;
  auto attribute = [](unsigned location, int floats, std::size_t offset) {
    glEnableVertexAttribArray(location);
    // Reads `floats` neighbouring floats from the offset on, so the fields of one attribute must
    // stay side by side in Vertex.
    glVertexAttribPointer(location, floats, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offset));
  };
  attribute(0, 2, offsetof(Vertex, x));
  attribute(1, 2, offsetof(Vertex, u));
  attribute(2, 4, offsetof(Vertex, r));
  attribute(3, 2, offsetof(Vertex, local_x));
  attribute(4, 3, offsetof(Vertex, half_width));
  glBindVertexArray(0);
}

OverlayPass::~OverlayPass() {
  glDeleteVertexArrays(1, &vertex_array_);
  glDeleteBuffers(1, &vertex_buffer_);
}

unsigned OverlayPass::Draw(const Overlay2D& overlay, GpuCache& cache, int width, int height) {
  if (overlay.empty()) return 0;
  // These three tests are still off when Draw returns; a later pass that needs them must switch
  // them on itself.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_BLEND);
  // Colours are not premultiplied. Alpha has factors of its own so that the target's opacity
  // survives: half-opaque over opaque gives 0.5 + 0.5 = 1, where GL_SRC_ALPHA would give 0.25 +
  // 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_.id());
  glUniform2f(screen_, static_cast<float>(width), static_cast<float>(height));
  glUniform1i(texture_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vertex_array_);
  glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
  const auto& vertices = overlay.vertices();
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(vertices.size() * sizeof(Overlay2D::Vertex)),
               vertices.data(), GL_STREAM_DRAW);
  unsigned draws = 0;
  for (const Overlay2D::Batch& batch : overlay.batches()) {
    if (batch.vertex_count == 0) continue;
    if (batch.clipped) {
      const Scissor scissor = ScissorFor(batch.clip, width, height);
      if (scissor.empty) continue;
      glEnable(GL_SCISSOR_TEST);
      glScissor(scissor.x, scissor.y, scissor.width, scissor.height);
    } else {
      // The scissor box of an earlier clipped batch would otherwise still cut this one.
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, cache.Texture(batch.image));
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first_vertex),
                 static_cast<GLsizei>(batch.vertex_count));
    ++draws;
  }
  // A scissor left on would also limit later clears and draws.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  return draws;
}

}  // namespace vork::gl
