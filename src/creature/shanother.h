#pragma once

#include "platform/scene/component.h"
#include "platform/scene/component_type.h"

namespace vork {

/// Smashes the door it is put on, as soon as it starts: the creature's attack puts one on every
/// breakable door it strikes. The door becomes the creature's pre-broken door, turned as the
/// door stood.
class shanother : public Component {
  VORK_COMPONENT(shanother)

 public:
  static void Describe(TypeBuilder<shanother>&) {}

 protected:
  void Start() override;
};

}  // namespace vork
