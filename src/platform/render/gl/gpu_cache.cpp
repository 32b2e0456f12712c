/*
 * Keeps GPU copies of meshes and images, keyed by the address of the source object. A lookup
 * uploads on first use and afterwards returns the stored copy, with a weak reference telling
 * whether the address still belongs to the same object. Mesh uploads check the indices, fill in
 * missing normals, and pack everything into one vertex buffer and one index buffer. Sweep, called
 * once a frame, deletes the copies whose source is gone. A GL context must be current for all of
 * it, including construction and destruction.
 */
#include "platform/render/gl/gpu_cache.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstring>
#include <string>

#include "platform/core/error_log.h"
#include "platform/render/gl/shader_sources.h"

namespace vork::gl {
namespace {

// The layout of one vertex in the buffer: 19 floats, 76 bytes. Upload describes each field to
// OpenGL by its offset, so a new field needs a matching attribute there. Bone numbers are stored
// as floats, like the rest.
struct Vertex {
  float position[3];
  float normal[3];
  float uv[2];
  float outline_normal[3];
  float bones[4];
  float weights[4];
};

// Compares the bits of a position, not its value, so only corners with exactly the same
// coordinates are joined. Bit comparison also lets a NaN match itself, which float comparison
// would not.
struct PositionKey {
  std::uint32_t x, y, z;
  bool operator==(const PositionKey&) const = default;
};
struct PositionHash {
  std::size_t operator()(const PositionKey& k) const {
    return (std::size_t{k.x} * 73856093u) ^ (std::size_t{k.y} * 19349663u) ^
           (std::size_t{k.z} * 83492791u);
  }
};

PositionKey KeyOf(Vector3 p) {
  PositionKey key;
  std::memcpy(&key.x, &p.x, 4);
  std::memcpy(&key.y, &p.y, 4);
  std::memcpy(&key.z, &p.z, 4);
  return key;
}

// Normals the mesh lacks come from its triangles, each weighted by its area.
std::vector<Vector3> NormalsOf(const vork::Mesh& mesh) {
  // Supplied normals are used only when there is one per vertex; any other number is treated as
  // none.
  if (mesh.normals.size() == mesh.positions.size()) return mesh.normals;
  std::vector<Vector3> normals(mesh.positions.size());
  for (const SubMesh& submesh : mesh.submeshes) {
    // The bound skips one or two leftover indices at the end. Indices are used unchecked below, so
    // IndicesFit must have passed first.
    for (std::size_t i = 0; i + 2 < submesh.indices.size(); i += 3) {
      const std::uint32_t a = submesh.indices[i], b = submesh.indices[i + 1],
                          c = submesh.indices[i + 2];
      // Left unnormalized on purpose of the weighting: a cross product is twice as long as the
      // triangle's area. Right triangles with legs 2 and 3, and 1 and 1, add vectors of length 6
      // and 1.
      const Vector3 face = Vector3::Cross(mesh.positions[b] - mesh.positions[a],
                                          mesh.positions[c] - mesh.positions[a]);
      normals[a] += face;
      normals[b] += face;
      normals[c] += face;
    }
  }
  for (Vector3& n : normals) n = n.Normalized();
  return normals;
}

// The rim is pushed out along normals averaged over every vertex at the same place, so that
// the split corners of a box move together and leave no gaps.
std::vector<Vector3> OutlineNormalsOf(const vork::Mesh& mesh, const std::vector<Vector3>& normals) {
  std::unordered_map<PositionKey, Vector3, PositionHash> sums;
  for (std::size_t i = 0; i < mesh.positions.size(); ++i)
    sums[KeyOf(mesh.positions[i])] += normals[i];
  std::vector<Vector3> smooth(mesh.positions.size());
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    const Vector3 sum = sums[KeyOf(mesh.positions[i])];
    // At a box corner the normals (1,0,0), (0,1,0) and (0,0,1) add up to (1,1,1), and all three
    // copies get about (0.58, 0.58, 0.58). Where normals cancel out, as on the two faces of a thin
    // sheet, the sum has no direction, so each vertex keeps its own.
    smooth[i] = sum.SqrLength() > 1e-12f ? sum.Normalized() : normals[i];
  }
  return smooth;
}

// Must hold before Upload, since both NormalsOf and the GPU follow the indices without a check. A
// mesh with no indices passes.
bool IndicesFit(const vork::Mesh& mesh) {
  for (const SubMesh& submesh : mesh.submeshes) {
    for (std::uint32_t index : submesh.indices) {
      if (index >= mesh.positions.size()) return false;
    }
  }
  return true;
}

void InstanceAttribute(unsigned location) {
  glEnableVertexAttribArray(location);
  // A divisor of 1 advances the attribute once per copy instead of once per vertex.
  glVertexAttribDivisor(location, 1);
}

}  // namespace

