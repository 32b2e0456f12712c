#pragma once

#include "platform/scene/component.h"
#include "platform/scene/component_type.h"

namespace vork {

/// A touch joystick of the on-screen controls (under "MobileControls"). The game flow closes
/// the sticks when play stops (death, shop, pause menu) and opens them again afterwards. The
/// sticks themselves are still to come: for now opening and closing do nothing.
class kv_Joystick : public Component {
  VORK_COMPONENT(kv_Joystick)

 public:
  // Read by the creature every frame: the stick's offset from the centre divided by 150,
  // sideways and up.
  float amountH = 0;
  float amountV = 0;

  static void Describe(TypeBuilder<kv_Joystick>& type);

  /// Lets the stick take touches again.
  void IsOpen();
  /// Lets go of the stick's touch and stops it taking new ones.
  void IsClosed();
};

}  // namespace vork
