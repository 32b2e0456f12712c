#pragma once

#include <string>

namespace vork {

/// The folder of the game's authored files (the map picture): "assets" beside the executable
/// when it is there (an installed or copied game), else the source tree's assets folder that
/// the build knows.
std::string AssetsFolder();

}  // namespace vork
