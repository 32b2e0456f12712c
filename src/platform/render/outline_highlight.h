#pragma once

#include "platform/math/color.h"
#include "platform/scene/component.h"

namespace vork {

/// While enabled, draws a coloured rim around the model of its object and its children (every
/// enabled mesh or skinned renderer among them), over whatever stands in front of it unless
/// `throughWalls` is off. Switching the component off removes the rim.
class OutlineHighlight : public Component {
  VORK_COMPONENT(OutlineHighlight)

 public:
  Color color{1, 0.55f, 0.1f, 1};
  float width = 3;           // (pixels) of rim outside the model, 0..32
  bool throughWalls = true;  // the rim shows where walls hide the model

  static void Describe(TypeBuilder<OutlineHighlight>& type);

 protected:
  void Created() override;
  void OnDestroy() override;
};

}  // namespace vork
