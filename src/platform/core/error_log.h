#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vork {

/// The engine's error log: run-time misuse and set-up errors are written here, one line each.
/// Lines go to standard error and are kept (the latest 256) so that tests can read them.
void LogError(std::string_view message);

/// Every line logged since the last ClearErrorLog(), oldest first.
std::vector<std::string> ErrorLogLines();
void ClearErrorLog();

}  // namespace vork
