#pragma once

#include <string_view>

#include "platform/audio/audio_clip.h"

namespace vork {

/// The game's clips by name, for components that name their sounds in fields ("grunt_2",
/// "door_open"): the authored content registers its clips once, before any scene plays them.
/// Main thread only.
void RegisterClip(AudioClipPtr clip);
/// The clip registered under `name`, or null.
AudioClipPtr FindClip(std::string_view name);

}  // namespace vork
