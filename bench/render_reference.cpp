/*
 * Draws a scene's meshes and then a 2D overlay with plain OpenGL calls. Draw resets the state and
 * clears; DrawMeshes collects the copies of each mesh into one shared buffer and makes one
 * instanced call per mesh; DrawOverlay streams the overlay's vertices and draws them batch by
 * batch. Upload and TextureOf keep GL objects between frames, keyed by the address of the mesh or
 * image, with a weak pointer beside each to tell whether the address still belongs to the same
 * object. The GL context has to be current in the constructor, in Draw and in the destructor.
 */
#include "render_reference.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/render/camera.h"
#include "platform/render/matrix4.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/world_matrix.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

// A mat4 attribute takes four locations, one per column, so i_model fills 1 to 4 and the colour
// comes at 5. Upload and DrawMeshes use the same numbers.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in mat4 i_model;
layout(location = 5) in vec4 i_color;
uniform mat4 u_view_projection;
flat out vec4 v_color;
void main() {
  v_color = i_color;
  gl_Position = u_view_projection * (i_model * vec4(a_position, 1.0));
}
)";

const char* const kMeshFragment = R"(
flat in vec4 v_color;
layout(location = 0) out vec4 o_color;
void main() {
  o_color = v_color;
}
)";

// Positions come in pixels and are mapped to the clip range: on a screen 1280 wide, x = 0 gives
// -1, 640 gives 0 and 1280 gives 1. The y axis is not flipped, so y = 0 is the bottom edge.
const char* const kOverlayVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kOverlayFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
layout(location = 0) out vec4 o_color;
void main() {
  o_color = texture(u_texture, v_uv) * v_color;
}
)";

// Prints the error and ends the process when a program does not build, so the constructor never
// goes on with a missing one.
gl::Program MustCompile(const char* name, const char* vertex, const char* fragment) {
  auto program = gl::CompileProgram(name, vertex, fragment);
  if (!program) {
    std::fprintf(stderr, "reference renderer: %s\n", program.error().c_str());
    std::abort();
  }
  return std::move(program).value();
}

// Hands `add` the mesh, world matrix and first material of each renderer that is active and has
// vertices. As only material 0 is asked for, a mesh with several submeshes is drawn in a single
// colour, which lets Upload merge them into one index list.
template <class T>
void Gather(const std::vector<T*>& renderers, auto&& add) {
  for (T* renderer : renderers) {
    const MeshRef& mesh = renderer->mesh();
    if (!renderer->IsActiveAndEnabled() || !mesh || mesh->positions.empty()) continue;
    add(mesh, WorldMatrix(renderer->object()), renderer->MaterialFor(0));
  }
}

}  // namespace

ReferenceRenderer::ReferenceRenderer() {
  mesh_program_ = MustCompile("reference mesh", kMeshVertex, kMeshFragment);
  overlay_program_ = MustCompile("reference overlay", kOverlayVertex, kOverlayFragment);
  view_projection_ = mesh_program_.Uniform("u_view_projection");
  screen_ = overlay_program_.Uniform("u_screen");
  texture_ = overlay_program_.Uniform("u_texture");
  glGenBuffers(1, &copy_buffer_);
  glGenVertexArrays(1, &overlay_array_);
  glGenBuffers(1, &overlay_buffer_);
  glBindVertexArray(overlay_array_);
  // glVertexAttribPointer records the buffer bound at the time of the call, so this has to come
  // before the attributes are set. DrawOverlay then only refills the buffer and binds the vertex
  // array.
  glBindBuffer(GL_ARRAY_BUFFER, overlay_buffer_);
  const GLsizei stride = sizeof(Overlay2D::Vertex);
  auto attribute = [stride](unsigned location, int floats, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, floats, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
  };
  attribute(0, 2, offsetof(Overlay2D::Vertex, x));
  attribute(1, 2, offsetof(Overlay2D::Vertex, u));
  attribute(2, 4, offsetof(Overlay2D::Vertex, r));
  glBindVertexArray(0);
  // A single white pixel for batches without an image: the shader multiplies by the texture, so
  // white leaves the vertex colour as it is and one program serves both cases.
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
}

