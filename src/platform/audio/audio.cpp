#include "platform/audio/audio.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/error_log.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace vork {
namespace {

// The audio of each live engine. Sources reach it through their engine, which knows nothing of
// sound; tests run several engines one after another, so it is kept per engine.
std::vector<std::pair<const Engine*, Audio*>>& Attached() {
  static std::vector<std::pair<const Engine*, Audio*>> attached;
  return attached;
}

bool SameRotation(Quaternion a, Quaternion b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

}  // namespace

Audio::Audio(Engine& engine, std::unique_ptr<AudioDevice> device, AudioSettings settings)
    : engine_(engine),
      device_(device ? std::move(device) : MakeSilentAudioDevice()),
      settings_(settings),
      last_realtime_(engine.time().realtime()) {
  assert(!Of(engine) && "an engine has one Audio");
  assert(settings_.max_voices >= 1 && "Audio needs at least one voice");
  Attached().emplace_back(&engine, this);
  device_->SetMasterGain(master_volume_);
}

Audio::~Audio() {
  for (int index : busy_) {
    if (AudioSource* owner = voices_[index].owner.get()) owner->sounding_ = 0;
  }
  std::erase_if(Attached(), [this](const auto& entry) { return entry.second == this; });
}

Audio* Audio::Of(const Engine& engine) {
  for (const auto& [attached_engine, audio] : Attached()) {
    if (attached_engine == &engine) return audio;
  }
  return nullptr;
}

void Audio::SetMasterVolume(float volume) {
  if (std::isnan(volume)) {
    LogError("audio: the master volume must be a number from 0 to 1");
    return;
  }
  master_volume_ = std::clamp(volume, 0.0f, 1.0f);
  device_->SetMasterGain(master_volume_);
}

Audio::Stats Audio::stats() const {
  return {static_cast<int>(voices_.size()), static_cast<int>(busy_.size()), dropped_};
}

void Audio::PlayOneShot(AudioSource& source, const AudioClipPtr& clip, float volume_scale) {
  const float gain = std::clamp(source.volume() * volume_scale, 0.0f, 1.0f);
  StartSound(source, clip, false, gain);
}

void Audio::PlayMain(AudioSource& source) {
  StopSource(source, true);
  StartSound(source, source.clip_, true, source.volume());
}

void Audio::StartSound(AudioSource& source, const AudioClipPtr& clip, bool main, float gain) {
  const float blend = source.spatialBlend();
  const Vector3 at = source.object().position();
  const float fade = 1 / std::max(1.0f, Vector3::Distance(at, listener_position_));
  const float loudness = gain * ((1 - blend) + blend * fade);

  // A partly spatial sound plays twice at once: inside the head and at the object, each with
  // its share of the volume.
  struct Part {
    bool positional;
    float share;
  };
  Part parts[2];
  int part_count = 0;
  if (blend < 1) parts[part_count++] = {false, 1 - blend};
  if (blend > 0) parts[part_count++] = {true, blend};

  int claimed[2];
  for (int i = 0; i < part_count; ++i) {
    claimed[i] = ClaimVoice(loudness);
    if (claimed[i] >= 0) continue;
    for (int j = 0; j < i; ++j) idle_.push_back(claimed[j]);
    ++dropped_;
    return;
  }

  VoiceStart starts[2];
  for (int i = 0; i < part_count; ++i) {
    Voice& voice = voices_[claimed[i]];
    voice.key = &source;
    voice.owner = &source;
    voice.clip = clip;
    voice.main = main;
    voice.positional = parts[i].positional;
    voice.share = parts[i].share;
    voice.gain = gain * parts[i].share;
    voice.pitch = source.pitch();
    voice.position = at;
    voice.loudness = loudness;
    voice.order = next_order_++;
    busy_.push_back(claimed[i]);
    starts[i] = {voice.id, voice.gain, voice.pitch, main && source.loop_, voice.positional, at};
  }
  source.sounding_ += part_count;
  device_->Start(clip, std::span<const VoiceStart>(starts, part_count));
}

int Audio::ClaimVoice(float loudness) {
  if (!idle_.empty()) {
    const int index = idle_.back();
    idle_.pop_back();
    return index;
  }
  if (!device_full_ && static_cast<int>(voices_.size()) < settings_.max_voices) {
    const VoiceId id = device_->CreateVoice();
    if (id != 0) {
      Voice made;
      made.id = id;
      voices_.push_back(std::move(made));
      return static_cast<int>(voices_.size()) - 1;
    }
    device_full_ = true;
  }
  // Every voice is busy: the quietest sound (the oldest of equals) gives way to a louder one.
  std::size_t quietest = busy_.size();
  for (std::size_t slot = 0; slot < busy_.size(); ++slot) {
    const Voice& voice = voices_[busy_[slot]];
    if (quietest == busy_.size()) {
      quietest = slot;
      continue;
    }
    const Voice& best = voices_[busy_[quietest]];
    if (voice.loudness < best.loudness ||
        (voice.loudness == best.loudness && voice.order < best.order)) {
      quietest = slot;
    }
  }
  if (quietest == busy_.size() || voices_[busy_[quietest]].loudness >= loudness) return -1;
  const int index = busy_[quietest];
  Release(quietest);
  idle_.pop_back();
  ++dropped_;
  return index;
}

void Audio::Release(std::size_t busy_slot) {
  const int index = busy_[busy_slot];
  Voice& voice = voices_[index];
  device_->Stop(voice.id);
  if (AudioSource* owner = voice.owner.get()) --owner->sounding_;
  voice.key = nullptr;
  voice.owner = nullptr;
  voice.clip.reset();
  busy_[busy_slot] = busy_.back();
  busy_.pop_back();
  idle_.push_back(index);
}

void Audio::StopSource(AudioSource& source, bool main_only) {
  // Backwards, because releasing moves the last busy voice into the freed slot.
  for (std::size_t slot = busy_.size(); slot-- > 0;) {
    const Voice& voice = voices_[busy_[slot]];
    if (voice.key == &source && (voice.main || !main_only)) Release(slot);
  }
  // A source being destroyed no longer counts its own voices as they go.
  if (!main_only) source.sounding_ = 0;
}

void Audio::Update() {
  SyncListener();
  SyncVoices();
  const double now = engine_.time().realtime();
  device_->Advance(now - last_realtime_);
  last_realtime_ = now;
  ReleaseFinished();
}

void Audio::SyncListener() {
  if (!engine_.scenes().has_current()) return;
  SceneAudio* scene_audio = engine_.scene().FindService<SceneAudio>();
  AudioListener* listener = scene_audio ? scene_audio->ActiveListener() : nullptr;
  if (!listener) return;
  const Vector3 position = listener->object().position();
  const Quaternion rotation = listener->object().rotation();
  if (listener_placed_ && position == listener_position_ &&
      SameRotation(rotation, listener_rotation_)) {
    return;
  }
  device_->SetListener(position, rotation);
  listener_position_ = position;
  listener_rotation_ = rotation;
  listener_placed_ = true;
}

void Audio::SyncVoices() {
  for (std::size_t slot = busy_.size(); slot-- > 0;) {
    Voice& voice = voices_[busy_[slot]];
    AudioSource* owner = voice.owner.get();
    if (!owner || !owner->IsActiveAndEnabled()) {
      Release(slot);
      continue;
    }
    if (voice.positional) {
      const Vector3 at = owner->object().position();
      if (!(at == voice.position)) device_->SetPosition(voice.id, at);
      voice.position = at;
    }
    if (!voice.main) continue;
    const float gain = owner->volume() * voice.share;
    if (gain != voice.gain) device_->SetGain(voice.id, gain);
    voice.gain = gain;
    const float pitch = owner->pitch();
    if (pitch != voice.pitch) device_->SetPitch(voice.id, pitch);
    voice.pitch = pitch;
  }
}

void Audio::ReleaseFinished() {
  for (std::size_t slot = busy_.size(); slot-- > 0;) {
    if (!device_->IsPlaying(voices_[busy_[slot]].id)) Release(slot);
  }
}

}  // namespace vork
