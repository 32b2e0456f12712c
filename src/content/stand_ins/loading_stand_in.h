#pragma once

#include <memory>

#include "platform/scene/component.h"
#include "platform/scenes/scene_manager.h"

namespace vork {

/// Stands in for the loading screen until it is built: it loads the game scene in the
/// background as soon as it starts, which is what the real one does once consent is settled.
class LoadingStandIn : public Component {
  VORK_COMPONENT(LoadingStandIn)

 public:
  static void Describe(TypeBuilder<LoadingStandIn>&) {}

 protected:
  void Start() override;

 private:
  std::shared_ptr<SceneLoad> load_;
};

}  // namespace vork
