#pragma once

#include <string>

namespace vork {

/// The folder of the game's authored files (the map picture), found from the folder of the
/// running executable, so that the game starts from any working folder and a moved install
/// still finds its files. See AssetsFolderFrom for the order.
std::string AssetsFolder();

/// The assets folder for an executable in `executable_folder`: the installed layout's data
/// folder (`../share/vork` beside `bin`) when it is there, else "assets" beside the executable
/// (a copied game), else `built_in`, the source tree's folder that the build knows (a game run
/// from its build tree).
std::string AssetsFolderFrom(const std::string& executable_folder, const std::string& built_in);

}  // namespace vork
