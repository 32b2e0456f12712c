#pragma once

#include "platform/scene/component.h"

namespace vork {

/// Marks a part of the user interface that hides the whole 3D view while it is shown (a menu
/// over an opaque backdrop): while any enabled cover is on an active object, the renderer
/// draws no 3D scene, only the camera's background colour under the user interface.
class ScreenCover : public Component {
  VORK_COMPONENT(ScreenCover)

 public:
  static void Describe(TypeBuilder<ScreenCover>& type);

 protected:
  void Created() override;
  void OnDestroy() override;
};

}  // namespace vork
