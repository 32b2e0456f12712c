#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/scene/object_ref.h"

namespace vork {

class Engine;
class AudioSource;

struct AudioSettings {
  /// Sounds heard at once [Limit: >= 1]. The sounds asked for in a frame are started at the
  /// frame's audio step, loudest (and so nearest) first, while voices are free; a louder one
  /// may take the place of the quietest sound playing, and the rest are not started.
  int max_voices = 32;
  /// Extra voices that only carry sounds fading out after they were cut (taken over, stopped,
  /// or their source gone) [Limit: >= 0]. Without a spare one no sound is taken over; as many
  /// as max_voices let a whole mix give way at once.
  int fading_voices = 32;
  /// (s) of real time a cut sound is given to fade out before its voice is freed. The device
  /// ramps the volume down over its next mix, so nothing clicks [Limit: > 0].
  double fade_seconds = 0.05;
};

/// The game's sound for the whole run: the device, the master volume and the voices that the
/// scenes' audio sources play on. The app makes one per engine, after the engine, and calls
/// Update() after every Engine::Frame (step 7 of the frame, with rendering). Sources and
/// listeners find it through their engine; without one the game is silent and nothing breaks.
///
/// The mix has a fixed number of voices, however many sounds a crowd asks for: a sound asked
/// for waits for the audio step, where the frame's sounds are started loudest first. A sound is
/// never stopped dead: one that is cut fades out over the device's next mix.
///
/// Idle sources cost nothing per frame: Update() looks only at the voices that are sounding and
/// at the sounds asked for since the last step.
/// Audio plays in real time: the time scale neither slows nor pauses it.
class Audio {
 public:
  Audio(Engine& engine, std::unique_ptr<AudioDevice> device, AudioSettings settings = {});
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  /// The audio made for `engine`, or null when the game runs without one.
  static Audio* Of(const Engine& engine);

  /// 0..1; scales everything. Values outside are clamped; a value that is not a number is
  /// refused with a log line.
  float masterVolume() const { return master_volume_; }
  void SetMasterVolume(float volume);

  AudioDevice& device() const { return *device_; }

  /// Step 7: stops the sounds of sources that were destroyed, disabled or deactivated, moves
  /// spatial sounds to their objects and the ears to the current scene's listener, hands the
  /// frame's real time to the device, then frees the voices that finished.
  void Update();

  struct Stats {
    int voices = 0;   ///< made on the device so far
    int busy = 0;     ///< sounding now (fading ones not counted)
    int fading = 0;   ///< cut, fading out
    int waiting = 0;  ///< asked for, to be started or dropped at the next Update()
    int dropped = 0;  ///< sounds not started, or cut for a louder one, for want of a voice
  };
  Stats stats() const;

 private:
  friend class AudioSource;

  struct Voice {
    VoiceId id = 0;
    const AudioSource* key = nullptr;  // identity of the owner, valid to compare only
    ComponentRef<AudioSource> owner;
    AudioClipPtr clip;
    bool main = false;        // the source's own clip: follows its volume and pitch
    bool positional = false;  // the spatial half; the other half plays inside the head
    float share = 1;          // part of the source's volume this voice carries
    float gain = 0;           // as last sent to the device
    float pitch = 1;          // as last sent to the device
    Vector3 position;         // as last sent to the device
    float loudness = 0;       // as it started, to choose which sound gives way
    std::uint64_t sound = 0;  // the sound it plays: both halves of a partly spatial one share it
    double free_at = 0;       // (s, real time) when a fading voice has gone quiet
  };

  // A sound asked for in this frame, started or dropped at the next audio step.
  struct Waiting {
    const AudioSource* key = nullptr;
    ComponentRef<AudioSource> owner;
    AudioClipPtr clip;
    bool main = false;
    float gain = 0;   // of a one-shot, as it was asked for
    float pitch = 1;  // of a one-shot, as it was asked for
    float blend = 0;  // spatial blend, as it was asked for
    float loudness = 0;
    std::uint64_t sound = 0;  // asking order: the earlier of two equally loud sounds wins
  };

  void PlayOneShot(AudioSource& source, const AudioClipPtr& clip, float volume_scale);
  void PlayMain(AudioSource& source);
  void StopSource(AudioSource& source, bool main_only);
  void Ask(AudioSource& source, const AudioClipPtr& clip, bool main, float gain);

  void StartWaiting();
  bool Start(AudioSource& source, const Waiting& sound);
  bool MakeRoom(int parts, float loudness);
  int SpareVoices() const;
  int TakeVoice();
  void Fade(std::size_t busy_slot);
  void FadeSound(std::uint64_t sound);
  void Release(std::vector<int>& list, std::size_t slot);
  void SyncListener();
  void SyncVoices();
  void ReleaseFinished();

  Engine& engine_;
  std::unique_ptr<AudioDevice> device_;
  AudioSettings settings_;
  float master_volume_ = 1;
  std::vector<Voice> voices_;
  std::vector<int> idle_;    // voices free to use
  std::vector<int> busy_;    // voices sounding, in no particular order
  std::vector<int> fading_;  // voices cut and fading out
  std::vector<Waiting> waiting_;
  bool device_full_ = false;
  std::uint64_t next_sound_ = 0;
  int dropped_ = 0;
  Vector3 listener_position_;
  Quaternion listener_rotation_;
  bool listener_placed_ = false;
  double last_realtime_ = 0;
};

}  // namespace vork