ReferenceRenderer::~ReferenceRenderer() {
  for (auto& [key, mesh] : meshes_) {
    glDeleteVertexArrays(1, &mesh.vertex_array);
    glDeleteBuffers(1, &mesh.vertex_buffer);
    glDeleteBuffers(1, &mesh.index_buffer);
  }
  for (auto& [key, texture] : textures_) glDeleteTextures(1, &texture.id);
  glDeleteTextures(1, &white_);
  glDeleteBuffers(1, &copy_buffer_);
  glDeleteBuffers(1, &overlay_buffer_);
  glDeleteVertexArrays(1, &overlay_array_);
}

void ReferenceRenderer::Draw(Scene* scene, const Overlay2D& overlay, int width, int height) {
  glViewport(0, 0, width, height);
  // glClear obeys the scissor rectangle and the write masks, so whatever an earlier renderer left
  // set would keep parts of the old picture.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClearColor(0.09f, 0.10f, 0.12f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  // Reset here and not in DrawMeshes, so that a frame without a scene or a camera counts 0.
  triangles_ = 0;
  if (scene) DrawMeshes(*scene, width, height);
  DrawOverlay(overlay, width, height);
}

ReferenceRenderer::GpuMesh& ReferenceRenderer::Upload(const MeshRef& mesh) {
  GpuMesh& gpu = meshes_[mesh.get()];
  // A dead mesh locks to null, which never equals the non-null `mesh`. A new mesh at a reused
  // address therefore fails this test and is sent again, into the GL objects the entry already
  // has.
  if (gpu.source.lock() == mesh) return gpu;
  if (!gpu.vertex_array) {
    glGenVertexArrays(1, &gpu.vertex_array);
    glGenBuffers(1, &gpu.vertex_buffer);
    glGenBuffers(1, &gpu.index_buffer);
  }
  gpu.source = mesh;
  std::vector<std::uint32_t> indices;
  for (const SubMesh& submesh : mesh->submeshes) {
    // Only whole triangles are taken: 7 indices give 7 / 3 * 3 = 6. A leftover index would shift
    // every triangle of the submeshes joined after it.
    indices.insert(
        indices.end(), submesh.indices.begin(),
        submesh.indices.begin() + static_cast<std::ptrdiff_t>(submesh.indices.size() / 3 * 3));
  }
  gpu.index_count = static_cast<int>(indices.size());
  glBindVertexArray(gpu.vertex_array);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertex_buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->positions.size() * sizeof(Vector3)),
               mesh->positions.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
  // The index buffer binding is stored in the vertex array, so it has to be made while that array
  // is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.index_buffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  // A divisor of 1 moves these attributes on once per copy instead of once per vertex. Their
  // pointers are set in DrawMeshes, because a mesh's place in the copy buffer can change with each
  // frame.
  for (unsigned location = 1; location <= 5; ++location) {
    glEnableVertexAttribArray(location);
    glVertexAttribDivisor(location, 1);
  }
  glBindVertexArray(0);
  return gpu;
}

