#include "creature/shatter.h"

#include <optional>
#include <string>

#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

constexpr const char* kPieceLayer = "Particle";
constexpr float kSourceLinger = 3;  // (s) from the burst to the source's destruction
constexpr float kBlastRadius = 5;   // (world units)
constexpr float kPieceLife = 5;     // (s) at the least; up to kPieceLifeSpread more
constexpr float kPieceLifeSpread = 5;

// Submesh s takes material s. A mesh with more submeshes than materials is not the scene's
// intent; the last material stands in, as it does when such a mesh is drawn.
MaterialRef MaterialAt(const std::vector<MaterialRef>& materials, std::size_t s) {
  if (materials.empty()) return nullptr;
  return materials[s < materials.size() ? s : materials.size() - 1];
}

// The three corners of the triangle at `first` in the index list, with their normals and
// texture coordinates when the mesh has them. Null for a triangle cut short at the list's end
// or one naming a vertex the mesh lacks.
std::optional<Mesh> TriangleAt(const Mesh& source, const std::vector<std::uint32_t>& indices,
                               std::size_t first) {
  if (first + 2 >= indices.size()) return std::nullopt;
  Mesh triangle;
  for (std::size_t k = 0; k < 3; ++k) {
    const std::uint32_t v = indices[first + k];
    if (v >= source.positions.size()) return std::nullopt;
    triangle.positions.push_back(source.positions[v]);
    if (v < source.uv.size()) triangle.uv.push_back(source.uv[v]);
    if (v < source.normals.size()) triangle.normals.push_back(source.normals[v]);
  }
  // A list shorter than the positions would be misread; a corner without one drops them all.
  if (triangle.uv.size() != 3) triangle.uv.clear();
  if (triangle.normals.size() != 3) triangle.normals.clear();
  // Both windings, so that a piece shows from either side as it tumbles.
  triangle.submeshes.push_back(SubMesh{{0, 1, 2, 2, 1, 0}});
  return triangle;
}

}  // namespace

void Shatter::Describe(TypeBuilder<Shatter>& type) {
  type.Operation("SplitMesh", &Shatter::SplitMesh);
}

Routine Shatter::SplitMesh(bool destroy) {
  SceneObject& self = object();
  if (!(self.GetComponent<MeshRenderer>() && self.GetComponent<SkinnedMeshRenderer>())) {
    co_await NextFrame();
  }
  if (Collider* collider = self.GetComponent<Collider>()) collider->SetEnabled(false);
  MakePieces(FindSource());
  Hide();
  co_await WaitSeconds(kSourceLinger);
  if (destroy) scene().Destroy(self);
}

Shatter::Source Shatter::FindSource() const {
  Source source;
  const MeshRenderer* plain = object().GetComponent<MeshRenderer>();
  const SkinnedMeshRenderer* skinned = object().GetComponent<SkinnedMeshRenderer>();
  if (plain) {
    source.mesh = plain->mesh();
  } else if (skinned) {
    source.mesh = skinned->mesh();
  }
  if (plain) {
    source.materials = plain->materials;
  } else if (skinned) {
    source.materials = skinned->materials;
  }
  return source;
}

void Shatter::MakePieces(const Source& source) {
  if (!source.mesh) return;
  const int layer = LayerFromName(kPieceLayer);
  if (layer < 0) LogError("Shatter: no layer is named \"Particle\"; the pieces stay on Default");
  const Mesh& mesh = *source.mesh;
  for (std::size_t s = 0; s < mesh.submeshes.size(); ++s) {
    const std::vector<std::uint32_t>& indices = mesh.submeshes[s].indices;
    const MaterialRef material = MaterialAt(source.materials, s);
    for (std::size_t i = 0; i < indices.size(); i += 3) {
      std::optional<Mesh> triangle = TriangleAt(mesh, indices, i);
      if (triangle) MakePiece(*triangle, material, static_cast<int>(i / 3), layer);
    }
  }
}

void Shatter::MakePiece(const Mesh& triangle, const MaterialRef& material, int number, int layer) {
  const SceneObject& self = object();
  SceneObject& piece = scene().CreateObject("Triangle " + std::to_string(number));
  piece.SetActive(false);
  if (layer >= 0) piece.SetLayer(layer);
  piece.SetPositionAndRotation(self.position(), self.rotation());
  MeshRenderer& renderer = piece.AddComponent<MeshRenderer>();
  if (material) renderer.materials = {material};
  renderer.SetMesh(triangle);
  BoxCollider& box = piece.AddComponent<BoxCollider>();
  box.FitTo(triangle);
  Rigidbody& body = piece.AddComponent<Rigidbody>();
  BringIn(piece, box, body);
  // The draws go in this order: strength, then the centre's x, y and z, then the life.
  Random& random = engine().random();
  const float strength = static_cast<float>(random.Range(300, 500));
  const float a = random.Range(-0.5f, 0.5f);
  const float b = random.Range(0.0f, 0.5f);
  const float c = random.Range(-0.5f, 0.5f);
  body.AddExplosionForce(strength, self.position() + Vector3(a, b, c), kBlastRadius, 0);
  scene().Destroy(piece, kPieceLife + random.Range(0.0f, kPieceLifeSpread));
}

// Two thousand pieces come to life in one frame: each must enter the physics once, whole.
// Switched on as built, a piece's box would first stand alone as a static collider and then
// move into its body. So the box is off and the body kinematic (which the physics keeps out
// while it has nothing to hold) as the piece comes to life; both are set right at once, and
// the next read of the body (the blast's) takes it in with its box.
void Shatter::BringIn(SceneObject& piece, BoxCollider& box, Rigidbody& body) {
  box.SetEnabled(false);
  body.isKinematic = true;
  piece.SetActive(true);
  box.SetEnabled(true);
  body.isKinematic = false;
}

// Every renderer on the object goes dark, so that one with both kinds is hidden too.
void Shatter::Hide() {
  if (MeshRenderer* plain = object().GetComponent<MeshRenderer>()) plain->SetEnabled(false);
  if (auto* skinned = object().GetComponent<SkinnedMeshRenderer>()) skinned->SetEnabled(false);
}

}  // namespace vork
