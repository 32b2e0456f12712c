#pragma once

#include "platform/ads/advert_screen.h"

namespace vork {

/// The look of the game's own adverts: a card with a picture and a caption about one of the
/// game's features (a different one for each advert shown, in turn), the countdown at its top
/// and a close control at the top right of the screen.
AdvertFace HouseAdvertLook(Scene& scene, SceneObject& canvas, const AdvertCard& card);

}  // namespace vork
