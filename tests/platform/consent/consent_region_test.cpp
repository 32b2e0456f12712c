// Where the European consent rules apply: the player's country from --region or from the
// system locale, and the countries where the rules hold.
#include "platform/consent/consent_region.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace vork {
namespace {

struct LocaleCase {
  const char* locale;
  std::optional<std::string> region;
};

TEST(ConsentRegion, TheCountryOfALocaleIsItsTerritory) {
  const LocaleCase cases[] = {
      {"de_DE.UTF-8", "DE"},
      {"de_AT", "AT"},
      {"en_GB.ISO8859-15@euro", "GB"},
      {"sr_RS@latin", "RS"},
      {"ca_ES.UTF-8@valencia", "ES"},
      {"en_US.utf8", "US"},
      {"ast_ES", "ES"},     // a three-letter language
      {"fr_ca", "CA"},      // the territory in small letters
      {"C", std::nullopt},  // no country at all
      {"C.UTF-8", std::nullopt},
      {"POSIX", std::nullopt},
      {"de", std::nullopt},
      {"", std::nullopt},
      {"es_419", std::nullopt},  // a region of the world, not a country
      {"en_USA", std::nullopt},  // territories are two letters
      {"de_D", std::nullopt},
      {"_DE", std::nullopt},  // no language
      {"d_DE", std::nullopt},
      {"deutsch_DE", std::nullopt},
      {"de_DE;rm -rf", std::nullopt},
      {"de_DE.UTF-8 x", std::nullopt},
      {"de_DE.\xc3\xa9", std::nullopt},  // not ASCII
      {"de_DE\n", std::nullopt},
      {"../../de_DE", std::nullopt},
      {"de-DE", std::nullopt},  // a web language tag, not a locale name
  };
  for (const LocaleCase& c : cases) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(RegionOfLocale(c.locale), c.region);
  }
  EXPECT_EQ(RegionOfLocale("de_DE." + std::string(100, 'x')), std::nullopt);  // overlong
}

TEST(ConsentRegion, ACodeOnTheCommandLineIsTwoLettersOfEitherCase) {
  const LocaleCase cases[] = {
      {"DE", "DE"},
      {"de", "DE"},
      {"uS", "US"},
      {"", std::nullopt},
      {"D", std::nullopt},
      {"DEU", std::nullopt},
      {"D1", std::nullopt},
      {"1D", std::nullopt},
      {"D ", std::nullopt},
      {"-D", std::nullopt},
      {"\xc3\xa9", std::nullopt},
  };
  for (const LocaleCase& c : cases) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(ParseRegionCode(c.locale), c.region);
  }
}

// The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty decides, even when it
// names no country: the C library reads it the same way.
TEST(ConsentRegion, TheSystemLocaleIsTheFirstOfLcAllLcMessagesAndLang) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> environment;
    std::optional<std::string> region;
  } cases[] = {
      {"nothing set", {}, std::nullopt},
      {"LANG alone", {{"LANG", "de_DE.UTF-8"}}, "DE"},
      {"LC_MESSAGES over LANG", {{"LC_MESSAGES", "fr_FR"}, {"LANG", "en_US"}}, "FR"},
      {"LC_ALL over both",
       {{"LC_ALL", "it_IT"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "en_US"}},
       "IT"},
      {"empty ones are skipped", {{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "nb_NO"}}, "NO"},
      {"C in LC_ALL wins", {{"LC_ALL", "C"}, {"LANG", "de_DE"}}, std::nullopt},
      {"a malformed one wins", {{"LC_MESSAGES", "de_XYZ"}, {"LANG", "de_DE"}}, std::nullopt},
      {"LC_CTYPE is not read", {{"LC_CTYPE", "de_DE"}}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto read = [&c](const char* name) -> const char* {
      auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(SystemRegion(read), c.region);
  }
}

TEST(ConsentRegion, TheRulesApplyInTheUnionTheEconomicAreaAndTheKingdom) {
  const char* const apply[] = {
      "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE",
      "IT", "LV", "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE",  // Union
      "IS", "LI", "NO",                                                              // Area
      "GB",                                                                          // Kingdom
      "EL", "UK", "EU",                          // the Union's own codes
      "GF", "GP", "MQ", "RE", "YT", "MF", "AX",  // parts of the Union with own codes
  };
  for (const char* code : apply) {
    SCOPED_TRACE(code);
    EXPECT_TRUE(ConsentRulesApplyIn(code));
  }
  const char* const do_not[] = {"US", "CH", "CA", "BR", "JP", "TR", "RU", "UA", "AU",
                                "IN", "ZA", "GI", "JE", "IM", "",   "de", "XX", "DEU"};
  for (const char* code : do_not) {
    SCOPED_TRACE(code);
    EXPECT_FALSE(ConsentRulesApplyIn(code));
  }
}

}  // namespace
}  // namespace vork
