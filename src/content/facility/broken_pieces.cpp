#include "content/facility/broken_pieces.h"

#include <utility>
#include <vector>

#include "content/facility/piece_dressing.h"
#include "map/gen_map.h"
#include "platform/math/vector3.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"

namespace vork {
namespace {

constexpr float kHeight = 2 * GenMap::kPieceHeight;  // (world units) floor to ceiling
constexpr float kLength = GenMap::kCellSize;         // (world units) of a wall or door
constexpr float kWallThickness = 0.3f;               // (world units) as the walls stand
constexpr float kLeafThickness = 0.2f;               // (world units) as the doors stand
constexpr float kGap = 0.02f;        // (world units) between chunks, so none starts inside another
constexpr float kChunkMass = 0.08f;  // (kg) light enough for the blast to throw it about

struct Chunk {
  Vector3 centre;  // (world units) from the piece's centre
  Vector3 size;    // (world units)
};

// Splits a slab (its length along `along`, its thickness across it) into columns and rows
// whose seams wander a little, so that the break does not look sawn.
std::vector<Chunk> Split(float length, float thickness, int columns, int rows, bool along_z) {
  // Where the seams between rows sit, per column (fractions of a row, fixed: no draws from the
  // game's generator, which a spawn must not disturb).
  constexpr float kWander[] = {0.18f, -0.22f, 0.1f, -0.08f, 0.25f, -0.15f};
  std::vector<Chunk> chunks;
  const float column_width = length / static_cast<float>(columns);
  const float row_height = kHeight / static_cast<float>(rows);
  for (int c = 0; c < columns; ++c) {
    float bottom = -kHeight / 2;
    for (int r = 0; r < rows; ++r) {
      const float wander = r + 1 < rows ? kWander[(c * rows + r) % 6] * row_height : 0;
      const float top = -kHeight / 2 + (r + 1) * row_height + wander;
      const float across = -length / 2 + (c + 0.5f) * column_width;
      const float up = (bottom + top) / 2;
      const Vector3 centre = along_z ? Vector3(0, up, across) : Vector3(across, up, 0);
      const float w = column_width - kGap, h = top - bottom - kGap, t = thickness - kGap;
      chunks.push_back({centre, along_z ? Vector3(t, h, w) : Vector3(w, h, t)});
      bottom = top;
    }
  }
  return chunks;
}

TemplateRef MakeBroken(std::string name, std::vector<Chunk> chunks, MaterialRef material) {
  return Template::Make(std::move(name), [chunks = std::move(chunks), material](SceneObject& root) {
    for (const Chunk& chunk : chunks) {
      SceneObject& piece = root.scene().CreateObject("chunk", &root);
      piece.SetLocalPosition(chunk.centre);
      piece.SetTag("dwall");
      piece.SetLayer(kIgnoreRaycastLayer);
      piece.AddComponent<BoxCollider>().size = chunk.size;
      Rigidbody& body = piece.AddComponent<Rigidbody>();
      body.mass = kChunkMass;
      body.continuousCollision = true;  // a kicked chunk flies fast past thin walls
      piece.AddComponent<MeshRenderer>(SharedBoxMesh(chunk.size), std::vector{material});
    }
  });
}

}  // namespace

const BrokenPieces& GameBrokenPieces() {
  static const BrokenPieces pieces{
      MakeBroken("brokenWall", Split(kLength, kWallThickness, 3, 4, true), InnerWallMaterial()),
      MakeBroken("brokenDoor", Split(kLength, kLeafThickness, 3, 3, false),
                 BreakableDoorMaterial()),
  };
  return pieces;
}

}  // namespace vork