GpuCache::GpuCache() {
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GpuCache::~GpuCache() {
  for (auto& [key, entry] : meshes_) Free(entry);
  for (auto& [key, entry] : textures_) glDeleteTextures(1, &entry.texture);
  glDeleteTextures(1, &white_);
}

// Works on a fresh entry too, as OpenGL ignores deletes of name 0. Resetting `gpu` also empties
// the submesh list, which Upload appends to; without that, old ranges would stay in front of the
// new ones.
void GpuCache::Free(MeshEntry& entry) {
  glDeleteVertexArrays(1, &entry.gpu.vertex_array);
  glDeleteBuffers(1, &entry.gpu.vertex_buffer);
  glDeleteBuffers(1, &entry.gpu.index_buffer);
  entry.gpu = GpuMesh{};
}

// The returned pointer survives later insertions, since unordered_map does not move its elements.
// It ends when Sweep erases the entry, and its contents change when Stream sends the same mesh
// again.
const GpuMesh* GpuCache::Mesh(const MeshRef& mesh) {
  if (!mesh) return nullptr;
  auto [found, added] = meshes_.try_emplace(mesh.get());
  MeshEntry& entry = found->second;
  if (!added && entry.source.lock() == mesh) return entry.drawable ? &entry.gpu : nullptr;
  // A new mesh, or a new one at the address of one that is gone.
  if (!added) Free(entry);
  // Recorded before the check, so a refused mesh is remembered and later calls return null without
  // logging again.
  entry.source = mesh;
  entry.drawable = IndicesFit(*mesh);
  if (!entry.drawable) {
    LogError("mesh of " + std::to_string(mesh->positions.size()) +
             " vertices has an index past its last vertex; it is not drawn");
    return nullptr;
  }
  Upload(*mesh, entry);
  return &entry.gpu;
}

const GpuMesh* GpuCache::Stream(const MeshRef& mesh) {
  if (!mesh) return nullptr;
  MeshEntry& entry = meshes_[mesh.get()];
  // Drops the previous copy on every call, even if the mesh has not changed. Refusal is silent
  // here, because the check also runs on every call and a log line would repeat each time.
  Free(entry);
  entry.source = mesh;
  entry.drawable = IndicesFit(*mesh);
  if (!entry.drawable) return nullptr;
  Upload(*mesh, entry, false);
  return &entry.gpu;
}

// `outlined`: the mesh may be drawn with a rim, which needs the welded outline normals.
void GpuCache::Upload(const vork::Mesh& mesh, MeshEntry& entry, bool outlined) {
  const std::vector<Vector3> normals = NormalsOf(mesh);
  const std::vector<Vector3> outline = outlined ? OutlineNormalsOf(mesh, normals) : normals;
  // Like the normals, texture coordinates and skin data count only if there is one per vertex;
  // otherwise the zeros set below remain.
  const bool has_uv = mesh.uv.size() == mesh.positions.size();
  const bool has_skin = mesh.skin.size() == mesh.positions.size();
  std::vector<Vertex> vertices(mesh.positions.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    Vertex& v = vertices[i];
    const Vector3 p = mesh.positions[i], n = normals[i], o = outline[i];
    v = Vertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {0, 0},
               {o.x, o.y, o.z}, {0, 0, 0, 0},    {0, 0, 0, 0}};
    if (has_uv) v.uv[0] = mesh.uv[i].u, v.uv[1] = mesh.uv[i].v;
    if (!has_skin) continue;
    for (int k = 0; k < 4; ++k) {
      v.bones[k] = mesh.skin[i].bones[k];
      // A NaN or infinite weight becomes 0, so it cannot spread into the vertex position.
      v.weights[k] = std::isfinite(mesh.skin[i].weights[k]) ? mesh.skin[i].weights[k] : 0;
    }
  }
  std::vector<std::uint32_t> indices;
  for (const SubMesh& submesh : mesh.submeshes) {
    // Cuts the list to whole triangles, so a stray index cannot shift the submeshes after it.
    // Submeshes of 6 and 8 indices give the ranges {0, 6} and {6, 6}, and an index count of 12.
    const std::uint32_t whole = static_cast<std::uint32_t>(submesh.indices.size() / 3 * 3);
    entry.gpu.submeshes.push_back({static_cast<std::uint32_t>(indices.size()), whole});
    indices.insert(indices.end(), submesh.indices.begin(), submesh.indices.begin() + whole);
  }
  entry.gpu.index_count = static_cast<std::uint32_t>(indices.size());

  glGenVertexArrays(1, &entry.gpu.vertex_array);
  glBindVertexArray(entry.gpu.vertex_array);
  glGenBuffers(1, &entry.gpu.vertex_buffer);
  glBindBuffer(GL_ARRAY_BUFFER, entry.gpu.vertex_buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
               vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &entry.gpu.index_buffer);
  // The index buffer binding is part of the vertex array, so this must happen while the array is
  // bound. Drawing then needs only the array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.gpu.index_buffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  auto attribute = [](unsigned location, int floats, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, floats, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offset));
  };
  attribute(kPosition, 3, offsetof(Vertex, position));
  attribute(kNormal, 3, offsetof(Vertex, normal));
  attribute(kUv, 2, offsetof(Vertex, uv));
  attribute(kOutlineNormal, 3, offsetof(Vertex, outline_normal));
  attribute(kBones, 4, offsetof(Vertex, bones));
  attribute(kWeights, 4, offsetof(Vertex, weights));
  // The per-copy attributes are pointed into the frame's instance buffer at each draw.
  for (unsigned location = kModel; location <= kTint; ++location) InstanceAttribute(location);
  glBindVertexArray(0);
}

