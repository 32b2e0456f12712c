/*
 * Builds a facility from a floor plan without opening a window and reports what the generator made
 * of it. RunMapInfo loads the picture, refuses it when it is unreadable or too large, then builds
 * it in a scratch engine and reads the results back by object name. Both refusals come before the
 * first write to `out`, so a failed run prints no partial report.
 */
#include "app/map_info.h"

#include <map>
#include <ostream>
#include <string_view>

#include "content/facility/facility.h"
#include "map/gen_map.h"
#include "map/map_pieces.h"
#include "platform/engine/engine.h"
#include "platform/picture/picture.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

constexpr std::uint64_t kSeed = 1;
// (cells) A plan this wide already makes a facility of 768 units square; beyond it a plan full
// of walls would build millions of pieces, more than the report is worth.
constexpr int kMaxPlanSide = 256;
constexpr std::string_view kCloneSuffix = "(Clone)";

// The result is a view into the argument and lives no longer than that text. One suffix is cut:
// "Wall(Clone)" gives "Wall", and a name without it comes back whole.
std::string_view TemplateName(std::string_view clone_name) {
  if (clone_name.ends_with(kCloneSuffix)) clone_name.remove_suffix(kCloneSuffix.size());
  return clone_name;
}

void PrintPieces(const SceneObject& blocks, std::ostream& out) {
  std::map<std::string_view, int> counts;
  for (const SceneObject* piece : blocks.children()) ++counts[TemplateName(piece->name())];
  out << "pieces (doors drawn with seed " << kSeed << "): " << blocks.children().size() << "\n";
  // In the order of the generator's fields, so the report reads like them.
  for (const MapPiece& piece : kMapPieces) {
    // Indexing the map gives 0 for a piece that was not placed, so each entry of the table gets
    // its line. A child whose name is not in the table counts only in the total above.
    out << "  " << piece.name << ": " << counts[piece.name] << "\n";
  }
}

}  // namespace

int RunMapInfo(const std::string& picture_path, std::ostream& out, std::ostream& err) {
  Result<std::shared_ptr<const Picture>> loaded = LoadPicture(picture_path);
  if (!loaded) {
    err << "map-info: " << loaded.error() << "\n";
    return 2;
  }
  const PictureRef picture = loaded.value();
  if (picture->width() > kMaxPlanSide || picture->height() > kMaxPlanSide) {
    err << "map-info: " << picture_path << " is " << picture->width() << " x " << picture->height()
        << " cells, over the limit of " << kMaxPlanSide << " x " << kMaxPlanSide
        << " for a facility plan\n";
    return 2;
  }
  const FacilityPieces pieces = MakeFacilityPieces();
  Engine engine(nullptr, kSeed);
  // The builder borrows `picture` and `pieces` by reference; both are declared before the engine
  // and so outlive it.
  engine.scenes().Register(0, "MapInfo",
                           [&](Scene& scene) { BuildFacility(scene, picture, pieces); });
  engine.scenes().LoadNow(0);
  Scene& scene = engine.scene();
  // The object names are a contract with BuildFacility: renaming "Gen" or "blocks" there means
  // changing the lookups here.
  const GenMap& gen = *scene.Find("Gen")->GetComponent<GenMap>();
  out << "picture " << picture_path << ": " << picture->width() << " x " << picture->height()
      << " cells\n";
  out << "outerWalls: " << gen.outerWalls.size() << "\n";
  out << "innerWalls: " << gen.innerWalls.size() << "\n";
  out << "doorPos: " << gen.doorPos.size() << "\n";
  out << "spawnablePos: " << gen.spawnablePos->size() << "\n";
  PrintPieces(*scene.Find("blocks"), out);
  return 0;
}

}  // namespace vork
