#pragma once

#include <string>

namespace vork {

/// The shortest decimal that reads back to the same float, in plain notation without trailing
/// zeros: 3 reads "3", 3.5 reads "3.5", 0.1f reads "0.1".
std::string FormatFloat(float value);

}  // namespace vork
