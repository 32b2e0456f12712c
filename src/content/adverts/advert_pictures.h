#pragma once

#include "platform/scene/value.h"

namespace vork {

/// The pictures of the game's own adverts, painted once and shared, 470×200 pixels each.
inline constexpr int kAdvertPictureWidth = 470;   // (pixels)
inline constexpr int kAdvertPictureHeight = 200;  // (pixels)

/// The creature bursting through a brick wall.
PictureRef WallBreakPicture();
/// The creature's open jaws behind a D-Class, a Scientist and a Site Guard running away.
PictureRef StaffChasePicture();
/// The shop's three bars of health, regeneration and speed going up, and a coin.
PictureRef ShopPicture();
/// Steps of levels climbing to a cup.
PictureRef RecordPicture();

}  // namespace vork
