#pragma once

#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/scene/value_traits.h"

namespace vork {

/// A clip field shows by the clip's name (empty when none is set), so a script can read which
/// sound a component plays. Clips are authored with the scene: a script cannot write one.
template <>
struct ValueTraits<AudioClipPtr> {
  static ValueKind Kind() { return {ValueType::kString}; }
  static Value To(const AudioClipPtr& clip) { return Value(clip ? clip->name() : std::string()); }
  static bool From(const Value&, AudioClipPtr&) { return false; }
};

}  // namespace vork