void ReferenceRenderer::DrawMeshes(Scene& scene, int width, int height) {
  RenderWorld* world = scene.FindService<RenderWorld>();
  Camera* camera = world ? world->MainCamera() : nullptr;
  if (!camera) return;
  // The lists are emptied but stay in the map, so their memory is reused. `add` relies on this: an
  // empty list marks the first copy of a mesh in this frame, which puts the mesh into `order`
  // exactly once.
  for (auto& [mesh, list] : copies_) list.clear();
  std::vector<MeshRef> order;
  auto add = [&](const MeshRef& mesh, const Matrix4& model, const MaterialRef& material) {
    std::vector<Copy>& list = copies_[mesh.get()];
    if (list.empty()) order.push_back(mesh);
    Copy copy;
    std::memcpy(copy.model, model.m, sizeof copy.model);
    const Color c = material ? material->color : Color::White();
    const Color e = material ? material->emissive : Color::Black();
    // Emissive is added on top of 0.7 of the colour: a channel of 0.5 with an emissive of 0.1
    // gives 0.45. Alpha is fixed at 1, so translucent materials come out solid.
    copy.color[0] = c.r * 0.7f + e.r, copy.color[1] = c.g * 0.7f + e.g;
    copy.color[2] = c.b * 0.7f + e.b, copy.color[3] = 1;
    list.push_back(copy);
  };
  Gather(world->mesh_renderers(), add);
  Gather(world->skinned_renderers(), add);
  std::vector<Copy> all;
  // Joined in the sequence of `order`, which the draw loop below repeats; that is what makes its
  // running `first` point at the right copies.
  for (const MeshRef& mesh : order) {
    const std::vector<Copy>& list = copies_[mesh.get()];
    all.insert(all.end(), list.begin(), list.end());
  }
  glBindBuffer(GL_ARRAY_BUFFER, copy_buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(Copy)), all.data(),
               GL_STREAM_DRAW);
  // The casts come before the division: 1280 / 720 in integers would be 1 instead of 1.78.
  const Matrix4 view_projection =
      camera->ProjectionMatrix(static_cast<float>(width) / static_cast<float>(height)) *
      camera->ViewMatrix();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  glUseProgram(mesh_program_.id());
  glUniformMatrix4fv(view_projection_, 1, GL_FALSE, view_projection.m);
  std::size_t first = 0;
  for (const MeshRef& mesh : order) {
    const std::size_t count = copies_[mesh.get()].size();
    GpuMesh& gpu = Upload(mesh);
    glBindVertexArray(gpu.vertex_array);
    // Upload leaves the mesh's own vertex buffer bound when it sends a mesh, so the copy buffer
    // has to be bound again before the pointers are set.
    glBindBuffer(GL_ARRAY_BUFFER, copy_buffer_);
    // A Copy is 20 floats, 80 bytes. With meshes of 2, 3 and 1 copies the third starts at copy 5,
    // byte 400: its matrix columns lie at 400, 416, 432 and 448 and its colour at 464.
    const std::size_t base = first * sizeof(Copy);
    for (unsigned column = 0; column < 4; ++column) {
      glVertexAttribPointer(1 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Copy),
                            reinterpret_cast<const void*>(base + column * 16));
    }
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, sizeof(Copy),
                          reinterpret_cast<const void*>(base + offsetof(Copy, color)));
    glDrawElementsInstanced(GL_TRIANGLES, gpu.index_count, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
    // Widened to 64 bits before multiplying; 3,000 indices drawn in 4 copies add 1,000 * 4 =
    // 4,000.
    triangles_ += static_cast<std::uint64_t>(gpu.index_count / 3) * count;
    first += count;
  }
  glBindVertexArray(0);
}

unsigned ReferenceRenderer::TextureOf(const ImageRef& image) {
  if (!image || !image->valid()) return white_;
  Texture& texture = textures_[image.get()];
  // The entry is reused only for the same living image at the same revision. Otherwise the pixels
  // are sent again under the same texture id, if there is one.
  if (texture.id && texture.source.lock() == image && texture.revision == image->revision)
    return texture.id;
  if (!texture.id) glGenTextures(1, &texture.id);
  texture.source = image;
  texture.revision = image->revision;
  glBindTexture(GL_TEXTURE_2D, texture.id);
  // Rows are packed without padding. An alignment of 8 left set elsewhere would read a row of 3
  // pixels as 16 bytes instead of 12.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, image->rgba.data());
  // The default minifying filter needs mipmaps, and only level 0 is sent here.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return texture.id;
}

void ReferenceRenderer::DrawOverlay(const Overlay2D& overlay, int width, int height) {
  if (overlay.empty()) return;
  // Without a depth test the batches cover each other in the order they are drawn, and all of them
  // cover the 3D picture.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(overlay_program_.id());
  glUniform2f(screen_, static_cast<float>(width), static_cast<float>(height));
  glUniform1i(texture_, 0);
  // Unit 0 is made active before the loop because TextureOf binds to the active unit when it
  // uploads, and u_texture reads from unit 0.
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(overlay_array_);
  glBindBuffer(GL_ARRAY_BUFFER, overlay_buffer_);
  const auto& vertices = overlay.vertices();
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(vertices.size() * sizeof(Overlay2D::Vertex)),
               vertices.data(), GL_STREAM_DRAW);
  for (const Overlay2D::Batch& batch : overlay.batches()) {
    if (batch.vertex_count == 0) continue;
    glBindTexture(GL_TEXTURE_2D, TextureOf(batch.image));
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first_vertex),
                 static_cast<GLsizei>(batch.vertex_count));
  }
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace vork
