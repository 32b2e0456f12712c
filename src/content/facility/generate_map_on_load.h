#pragma once

#include "platform/scene/component.h"
#include "platform/scene/component_type.h"

namespace vork {

/// Builds the map of the GenMap on the same object as soon as the scene is built: ClearMap,
/// GenerateMap, SetOC. It runs in the scene's creation steps, on the main thread, because the
/// doors draw from the shared random generator, and before any start step, so the game flow
/// finds the spawn positions filled when it starts.
class GenerateMapOnLoad : public Component {
  VORK_COMPONENT(GenerateMapOnLoad)

 public:
  static void Describe(TypeBuilder<GenerateMapOnLoad>&) {}

 protected:
  void Created() override;
};

}  // namespace vork
