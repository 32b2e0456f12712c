#include "content/facility/facility.h"

#include "content/facility/facility_plan.h"
#include "content/facility/generate_map_on_load.h"
#include "content/facility/piece_dressing.h"
#include "map/gen_map.h"
#include "map/piece_shape.h"
#include "platform/core/error_log.h"
#include "platform/picture/picture.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

constexpr float kSlabThickness = 0.5f;                   // (world units) floor and ceiling
constexpr float kRoomHeight = 2 * GenMap::kPieceHeight;  // (world units) floor to ceiling

// A slab under or over every cell of the plan, its middle at height `centre_y`.
void AddSlab(Scene& scene, const char* name, const Picture& picture, float centre_y,
             bool walkable) {
  const float width = GenMap::kCellSize * static_cast<float>(picture.width());
  const float depth = GenMap::kCellSize * static_cast<float>(picture.height());
  const float half_cell = GenMap::kCellSize / 2;
  SceneObject& slab = scene.CreateObject(name);
  // Cell (0, 0) is centred on the origin, so the plan starts half a cell before it.
  slab.SetPosition({width / 2 - half_cell, centre_y, depth / 2 - half_cell});
  PieceShape& shape = slab.AddComponent<PieceShape>();
  shape.size = {width, kSlabThickness, depth};
  shape.walkable = walkable;
  DressSlab(slab, shape.size, walkable);
}

}  // namespace

Result<PictureRef> LoadFacilityPicture(const std::string& assets_dir) {
  return LoadPicture(assets_dir + "/" + kFacilityPictureFile);
}

GenMap& BuildFacility(Scene& scene, PictureRef picture, const FacilityPieces& pieces) {
  SceneObject& holder = scene.CreateObject("Gen");
  GenMap& gen = holder.AddComponent<GenMap>();
  ConfigureGenMap(pieces, gen);
  gen.e = picture;
  scene.CreateObject("blocks");
  if (!picture || picture->width() == 0 || picture->height() == 0) {
    LogError("facility: no floor plan picture; the facility is built without a map");
    return gen;
  }
  holder.AddComponent<GenerateMapOnLoad>();
  AddSlab(scene, "floor", *picture, -kSlabThickness / 2, true);
  AddSlab(scene, "ceiling", *picture, kRoomHeight + kSlabThickness / 2, false);
  return gen;
}

}  // namespace vork
