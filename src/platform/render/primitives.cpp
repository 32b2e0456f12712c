/*
 * Builds simple solids as meshes with one submesh, with normals and texture coordinates at every
 * vertex. The makers describe a shape as flat quads, discs or rings around the y axis, and
 * MeshBuilder turns these into vertices and triangles. Winding is settled in one place, Triangle,
 * from an outward direction, so callers may name corners in either order. SharedBoxMesh adds a
 * store of boxes by size, so that equal boxes share one mesh.
 */
#include "platform/render/primitives.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

namespace vork {
namespace {

constexpr float kPi = 3.14159265358979f;

// Collects the vertices and triangles of one shape. Positions, normals and texture coordinates
// grow together in Vertex, so one index fits all three.
struct MeshBuilder {
  Mesh mesh;

  MeshBuilder() { mesh.submeshes.resize(1); }

  std::uint32_t Vertex(Vector3 position, Vector3 normal, TextureCoord uv) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(normal);
    mesh.uv.push_back(uv);
    return static_cast<std::uint32_t>(mesh.positions.size() - 1);
  }

  // Winds the triangle so that its front (clockwise as seen) faces along `outward`.
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vector3 outward) {
    const Vector3& pa = mesh.positions[a];
    const Vector3 front = Vector3::Cross(mesh.positions[b] - pa, mesh.positions[c] - pa);
    if (Vector3::Dot(front, outward) < 0) std::swap(b, c);
    auto& indices = mesh.submeshes[0].indices;
    indices.insert(indices.end(), {a, b, c});
  }

  // A flat face around `center` spanning ±u and ±v, facing `normal`.
  void Quad(Vector3 center, Vector3 u, Vector3 v, Vector3 normal) {
    // Each face gets four vertices of its own: faces that meet at an edge need different normals
    // there.
    const std::uint32_t a = Vertex(center - u - v, normal, {0, 0});
    const std::uint32_t b = Vertex(center + u - v, normal, {1, 0});
    const std::uint32_t c = Vertex(center + u + v, normal, {1, 1});
    const std::uint32_t d = Vertex(center - u + v, normal, {0, 1});
    Triangle(a, b, c, normal);
    Triangle(a, c, d, normal);
  }

  // Joins a grid of (columns + 1) × (rows + 1) vertices laid out row by row from `first`.
  void Grid(std::uint32_t first, int columns, int rows) {
    for (int row = 0; row < rows; ++row) {
      for (int column = 0; column < columns; ++column) {
        // With 4 columns and `first` 0, row 1 and column 2 give a = 7, b = 8, c = 12, d = 13.
        const std::uint32_t a = first + row * (columns + 1) + column;
        const std::uint32_t b = a + 1;
        const std::uint32_t c = a + columns + 1;
        const std::uint32_t d = c + 1;
        // The sum of the four normals points out of the surface, which is all Triangle needs to
        // choose the winding.
        const Vector3 outward =
            mesh.normals[a] + mesh.normals[b] + mesh.normals[c] + mesh.normals[d];
        // Skips triangles without area. At a sphere's bottom pole the whole ring is one point, so
        // a equals b and only the second triangle is made; where two rings coincide, both are
        // skipped.
        if (mesh.positions[a] != mesh.positions[b] && mesh.positions[a] != mesh.positions[c])
          Triangle(a, b, c, outward);
        if (mesh.positions[b] != mesh.positions[d] && mesh.positions[c] != mesh.positions[d])
          Triangle(b, d, c, outward);
      }
    }
  }
};

// One ring of a surface of revolution around y.
struct Ring {
  float radius;  // (world units) from the axis
  float height;  // (world units) along y
  float radial;  // the normal's part away from the axis
  float up;      // the normal's part along y
};

// The seam repeats its first column so that the texture wraps once around.
void Revolve(MeshBuilder& builder, int segments, const std::vector<Ring>& rings) {
  const std::uint32_t first = static_cast<std::uint32_t>(builder.mesh.positions.size());
  // Needs at least two rings, since the texture's v is row / rows. Rings listed from bottom to top
  // make v run upwards from 0 to 1.
  const int rows = static_cast<int>(rings.size()) - 1;
  for (int row = 0; row <= rows; ++row) {
    const Ring& ring = rings[row];
    for (int column = 0; column <= segments; ++column) {
      // Column 0 lies towards +z and the columns turn towards +x.
      const float angle = 2 * kPi * column / segments;
      const Vector3 around(std::sin(angle), 0, std::cos(angle));
      const Vector3 normal = (around * ring.radial + Vector3(0, ring.up, 0)).Normalized();
      builder.Vertex(around * ring.radius + Vector3(0, ring.height, 0), normal,
                     {static_cast<float>(column) / segments, static_cast<float>(row) / rows});
    }
  }
  builder.Grid(first, segments, rows);
}

