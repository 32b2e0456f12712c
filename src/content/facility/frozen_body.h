#pragma once

#include "creature/shatter.h"
#include "platform/scene/component.h"
#include "platform/scene/component_type.h"

namespace vork {

class Scene;

/// A D-Class frozen stiff in the containment chamber's cold store, standing where the creature
/// wakes. When the creature's body (any collider on its layer) reaches the frozen one's chest,
/// the frozen body bursts into shards of ice (the Shatter on its skin, "body"), its bones stop
/// barring the way, and what is left of it goes a few seconds later.
class FrozenBody : public Component {
  VORK_COMPONENT(FrozenBody)

 public:
  float reach = 0.6f;        // (world units) round the chest that the creature must touch
  float chestHeight = 1.1f;  // (world units) above the feet
  float linger = 4;          // (s) from the burst until the bones are taken away
  ComponentRef<Shatter> skin;
  bool shattered = false;

  static void Describe(TypeBuilder<FrozenBody>& type);

  /// Bursts now (the creature's touch does it too); a second call does nothing.
  void Burst();

 protected:
  void Update() override;
};

/// Three frozen D-Class in the containment chamber, one of them right ahead of the creature's
/// start, in icy materials. Their shards fly on the layer "Particle", which knocks neither
/// itself nor the creature about.
void BuildFrozenBodies(Scene& scene);

}  // namespace vork
