#pragma once

#include "platform/render/image.h"

namespace vork {

/// The shapes of the blood's stains, white on transparent (the material gives the colour),
/// made once and shared. Rows run from the bottom up.

/// A pool seen from above: an uneven round blot with drops flung out around it.
const ImageRef& BloodPoolPicture();
/// A splash on a wall: a blot near the top whose drips run down the picture, and specks.
const ImageRef& BloodSplashPicture();

}  // namespace vork
