#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/gl/shader.h"
#include "platform/render/image.h"
#include "platform/render/overlay.h"
#include "platform/render/shared_mesh.h"

namespace vork {

class Scene;

/// The floor that the game's renderer is measured against: what the same machine spends on the
/// same triangles when nothing clever happens. Every enabled mesh of the scene is drawn unlit in
/// its material's colour, all copies of a mesh in one instanced call, in one pass with depth
/// test and back faces culled; skinned meshes stand rigid in their rest pose at their
/// renderer's place. Then the UI's quads, textured and blended, without rounded corners.
class ReferenceRenderer {
 public:
  /// Needs the window's OpenGL context current on this thread.
  ReferenceRenderer();
  ~ReferenceRenderer();
  ReferenceRenderer(const ReferenceRenderer&) = delete;
  ReferenceRenderer& operator=(const ReferenceRenderer&) = delete;

  /// Clears the picture, draws the meshes of `scene` (none when null) and then `overlay`.
  void Draw(Scene* scene, const Overlay2D& overlay, int width, int height);
  /// Of the last frame's 3D pass, every copy counted.
  std::uint64_t triangles() const { return triangles_; }

 private:
  struct GpuMesh {
    std::weak_ptr<const Mesh> source;
    unsigned vertex_array = 0, vertex_buffer = 0, index_buffer = 0;
    int index_count = 0;
  };
  struct Copy {
    float model[16];
    float color[4];
  };
  struct Texture {
    std::weak_ptr<const Image> source;
    unsigned id = 0;
    std::uint32_t revision = 0;
  };

  void DrawMeshes(Scene& scene, int width, int height);
  void DrawOverlay(const Overlay2D& overlay, int width, int height);
  GpuMesh& Upload(const MeshRef& mesh);
  unsigned TextureOf(const ImageRef& image);

  gl::Program mesh_program_, overlay_program_;
  int view_projection_ = -1, screen_ = -1, texture_ = -1;
  unsigned copy_buffer_ = 0, overlay_array_ = 0, overlay_buffer_ = 0, white_ = 0;
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::unordered_map<const Image*, Texture> textures_;
  std::unordered_map<const Mesh*, std::vector<Copy>> copies_;
  std::uint64_t triangles_ = 0;
};

}  // namespace vork
