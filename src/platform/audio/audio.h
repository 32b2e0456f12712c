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
  /// Sounds mixed at once [Limit: >= 1]. When all are busy, the quietest sound gives way to a
  /// louder new one, and a new one quieter than all of them is not played.
  int max_voices = 64;
};

/// The game's sound for the whole run: the device, the master volume and the voices that the
/// scenes' audio sources play on. The app makes one per engine, after the engine, and calls
/// Update() after every Engine::Frame (step 7 of the frame, with rendering). Sources and
/// listeners find it through their engine; without one the game is silent and nothing breaks.
///
/// Idle sources cost nothing per frame: Update() looks only at the voices that are sounding.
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
    int busy = 0;     ///< sounding now
    int dropped = 0;  ///< sounds not played or cut short for want of a voice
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
    std::uint64_t order = 0;  // start order
  };

  void PlayOneShot(AudioSource& source, const AudioClipPtr& clip, float volume_scale);
  void PlayMain(AudioSource& source);
  void StopSource(AudioSource& source, bool main_only);
  void StartSound(AudioSource& source, const AudioClipPtr& clip, bool main, float gain);

  int ClaimVoice(float loudness);
  void Release(std::size_t busy_slot);
  void SyncListener();
  void SyncVoices();
  void ReleaseFinished();

  Engine& engine_;
  std::unique_ptr<AudioDevice> device_;
  AudioSettings settings_;
  float master_volume_ = 1;
  std::vector<Voice> voices_;
  std::vector<int> idle_;  // voices free to use
  std::vector<int> busy_;  // voices sounding, in no particular order
  bool device_full_ = false;
  std::uint64_t next_order_ = 0;
  int dropped_ = 0;
  Vector3 listener_position_;
  Quaternion listener_rotation_;
  bool listener_placed_ = false;
  double last_realtime_ = 0;
};

}  // namespace vork
