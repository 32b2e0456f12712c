#pragma once

// The recipes behind the sound bank, one source file per part of the game.

#include "platform/audio/audio_clip.h"

namespace vork::sound_recipes {

AudioClipPtr Bite();
AudioClipPtr Roar();
AudioClipPtr CreatureStep();
AudioClipPtr CreatureHit();
AudioClipPtr WallCrash();
AudioClipPtr WallCrumble();

AudioClipPtr Footstep();
AudioClipPtr Punch();
AudioClipPtr Gunshot();
/// Voice 1 to 5: each a different person dying a different way (an "oof", a drawn-out cry, a
/// groan, a shriek, a gurgle); later voices repeat them.
AudioClipPtr Grunt(int voice);
AudioClipPtr BulletHitWall();
AudioClipPtr BulletHitCreature();

AudioClipPtr DoorOpen();
AudioClipPtr DoorClose();
AudioClipPtr UiClick();
AudioClipPtr UiSelect();

}  // namespace vork::sound_recipes
