#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/component_type.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/scene_service.h"

namespace vork {

class Scene;

/// The ears of the game, on the object that carries them (the camera). Each frame the mixer
/// hears from the position and facing of the first listener of the scene that is enabled on an
/// active object; without one, from where the last one was.
class AudioListener : public Component {
  VORK_COMPONENT(AudioListener)

 public:
  AudioListener() = default;
  static void Describe(TypeBuilder<AudioListener>&) {}

 protected:
  void Created() override;
};

/// The audio side of one scene: its listeners, in the order they came to life.
class SceneAudio : public SceneService {
 public:
  explicit SceneAudio(Scene&) {}

  void AddListener(AudioListener& listener) { listeners_.emplace_back(&listener); }
  /// The first listener that is enabled on an active object, or null.
  AudioListener* ActiveListener();

 private:
  std::vector<ComponentRef<AudioListener>> listeners_;
};

}  // namespace vork
