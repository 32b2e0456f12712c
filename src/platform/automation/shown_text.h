#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vork {

/// How much of an echoed word or line a message shows (bytes); the rest is cut.
constexpr std::size_t kShownWord = 80;
constexpr std::size_t kShownLine = 160;

/// `text` as a message shows it on a terminal: tab, newline and carriage return as \t, \n and
/// \r, other control bytes and bytes that are not UTF-8 as \xNN, the rest as it is. Longer than
/// `limit` bytes, it is cut at a whole character and ends in "…" and its full length in bytes.
std::string ShownText(std::string_view text, std::size_t limit = std::string_view::npos);

/// ShownText in double quotes: "name", or "aaaa…" (163840 bytes) for a long one.
std::string Quoted(std::string_view text, std::size_t limit = kShownWord);

}  // namespace vork
