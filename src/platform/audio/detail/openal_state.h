#pragma once

// OpenAL types stay inside the audio folder: only the backends' sources include this.

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace vork::audio_detail {

struct ClipBuffer {
  std::weak_ptr<const AudioClip> clip;
  ALuint buffer = 0;
};

struct OpenAlState {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::string description;
  bool float_buffers = false;  // AL_EXT_FLOAT32: clips go in as they are, not as 16-bit
  LPALCRENDERSAMPLESSOFT render = nullptr;  // loopback devices only
  std::vector<ALuint> sources;              // by voice id - 1; 0 once the voice is destroyed
  std::vector<std::uint64_t> playing;       // by voice id - 1: the clip id it holds, 0 for none
  std::unordered_map<std::uint64_t, ClipBuffer> buffers;  // by clip id

  /// Makes this context the current one; several devices can be open at once.
  void Use() const {
    if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
  }
};

}  // namespace vork::audio_detail