// `facing` is 1 for a disc seen from above and -1 for one seen from below. Neighbouring triangles
// share only the centre, so 8 segments make 17 vertices. The texture coordinates trace a circle
// inside the unit square.
void Disc(MeshBuilder& builder, float radius, float height, int segments, float facing) {
  const Vector3 normal(0, facing, 0);
  const std::uint32_t center = builder.Vertex({0, height, 0}, normal, {0.5f, 0.5f});
  for (int column = 0; column < segments; ++column) {
    const float a0 = 2 * kPi * column / segments, a1 = 2 * kPi * (column + 1) / segments;
    const std::uint32_t p0 =
        builder.Vertex({std::sin(a0) * radius, height, std::cos(a0) * radius}, normal,
                       {0.5f + 0.5f * std::sin(a0), 0.5f + 0.5f * std::cos(a0)});
    const std::uint32_t p1 =
        builder.Vertex({std::sin(a1) * radius, height, std::cos(a1) * radius}, normal,
                       {0.5f + 0.5f * std::sin(a1), 0.5f + 0.5f * std::cos(a1)});
    builder.Triangle(center, p0, p1, normal);
  }
}

}  // namespace

Mesh MakeBox(Vector3 size) {
  MeshBuilder builder;
  const Vector3 h = size * 0.5f;
  // The quads take half extents: a size of (2, 4, 6) puts this face at x = 1, reaching 3 along z
  // and 2 along y. On the four sides the second direction is +y, so textures stand upright there.
  builder.Quad({h.x, 0, 0}, {0, 0, h.z}, {0, h.y, 0}, Vector3::Right());
  builder.Quad({-h.x, 0, 0}, {0, 0, -h.z}, {0, h.y, 0}, -Vector3::Right());
  builder.Quad({0, h.y, 0}, {h.x, 0, 0}, {0, 0, h.z}, Vector3::Up());
  builder.Quad({0, -h.y, 0}, {h.x, 0, 0}, {0, 0, -h.z}, -Vector3::Up());
  builder.Quad({0, 0, h.z}, {-h.x, 0, 0}, {0, h.y, 0}, Vector3::Forward());
  builder.Quad({0, 0, -h.z}, {h.x, 0, 0}, {0, h.y, 0}, -Vector3::Forward());
  // A member is not moved out by a plain return, so without the move the whole mesh would be
  // copied.
  return std::move(builder.mesh);
}

Mesh MakeSphere(float radius, int segments, int rings) {
  // Fewer than 3 segments or 2 rings would enclose no volume.
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  MeshBuilder builder;
  std::vector<Ring> profile;
  for (int ring = 0; ring <= rings; ++ring) {
    const float polar = kPi * ring / rings;  // 0 at the bottom pole
    const float s = std::sin(polar), c = -std::cos(polar);
    // On a sphere the normal points straight away from the centre, so the same sine and cosine
    // give both the ring's place and its normal.
    profile.push_back({s * radius, c * radius, s, c});
  }
  Revolve(builder, segments, profile);
  return std::move(builder.mesh);
}

Mesh MakeCapsule(float radius, float height, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2) & ~1;  // even, so each cap gets whole rings
  // `height` includes both caps: radius 0.5 and height 2 leave a body of 1, half of it 0.5. A
  // height below twice the radius gives a plain sphere rather than overlapping caps.
  const float half_body = std::max(height * 0.5f - radius, 0.0f);
  MeshBuilder builder;
  std::vector<Ring> profile;
  for (int ring = 0; ring <= rings; ++ring) {
    const float polar = kPi * ring / rings;
    const float s = std::sin(polar), c = -std::cos(polar);
    // The equator ring appears twice, once per cap, with the straight body between them.
    if (ring == rings / 2) profile.push_back({s * radius, c * radius - half_body, s, c});
    // Rings below the middle move down and the rest move up. With 4 rings the profile has 6
    // entries, the two in the middle bounding the straight body.
    profile.push_back({s * radius, c * radius + (ring < rings / 2 ? -half_body : half_body), s, c});
  }
  Revolve(builder, segments, profile);
  return std::move(builder.mesh);
}

Mesh MakeCylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  MeshBuilder builder;
  const float half = height * 0.5f;
  const std::uint32_t first = static_cast<std::uint32_t>(builder.mesh.positions.size());
  for (int row = 0; row <= 1; ++row) {
    for (int column = 0; column <= segments; ++column) {
      const float angle = 2 * kPi * column / segments;
      const Vector3 around(std::sin(angle), 0, std::cos(angle));
      // The wall's normals are level. Disc makes the rims again with vertical normals, which keeps
      // the edges sharp.
      builder.Vertex(around * radius + Vector3(0, row ? half : -half, 0), around,
                     {static_cast<float>(column) / segments, static_cast<float>(row)});
    }
  }
  builder.Grid(first, segments, 1);
  Disc(builder, radius, half, segments, 1);
  Disc(builder, radius, -half, segments, -1);
  return std::move(builder.mesh);
}

Mesh MakePlane(float width, float depth) {
  MeshBuilder builder;
  // A single face, wound to be seen from above.
  builder.Quad({0, 0, 0}, {width * 0.5f, 0, 0}, {0, 0, depth * 0.5f}, Vector3::Up());
  return std::move(builder.mesh);
}

MeshRef SharedBoxMesh(Vector3 size) {
  static std::mutex guard;
  static std::map<std::tuple<float, float, float>, MeshRef> boxes;
  // Held while the box is built, so that two threads asking for a new size get the same mesh.
  std::lock_guard<std::mutex> lock(guard);
  // Sizes must match exactly to share. The map's own reference keeps each box alive for the rest
  // of the run.
  MeshRef& box = boxes[{size.x, size.y, size.z}];
  if (!box) box = ShareMesh(MakeBox(size));
  return box;
}

}  // namespace vork
