/*
 * Enlists listeners with their scene as they are created and picks the one to hear from.
 */
#include "platform/audio/audio_listener.h"

#include <algorithm>

#include "platform/scene/scene.h"

namespace vork {

void AudioListener::Created() {
  scene().Service<SceneAudio>().AddListener(*this);
}

AudioListener* SceneAudio::ActiveListener() {
  // Dead references go first, since the loop dereferences each entry; disabled listeners keep
  // their place in the order.
  std::erase_if(listeners_, [](const ComponentRef<AudioListener>& held) { return !held; });
  for (const ComponentRef<AudioListener>& held : listeners_) {
    if (held->IsActiveAndEnabled()) return held.get();
  }
  return nullptr;
}

}  // namespace vork
