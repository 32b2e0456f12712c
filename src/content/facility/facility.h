#pragma once

#include <string>

#include "content/facility/facility_pieces.h"
#include "platform/core/result.h"
#include "platform/scene/value.h"

namespace vork {

class GenMap;
class Scene;

/// The facility's floor plan from the game's assets folder ("assets" under the game's root).
Result<PictureRef> LoadFacilityPicture(const std::string& assets_dir);

/// Builds the facility into a scene: "Gen" with its GenMap set up from `pieces` and `picture`
/// (and GenerateMapOnLoad, which builds the map when the scene's creation steps run), "blocks"
/// that holds the pieces, a "floor" slab under every cell of the plan and a "ceiling" over it.
/// Without a picture the scene gets an empty map, and one error-log line says so.
GenMap& BuildFacility(Scene& scene, PictureRef picture, const FacilityPieces& pieces);

}  // namespace vork
