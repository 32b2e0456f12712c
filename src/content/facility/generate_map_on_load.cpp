/*
 * Takes the GenMap on its own object through clearing, generating and SetOC at creation, or logs
 * an error and builds nothing without one.
 */
#include "content/facility/generate_map_on_load.h"

#include "map/gen_map.h"
#include "platform/core/error_log.h"
#include "platform/scene/scene_object.h"

namespace vork {

void GenerateMapOnLoad::Created() {
  GenMap* gen = object().GetComponent<GenMap>();
  if (!gen) {
    LogError("GenerateMapOnLoad: no GenMap on \"" + object().name() + "\"; no map built");
    return;
  }
  gen->ClearMap();
  gen->GenerateMap();
  gen->SetOC();
}

}  // namespace vork
