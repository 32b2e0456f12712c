/*
 * Plays clips as OpenAL sources and keeps one OpenAL buffer per clip id. A voice number is a
 * position, counted from 1, in two parallel lists: `sources` holds the OpenAL handle and `playing`
 * the id of the clip last started there. SourceOf turns the number into a handle, and the voice
 * methods do nothing when it gives 0. Start takes its buffer from BufferFor, which drops unneeded
 * buffers through ForgetLostClips before it makes a new one. OpenAL calls act on the current
 * context, so state_->Use() has to come before them.
 */
#include "platform/audio/openal_device.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/audio/detail/openal_state.h"
#include "platform/core/error_log.h"

namespace vork {
namespace {

using audio_detail::OpenAlState;

constexpr float kFullVolumeDistance = 1;  // (units) nearer than this nothing fades
constexpr float kFarthestFade = 500;      // (units) beyond this a sound fades no further

// OpenAL's world is right-handed with the listener looking down -z; the game's is left-handed
// looking down +z. Flipping z turns one into the other and keeps +x on the right.
void ToOpenAl(Vector3 v, ALfloat out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

// A sound without a position sits at the listener itself, with rolloff 0 so that distance cannot
// fade it. All three settings are written each time because the voice may have played the other
// kind of sound before.
void Place(ALuint source, bool positional, Vector3 position) {
  ALfloat at[3] = {0, 0, 0};
  if (positional) ToOpenAl(position, at);
  alSourcei(source, AL_SOURCE_RELATIVE, positional ? AL_FALSE : AL_TRUE);
  alSourcef(source, AL_ROLLOFF_FACTOR, positional ? 1.0f : 0.0f);
  alSourcefv(source, AL_POSITION, at);
}

}  // namespace

OpenAlDevice::OpenAlDevice(std::unique_ptr<OpenAlState> state) : state_(std::move(state)) {
  state_->Use();
  // Gain falls as 1 / distance with the limits CreateVoice sets: full up to 1 unit, 0.1 at 10, and
  // 0.002 from 500 on.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  alDopplerFactor(0);
  state_->float_buffers = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
}

OpenAlDevice::~OpenAlDevice() {
  state_->Use();
  // Sources go before buffers, since OpenAL refuses to delete a buffer that a source still holds.
  // A 0 marks a voice already destroyed.
  for (ALuint source : state_->sources) {
    if (source) alDeleteSources(1, &source);
  }
  for (auto& [id, held] : state_->buffers) alDeleteBuffers(1, &held.buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(state_->context);
  alcCloseDevice(state_->device);
}

std::string OpenAlDevice::description() const {
  return state_->description;
}

std::size_t OpenAlDevice::bufferCount() const {
  return state_->buffers.size();
}

VoiceId OpenAlDevice::CreateVoice() {
  state_->Use();
  // Clears any earlier error, so that the check below sees only the outcome of alGenSources.
  alGetError();
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return 0;
  alSourcef(source, AL_REFERENCE_DISTANCE, kFullVolumeDistance);
  alSourcef(source, AL_MAX_DISTANCE, kFarthestFade);
  state_->sources.push_back(source);
  state_->playing.push_back(0);
  return static_cast<VoiceId>(state_->sources.size());
}

void OpenAlDevice::DestroyVoice(VoiceId voice) {
  ALuint source = SourceOf(voice);
  if (!source) return;
  state_->Use();
  alDeleteSources(1, &source);
  // The slot is emptied but not erased: erasing it would shift every later voice to another
  // number.
  state_->sources[voice - 1] = 0;
  state_->playing[voice - 1] = 0;
}

ALuint OpenAlDevice::SourceOf(VoiceId voice) const {
  if (voice == 0 || voice > state_->sources.size()) return 0;
  return state_->sources[voice - 1];
}

void OpenAlDevice::Start(const AudioClipPtr& clip, std::span<const VoiceStart> starts) {
  if (!clip || starts.empty()) return;
  state_->Use();
  // Fetched before any voice is touched, so a clip that cannot be loaded leaves the voices playing
  // what they had.
  const ALuint buffer = BufferFor(clip);
  if (!buffer) return;
  std::vector<ALuint> sources;
  sources.reserve(starts.size());
  for (const VoiceStart& start : starts) {
    const ALuint source = SourceOf(start.voice);
    if (!source) continue;
    // OpenAL rejects a new AL_BUFFER on a source that is playing, so the stop must come first.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, start.loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, start.gain);
    alSourcef(source, AL_PITCH, start.pitch);
    Place(source, start.positional, start.position);
    state_->playing[start.voice - 1] = clip->id();
    sources.push_back(source);
  }
  // One call, so that the halves of a partly spatial sound start in the same mixer update.
  if (!sources.empty()) alSourcePlayv(static_cast<ALsizei>(sources.size()), sources.data());
}

void OpenAlDevice::Stop(VoiceId voice) {
  const ALuint source = SourceOf(voice);
  if (!source) return;
  state_->Use();
  alSourceStop(source);
  // Detaching the buffer, together with clearing `playing`, lets ForgetLostClips delete it later.
  alSourcei(source, AL_BUFFER, 0);
  state_->playing[voice - 1] = 0;
}

void OpenAlDevice::SetGain(VoiceId voice, float gain) {
  const ALuint source = SourceOf(voice);
  if (!source) return;
  state_->Use();
  alSourcef(source, AL_GAIN, gain);
}

void OpenAlDevice::SetPitch(VoiceId voice, float pitch) {
  const ALuint source = SourceOf(voice);
  if (!source) return;
  state_->Use();
  alSourcef(source, AL_PITCH, pitch);
}

void OpenAlDevice::SetPosition(VoiceId voice, Vector3 position) {
  const ALuint source = SourceOf(voice);
  if (!source) return;
  state_->Use();
  ALfloat at[3];
  ToOpenAl(position, at);
  alSourcefv(source, AL_POSITION, at);
}

bool OpenAlDevice::IsPlaying(VoiceId voice) const {
  const ALuint source = SourceOf(voice);
  if (!source) return false;
  state_->Use();
  ALint playback = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &playback);
  return playback == AL_PLAYING;
}

void OpenAlDevice::SetListener(Vector3 position, Quaternion rotation) {
  state_->Use();
  ALfloat at[3];
  ToOpenAl(position, at);
  alListenerfv(AL_POSITION, at);
  ALfloat orientation[6];
  // OpenAL expects six numbers here, the forward direction first and then up.
  ToOpenAl(rotation * Vector3::Forward(), orientation);
  ToOpenAl(rotation * Vector3::Up(), orientation + 3);
  alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlDevice::SetMasterGain(float gain) {
  state_->Use();
  alListenerf(AL_GAIN, gain);
}

ALuint OpenAlDevice::BufferFor(const AudioClipPtr& clip) {
  auto found = state_->buffers.find(clip->id());
  if (found != state_->buffers.end()) return found->second.buffer;
  ForgetLostClips();
  const std::size_t bytes_per_sample = state_->float_buffers ? sizeof(float) : sizeof(ALshort);
  // alBufferData takes its size as an int count of bytes, so the limit is 536870911 frames as
  // floats or 1073741823 as 16-bit samples.
  if (clip->frames() > static_cast<std::size_t>(INT_MAX) / bytes_per_sample) {
    LogError("audio clip \"" + clip->name() + "\" is too long to play");
    return 0;
  }
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  const std::span<const float> samples = clip->samples();
  if (state_->float_buffers) {
    alBufferData(buffer, AL_FORMAT_MONO_FLOAT32, samples.data(),
                 static_cast<ALsizei>(samples.size_bytes()), clip->sampleRate());
  } else {
    std::vector<ALshort> converted(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
      // Clamping first keeps loud samples from overflowing 16 bits: 1.5 becomes 32767, and 0.5
      // becomes 16383.
      converted[i] = static_cast<ALshort>(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f);
    }
    alBufferData(buffer, AL_FORMAT_MONO16, converted.data(),
                 static_cast<ALsizei>(converted.size() * sizeof(ALshort)), clip->sampleRate());
  }
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    LogError("audio clip \"" + clip->name() + "\" cannot be handed to the mixer");
    return 0;
  }
  state_->buffers[clip->id()] = {clip, buffer};
  return buffer;
}

// A buffer goes only when its clip has expired and no voice lists it in `playing`. That entry
// outlasts the end of the sound, as the source keeps its buffer until Stop, DestroyVoice or
// another Start.
void OpenAlDevice::ForgetLostClips() {
  for (auto it = state_->buffers.begin(); it != state_->buffers.end();) {
    const bool in_use = std::find(state_->playing.begin(), state_->playing.end(), it->first) !=
                        state_->playing.end();
    if (in_use || !it->second.clip.expired()) {
      ++it;
      continue;
    }
    alDeleteBuffers(1, &it->second.buffer);
    it = state_->buffers.erase(it);
  }
}

}  // namespace vork
