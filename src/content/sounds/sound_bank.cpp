/*
 * Fills a bank with one clip from each recipe and five from Grunt, then serves them as a list, by
 * name or as one shared set. Find and the registration in GameSounds both walk All(), so a clip
 * missing from that hand-written list can be neither found nor registered.
 */
#include "content/sounds/sound_bank.h"

#include <string>

#include "content/sounds/recipes.h"
#include "platform/audio/clip_library.h"

namespace vork {
namespace {

constexpr int kGruntVoices = 5;

}  // namespace

std::vector<AudioClipPtr> SoundBank::All() const {
  std::vector<AudioClipPtr> all = {bite,         roar,     creature_step, creature_hit, wall_crash,
                                   wall_crumble, footstep, punch,         gunshot};
  all.insert(all.end(), grunts.begin(), grunts.end());
  all.insert(all.end(),
             {bullet_hit_wall, bullet_hit_creature, door_open, door_close, ui_click, ui_select});
  return all;
}

AudioClipPtr SoundBank::Find(std::string_view name) const {
  for (const AudioClipPtr& clip : All()) {
    // The null check matters because Finish returns null for a clip that was refused.
    if (clip && clip->name() == name) return clip;
  }
  return nullptr;
}

SoundBank MakeSoundBank() {
  using namespace sound_recipes;
  SoundBank bank;
  bank.bite = Bite();
  bank.roar = Roar();
  bank.creature_step = CreatureStep();
  bank.creature_hit = CreatureHit();
  bank.wall_crash = WallCrash();
  bank.wall_crumble = WallCrumble();
  bank.footstep = Footstep();
  bank.punch = Punch();
  bank.gunshot = Gunshot();
  // Voices count from 1, since Grunt picks its design with voice - 1 and names the clip after the
  // number.
  for (int voice = 1; voice <= kGruntVoices; ++voice) bank.grunts.push_back(Grunt(voice));
  bank.bullet_hit_wall = BulletHitWall();
  bank.bullet_hit_creature = BulletHitCreature();
  bank.door_open = DoorOpen();
  bank.door_close = DoorClose();
  bank.ui_click = UiClick();
  bank.ui_select = UiSelect();
  return bank;
}

const SoundBank& GameSounds() {
  static const SoundBank bank = [] {
    SoundBank made = MakeSoundBank();
    for (const AudioClipPtr& clip : made.All()) RegisterClip(clip);
    return made;
  }();
  return bank;
}

}  // namespace vork
