#pragma once

#include <iosfwd>
#include <string>

namespace vork {

/// `vork map-info PICTURE`: builds the facility from a floor plan in a scratch scene and prints
/// the sizes of the generator's four lists and how many of each piece it placed (the doors as
/// drawn with seed 1, the game's default). A picture that cannot be read, or one over 256 cells
/// a side, prints one line naming the file to `err` and gives status 2; otherwise 0.
int RunMapInfo(const std::string& picture_path, std::ostream& out, std::ostream& err);

}  // namespace vork
