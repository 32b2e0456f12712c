#pragma once

#include "platform/scene/component.h"
#include "platform/scene/component_type.h"

namespace vork {

/// Breaks the wall it is put on, as soon as it starts: the creature's attack puts one on every
/// wall it knocks down. The wall becomes the creature's pre-broken wall, modelled running along
/// z and turned a quarter round for a wall that runs along x.
class sha : public Component {
  VORK_COMPONENT(sha)

 public:
  /// (world units) A wall whose half-length along z exceeds this runs along z.
  static constexpr float kRunsAlongZ = 1.1f;

  static void Describe(TypeBuilder<sha>&) {}

 protected:
  void Start() override;
};

}  // namespace vork
