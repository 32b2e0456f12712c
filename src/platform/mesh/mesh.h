#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/math/vector3.h"

namespace vork {

/// A texture coordinate: u across, v up the picture, each 0..1 over the picture.
struct TextureCoord {
  float u = 0, v = 0;

  constexpr bool operator==(const TextureCoord&) const = default;
};

/// An axis-aligned box given by its corners.
struct Bounds {
  Vector3 min;
  Vector3 max;

  Vector3 center() const { return (min + max) * 0.5f; }
  Vector3 size() const { return max - min; }
  /// Half of the size along each axis.
  Vector3 extents() const { return (max - min) * 0.5f; }
};

/// One material's share of a mesh: a list of triangles, three vertex indices each.
struct SubMesh {
  std::vector<std::uint32_t> indices;
};

/// How one vertex of a bending mesh follows the bones of its skinned renderer: up to four bone
/// numbers (places in the renderer's bone list) with weights that add up to 1.
struct SkinWeights {
  std::array<std::uint16_t, 4> bones{};
  std::array<float, 4> weights{};
};

/// Plain mesh data in the object's local space: one position per vertex with a normal and the
/// first texture coordinates beside it (the lists are either empty or as long as `positions`),
/// and one or more submeshes that index them. Game code reads and writes it freely; colliders
/// and renderers take a copy of what they need when it is handed to them.
struct Mesh {
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<TextureCoord> uv;
  std::vector<SubMesh> submeshes;
  /// For meshes drawn by a skinned renderer: empty, or one entry per position.
  std::vector<SkinWeights> skin;

  std::size_t vertex_count() const { return positions.size(); }
  std::size_t submesh_count() const { return submeshes.size(); }
  /// Whole triangles over all submeshes (a trailing partial triangle is not counted).
  std::size_t triangle_count() const;
  /// The box around every position; a zero box at the origin for a mesh without vertices.
  Bounds bounds() const;
};

}  // namespace vork
