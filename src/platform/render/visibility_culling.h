#pragma once

#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace vork {

/// Leaves out of the picture the renderers on objects whose tag is in `tags` when their world
/// box lies outside the camera's view, or farther from the camera than `maxDistance`. Untagged
/// renderers are never culled by it. Several cullers in one scene add up.
class VisibilityCulling : public Component {
  VORK_COMPONENT(VisibilityCulling)

 public:
  std::vector<std::string> tags;
  float maxDistance = 0;  // (world units) from the camera to the nearest point of the box; 0: none

  static void Describe(TypeBuilder<VisibilityCulling>& type);

 protected:
  void Created() override;
  void OnDestroy() override;
};

}  // namespace vork
