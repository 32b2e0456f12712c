#include "platform/audio/audio.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/core/frame_phases.h"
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

// Sounds held for one audio step; more than this between two steps are dropped.
constexpr std::size_t kMostWaiting = 1024;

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
  assert(settings_.fading_voices >= 0 && settings_.fade_seconds > 0);
  Attached().emplace_back(&engine, this);
  device_->SetMasterGain(master_volume_);
}

Audio::~Audio() {
  for (int index : busy_) {
    if (AudioSource* owner = voices_[index].owner.get()) owner->sounding_ = 0;
  }
  for (const Waiting& sound : waiting_) {
    if (AudioSource* owner = sound.owner.get()) owner->sounding_ = 0;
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
  return {static_cast<int>(voices_.size()), static_cast<int>(busy_.size()),
          static_cast<int>(fading_.size()), static_cast<int>(waiting_.size()), dropped_};
}

void Audio::PlayOneShot(AudioSource& source, const AudioClipPtr& clip, float volume_scale) {
  const float gain = std::clamp(source.volume() * volume_scale, 0.0f, 1.0f);
  Ask(source, clip, false, gain);
}

void Audio::PlayMain(AudioSource& source) {
  StopSource(source, true);
  Ask(source, source.clip_, true, source.volume());
}

// A one-shot keeps the volume, pitch and blend of this moment; it starts at the audio step.
void Audio::Ask(AudioSource& source, const AudioClipPtr& clip, bool main, float gain) {
  if (waiting_.size() >= kMostWaiting) {
    ++dropped_;
    return;
  }
  const float blend = source.spatialBlend();
  const Vector3 at = source.object().position();
  const float fade = 1 / std::max(1.0f, Vector3::Distance(at, listener_position_));
  Waiting sound;
  sound.key = &source;
  sound.owner = &source;
  sound.clip = clip;
  sound.main = main;
  sound.gain = gain;
  sound.pitch = source.pitch();
  sound.blend = blend;
  sound.loudness = gain * ((1 - blend) + blend * fade);
  sound.sound = next_sound_++;
  waiting_.push_back(std::move(sound));
  ++source.sounding_;
}

void Audio::StartWaiting() {
  if (waiting_.empty()) return;
  std::vector<Waiting> asked = std::move(waiting_);
  waiting_.clear();
  // Loudest first; of equally loud sounds the one asked for first.
  std::stable_sort(asked.begin(), asked.end(),
                   [](const Waiting& a, const Waiting& b) { return a.loudness > b.loudness; });
  for (const Waiting& sound : asked) {
    AudioSource* owner = sound.owner.get();
    if (!owner) continue;
    --owner->sounding_;
    if (!owner->IsActiveAndEnabled()) continue;
    if (!Start(*owner, sound)) ++dropped_;
  }
}

bool Audio::Start(AudioSource& source, const Waiting& sound) {
  // A partly spatial sound plays twice at once: inside the head and at the object, each with
  // its share of the volume.
  struct Part {
    bool positional;
    float share;
  };
  Part parts[2];
  int part_count = 0;
  if (sound.blend < 1) parts[part_count++] = {false, 1 - sound.blend};
  if (sound.blend > 0) parts[part_count++] = {true, sound.blend};
  if (!MakeRoom(part_count, sound.loudness)) return false;

  int taken[2];
  for (int i = 0; i < part_count; ++i) {
    taken[i] = TakeVoice();
    if (taken[i] >= 0) continue;
    for (int j = 0; j < i; ++j) idle_.push_back(taken[j]);
    return false;
  }
  // The source's own clip follows its volume and pitch from the start on.
  const float gain = sound.main ? source.volume() : sound.gain;
  const float pitch = sound.main ? source.pitch() : sound.pitch;
  const Vector3 at = source.object().position();
  VoiceStart starts[2];
  for (int i = 0; i < part_count; ++i) {
    Voice& voice = voices_[taken[i]];
    voice.key = &source;
    voice.owner = &source;
    voice.clip = sound.clip;
    voice.main = sound.main;
    voice.positional = parts[i].positional;
    voice.share = parts[i].share;
    voice.gain = gain * parts[i].share;
    voice.pitch = pitch;
    voice.position = at;
    voice.loudness = sound.loudness;
    voice.sound = sound.sound;
    busy_.push_back(taken[i]);
    starts[i] = {voice.id, voice.gain, pitch, sound.main && source.loop_, voice.positional, at};
  }
  source.sounding_ += part_count;
  device_->Start(sound.clip, std::span<const VoiceStart>(starts, part_count));
  return true;
}

// Room for `parts` more voices among the audible ones: while the mix is full, the quietest
// sound playing fades out if it is quieter than the newcomer and a spare voice can carry the
// newcomer meanwhile.
bool Audio::MakeRoom(int parts, float loudness) {
  if (parts > settings_.max_voices) return false;
  while (static_cast<int>(busy_.size()) + parts > settings_.max_voices) {
    std::size_t quietest = 0;
    for (std::size_t slot = 1; slot < busy_.size(); ++slot) {
      const Voice& voice = voices_[busy_[slot]];
      const Voice& best = voices_[busy_[quietest]];
      if (voice.loudness < best.loudness ||
          (voice.loudness == best.loudness && voice.sound < best.sound)) {
        quietest = slot;
      }
    }
    if (voices_[busy_[quietest]].loudness >= loudness || SpareVoices() < parts) return false;
    FadeSound(voices_[busy_[quietest]].sound);
    ++dropped_;
  }
  return SpareVoices() >= parts;
}

int Audio::SpareVoices() const {
  const int most = settings_.max_voices + settings_.fading_voices;
  const int can_make = device_full_ ? 0 : most - static_cast<int>(voices_.size());
  return static_cast<int>(idle_.size()) + std::max(0, can_make);
}

int Audio::TakeVoice() {
  if (!idle_.empty()) {
    const int index = idle_.back();
    idle_.pop_back();
    return index;
  }
  const int most = settings_.max_voices + settings_.fading_voices;
  if (device_full_ || static_cast<int>(voices_.size()) >= most) return -1;
  const VoiceId id = device_->CreateVoice();
  if (id == 0) {
    device_full_ = true;
    return -1;
  }
  Voice made;
  made.id = id;
  voices_.push_back(std::move(made));
  return static_cast<int>(voices_.size()) - 1;
}

// The device ramps the gain down over its next mix; the voice is freed once that has played.
void Audio::Fade(std::size_t busy_slot) {
  const int index = busy_[busy_slot];
  Voice& voice = voices_[index];
  device_->SetGain(voice.id, 0);
  if (AudioSource* owner = voice.owner.get()) --owner->sounding_;
  voice.key = nullptr;
  voice.owner = nullptr;
  voice.free_at = engine_.time().realtime() + settings_.fade_seconds;
  busy_[busy_slot] = busy_.back();
  busy_.pop_back();
  fading_.push_back(index);
}

void Audio::FadeSound(std::uint64_t sound) {
  // Backwards, because fading moves the last busy voice into the freed slot.
  for (std::size_t slot = busy_.size(); slot-- > 0;) {
    if (voices_[busy_[slot]].sound == sound) Fade(slot);
  }
}

void Audio::Release(std::vector<int>& list, std::size_t slot) {
  const int index = list[slot];
  Voice& voice = voices_[index];
  device_->Stop(voice.id);
  if (AudioSource* owner = voice.owner.get()) --owner->sounding_;
  voice.key = nullptr;
  voice.owner = nullptr;
  voice.clip.reset();
  list[slot] = list.back();
  list.pop_back();
  idle_.push_back(index);
}

void Audio::StopSource(AudioSource& source, bool main_only) {
  auto stopped = [&](const AudioSource* key, bool main) {
    return key == &source && (main || !main_only);
  };
  const std::size_t before = waiting_.size();
  std::erase_if(waiting_, [&](const Waiting& sound) { return stopped(sound.key, sound.main); });
  source.sounding_ -= static_cast<int>(before - waiting_.size());
  for (std::size_t slot = busy_.size(); slot-- > 0;) {
    const Voice& voice = voices_[busy_[slot]];
    if (stopped(voice.key, voice.main)) Fade(slot);
  }
  // A source being destroyed no longer counts its own voices as they go.
  if (!main_only) source.sounding_ = 0;
}

void Audio::Update() {
  PhaseMark audio(FramePhase::kAudio);
  SyncListener();
  SyncVoices();
  StartWaiting();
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
      Fade(slot);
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
    if (!device_->IsPlaying(voices_[busy_[slot]].id)) Release(busy_, slot);
  }
  const double now = engine_.time().realtime();
  for (std::size_t slot = fading_.size(); slot-- > 0;) {
    const Voice& voice = voices_[fading_[slot]];
    // The margin keeps three frames of 1/60 s from reading as a hair short of 0.05 s.
    if (now >= voice.free_at - 1e-6 || !device_->IsPlaying(voice.id)) Release(fading_, slot);
  }
}

}  // namespace vork
