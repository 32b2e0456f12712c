#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/image.h"
#include "platform/render/shared_mesh.h"

namespace vork::gl {

/// A mesh on the GPU: one vertex array with every attribute, one index list holding the
/// submeshes one after the other.
struct GpuMesh {
  unsigned vertex_array = 0;
  unsigned vertex_buffer = 0;
  unsigned index_buffer = 0;
  struct Range {
    std::uint32_t first = 0;  // index of the submesh's first index in the list
    std::uint32_t count = 0;
  };
  std::vector<Range> submeshes;
  std::uint32_t index_count = 0;  // all submeshes
};

/// Meshes and images copied to the GPU on first use and freed once nothing holds them any
/// more. A mesh with an index past its vertices is refused with one error line, once.
class GpuCache {
 public:
  GpuCache();
  ~GpuCache();
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;

  /// Null for a mesh that cannot be drawn.
  const GpuMesh* Mesh(const MeshRef& mesh);
  /// The same for a mesh that changes every frame: it is sent again at each call.
  const GpuMesh* Stream(const MeshRef& mesh);
  /// The texture of `image`; the plain white one for null or a broken image.
  unsigned Texture(const ImageRef& image);
  unsigned white_texture() const { return white_; }
  /// Frees what belongs to meshes and images that are gone; call once a frame.
  void Sweep();

 private:
  struct MeshEntry {
    std::weak_ptr<const vork::Mesh> source;
    GpuMesh gpu;
    bool drawable = false;
  };
  struct TextureEntry {
    std::weak_ptr<const Image> source;
    unsigned texture = 0;
    std::uint32_t revision = 0;
  };

  void Free(MeshEntry& entry);
  void Upload(const vork::Mesh& mesh, MeshEntry& entry, bool outlined = true);
  void UploadImage(const Image& image, unsigned texture);

  std::unordered_map<const vork::Mesh*, MeshEntry> meshes_;
  std::unordered_map<const Image*, TextureEntry> textures_;
  unsigned white_ = 0;
  int frames_since_sweep_ = 0;
};

}  // namespace vork::gl
