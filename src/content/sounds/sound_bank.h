#pragma once

#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace vork {

/// The game's sounds, synthesised from noise and tones: no sound files. Each clip is named
/// after its field ("bite", "grunt_2", …).
struct SoundBank {
  // The creature.
  AudioClipPtr bite;           ///< jaws snapping shut
  AudioClipPtr roar;           ///< a long, rough roar
  AudioClipPtr creature_step;  ///< a heavy foot landing
  AudioClipPtr creature_hit;   ///< the bite striking a victim
  AudioClipPtr wall_crash;     ///< a wall or door struck by the creature
  AudioClipPtr wall_crumble;   ///< a broken wall coming down in pieces
  // The staff.
  AudioClipPtr footstep;             ///< a shoe on concrete
  AudioClipPtr punch;                ///< a fist on scales
  AudioClipPtr gunshot;              ///< a guard's shot
  std::vector<AudioClipPtr> grunts;  ///< death grunts, one voice each
  AudioClipPtr bullet_hit_wall;      ///< a bullet striking concrete
  AudioClipPtr bullet_hit_creature;  ///< a bullet striking the creature
  // The facility and the menus.
  AudioClipPtr door_open;   ///< a heavy sliding door opening
  AudioClipPtr door_close;  ///< the door sliding shut
  AudioClipPtr ui_click;    ///< a control pressed
  AudioClipPtr ui_select;   ///< a control selected

  /// Every clip, in the order above.
  std::vector<AudioClipPtr> All() const;
  /// The clip with that name, or null.
  AudioClipPtr Find(std::string_view name) const;
};

/// Makes every sound afresh; the same samples every time (a few milliseconds of work).
SoundBank MakeSoundBank();

/// The game's copy, made on first use and shared for the whole run; making it registers every
/// clip by name for the components that name their sounds (platform/audio/clip_library.h).
const SoundBank& GameSounds();

}  // namespace vork
