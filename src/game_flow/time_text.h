#pragma once

#include <string>

namespace vork {

/// A time as the HUD writes it: whole minutes, ":", whole seconds of the minute, both without
/// leading zeros (75 s reads "1:15", 9.5 s reads "0:9").
std::string TimeText(float seconds);

}  // namespace vork