unsigned GpuCache::Texture(const ImageRef& image) {
  if (!image || !image->valid()) return white_;
  auto [found, added] = textures_.try_emplace(image.get());
  TextureEntry& entry = found->second;
  if (!added && entry.source.lock() == image) {
    // The owner signals changed pixels by changing `revision`. The same texture name is refilled.
    if (entry.revision != image->revision) {
      UploadImage(*image, entry.texture);
      entry.revision = image->revision;
    }
    return entry.texture;
  }
  // An entry left by a gone image at the same address still has its texture, which is reused and
  // given the new contents.
  if (!entry.texture) glGenTextures(1, &entry.texture);
  entry.source = image;
  entry.revision = image->revision;
  UploadImage(*image, entry.texture);
  return entry.texture;
}

// Leaves `texture` bound on the active unit, so callers must bind what they want to draw with
// afterwards. Texture has already turned away images that are not valid.
void GpuCache::UploadImage(const Image& image, unsigned texture) {
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.rgba.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

void GpuCache::Sweep() {
  // Once a second at 60 frames is soon enough, and keeps the walk off most frames.
  if (++frames_since_sweep_ < 60) return;
  frames_since_sweep_ = 0;
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (!it->second.source.expired()) {
      ++it;
      continue;
    }
    // The entry has no destructor that frees GL objects, so they must go before the erase. Erase
    // returns the next element, which keeps the walk valid.
    Free(it->second);
    it = meshes_.erase(it);
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (!it->second.source.expired()) {
      ++it;
      continue;
    }
    glDeleteTextures(1, &it->second.texture);
    it = textures_.erase(it);
  }
}

}  // namespace vork::gl
