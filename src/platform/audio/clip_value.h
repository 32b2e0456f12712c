#pragma once

#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/scene/value_traits.h"

namespace vork {

/// A clip field shows by the clip's name (empty when none is set), so a script can read which
/// sound a component plays. Clips are authored with the scene.
template <>
struct ValueTraits<AudioClipPtr> : NamedHandleTraits<AudioClipPtr, &AudioClip::name> {};

}  // namespace vork
