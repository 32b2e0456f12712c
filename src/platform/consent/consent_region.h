#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vork {

/// A country code as the player gives it (--region): two letters, either case. The code in
/// capitals, or nothing when the text is not two ASCII letters.
std::optional<std::string> ParseRegionCode(std::string_view text);

/// The country of a POSIX locale name, language[_TERRITORY][.codeset][@modifier]: "de_AT.UTF-8"
/// is AT, "en_GB@euro" GB. Nothing for a locale without a country ("C", "POSIX", "de") and for
/// anything malformed (a territory that is not two letters, stray characters, overlong text).
std::optional<std::string> RegionOfLocale(std::string_view locale);

/// Reads an environment variable: its value, or null when it is not set.
using EnvironmentReader = std::function<const char*(const char* name)>;

/// The country of the system's locale for messages: the first of LC_ALL, LC_MESSAGES and LANG
/// that is set and not empty decides, as it does for the C library; nothing when none is, or
/// when that one names no country.
std::optional<std::string> SystemRegion(const EnvironmentReader& read_environment);
/// The same, from the process's own environment.
std::optional<std::string> SystemRegion();

/// Whether the European data-protection rules (GDPR) apply to a player in `region` (a code
/// from ParseRegionCode or RegionOfLocale): the countries of the European Union with their
/// outermost regions that have codes of their own, the rest of the European Economic Area,
/// and the United Kingdom. An empty or unknown code is no such country.
bool ConsentRulesApplyIn(std::string_view region);

}  // namespace vork
