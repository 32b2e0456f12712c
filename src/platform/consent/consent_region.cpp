#include "platform/consent/consent_region.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace vork {
namespace {

constexpr std::size_t kLongestLocale = 64;  // (characters) longer names are no locale

// The European Union, with its outermost regions and Åland that have codes of their own
// (French Guiana, Guadeloupe, Martinique, Réunion, Mayotte, Saint Martin); the rest of the
// European Economic Area; the United Kingdom. "EL" and "UK" are the Union's own codes for
// Greece and the United Kingdom and "EU" the Union's reserved one, so a player may type any.
constexpr std::string_view kRulesApply[] = {
    "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "EL", "HU",
    "IE", "IT", "LV", "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE",
    "GF", "GP", "MQ", "RE", "YT", "MF", "AX", "IS", "LI", "NO", "GB", "UK", "EU"};

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool AllLetters(std::string_view text) {
  return std::all_of(text.begin(), text.end(), IsAsciiLetter);
}

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The codeset and modifier may hold letters, digits, '-' and '_' ("UTF-8", "ISO8859-15",
// "euro", "latin"); nothing else belongs in a locale name.
bool IsTailCharacter(char c) {
  return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

std::optional<std::string> ParseRegionCode(std::string_view text) {
  if (text.size() != 2 || !AllLetters(text)) return std::nullopt;
  return std::string{Upper(text[0]), Upper(text[1])};
}

std::optional<std::string> RegionOfLocale(std::string_view locale) {
  if (locale.empty() || locale.size() > kLongestLocale) return std::nullopt;
  const std::size_t tail = locale.find_first_of(".@");
  const std::string_view name = locale.substr(0, tail);
  if (tail != std::string_view::npos) {
    const std::string_view rest = locale.substr(tail + 1);
    const bool clean = std::all_of(rest.begin(), rest.end(), [](char c) {
      return IsTailCharacter(c) || c == '.' || c == '@';
    });
    if (!clean) return std::nullopt;
  }
  const std::size_t split = name.find('_');
  if (split == std::string_view::npos) return std::nullopt;  // "C", "POSIX", "de"
  const std::string_view language = name.substr(0, split);
  if (language.size() < 2 || language.size() > 3 || !AllLetters(language)) return std::nullopt;
  return ParseRegionCode(name.substr(split + 1));
}

std::optional<std::string> SystemRegion(const EnvironmentReader& read_environment) {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = read_environment(variable);
    if (value && *value) return RegionOfLocale(value);
  }
  return std::nullopt;
}

std::optional<std::string> SystemRegion() {
  return SystemRegion([](const char* name) -> const char* { return std::getenv(name); });
}

bool ConsentRulesApplyIn(std::string_view region) {
  return std::find(std::begin(kRulesApply), std::end(kRulesApply), region) != std::end(kRulesApply);
}

}  // namespace vork
